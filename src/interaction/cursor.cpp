// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/cursor.h"

namespace zadiriz {

namespace {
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
    (void)platform_.put_block(x, y, sprite, BlockAction::exclusive_or);
    if (shown())
        mark_.reset();
    else
        mark_ = position();
}

void Cursor::plot(int colour) {
    platform_.set_pixel(x, y, colour);
    if (shown()) mark_.reset();
}

void Cursor::move(int code) {
    switch (code) {
        case key_codes::up:
            y -= step;
            if (y < 0) y = drawing_area_bottom;
            break;
        case key_codes::down:
            y += step;
            if (y > drawing_area_bottom) y = 0;
            break;
        case key_codes::left:
            x -= step;
            if (x < 0) x = right_edge;
            break;
        case key_codes::right:
            x += step;
            if (x > right_edge) x = 0;
            break;
        case key_codes::home:
            x -= 2;
            y -= 1;
            if (x < 0) {
                x = right_edge;
                y = drawing_area_bottom;
            } else if (y < 0) {
                y = drawing_area_bottom;
            }
            break;
        case key_codes::page_up:
            x += 2;
            y -= 1;
            if (x > right_edge) {
                x = 0;
                y = drawing_area_bottom;
            } else if (y < 0) {
                y = drawing_area_bottom;
            }
            break;
        case key_codes::end:
            x -= 2;
            y += 1;
            if (x < 0) {
                x = right_edge;
                y = 0;
            } else if (y > drawing_area_bottom) {
                y = 0;
            }
            break;
        case key_codes::page_down:
            x += 2;
            y += 1;
            if (x > right_edge) {
                x = 0;
                y = 0;
            } else if (y > drawing_area_bottom) {
                y = 0;
            }
            break;
        default: break;
    }
}

}  // namespace zadiriz
