// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/cursor.h"

namespace zadiriz {

namespace {
// Steps the cursor around the drawing area and follows whether its XORed mark is in the picture.
// Input is sorted by is_move, then move changes the coordinates and draws nothing, so a caller
// toggles the mark off before a move and on again after it.
constexpr int right_edge = screen_width - 1;
}

bool Cursor::is_move(int code) {
    using namespace key_codes;
    switch (code) {
        case up:
        case down:
        case left:
        case right:
        case home:
        case page_up:
        case end:
        case page_down: return true;
        default: return false;
    }
}

bool Cursor::is_move(const CursorInput& input) {
    // Input without a Key is the mouse's move; a key must also be extended, so a plain key with
    // the same code number does not count.
    const Key* key = std::get_if<Key>(&input);
    return key == nullptr || (key->extended() && is_move(key->code));
}

void Cursor::move(const CursorInput& input) {
    if (const auto* pointer = std::get_if<PointerMove>(&input))
        place({pointer->x, pointer->y});
    else
        move(std::get<Key>(input).code);
}

void Cursor::toggle() {
    (void)canvas_.put_block(x_, y_, sprite_, BlockAction::exclusive_or);
    // A second XOR restores the pixels, so one routine draws and erases, and mark_ must flip with
    // each call.
    if (shown())
        mark_.reset();
    else
        mark_ = position();
}

void Cursor::plot(int colour) {
    canvas_.set_pixel(x_, y_, colour);
    // The new pixel has replaced the mark; toggling it off later would XOR it in instead.
    if (shown()) mark_.reset();
}

void Cursor::move(int code) {
    switch (code) {
        case key_codes::up:
            y_ -= step_;
            // The overshoot is dropped: from y 3 with step 5, y becomes -2 and then 191.
            if (y_ < 0) y_ = drawing_area_bottom;
            break;
        case key_codes::down:
            y_ += step_;
            if (y_ > drawing_area_bottom) y_ = 0;
            break;
        case key_codes::left:
            x_ -= step_;
            if (x_ < 0) x_ = right_edge;
            break;
        case key_codes::right:
            x_ += step_;
            if (x_ > right_edge) x_ = 0;
            break;
        case key_codes::home:
            x_ -= 2;
            y_ -= 1;
            // The side edge is tested first and decides both coordinates: from (1, 100) the cursor
            // goes to (319, 191).
            if (x_ < 0) {
                x_ = right_edge;
                y_ = drawing_area_bottom;
            } else if (y_ < 0) {
                y_ = drawing_area_bottom;
            }
            break;
        case key_codes::page_up:
            x_ += 2;
            y_ -= 1;
            if (x_ > right_edge) {
                x_ = 0;
                y_ = drawing_area_bottom;
            } else if (y_ < 0) {
                y_ = drawing_area_bottom;
            }
            break;
        case key_codes::end:
            x_ -= 2;
            y_ += 1;
            if (x_ < 0) {
                x_ = right_edge;
                y_ = 0;
            } else if (y_ > drawing_area_bottom) {
                y_ = 0;
            }
            break;
        case key_codes::page_down:
            x_ += 2;
            y_ += 1;
            if (x_ > right_edge) {
                x_ = 0;
                y_ = 0;
            } else if (y_ > drawing_area_bottom) {
                y_ = 0;
            }
            break;
        default: break;
    }
}

}  // namespace zadiriz
