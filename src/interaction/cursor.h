// SPDX-License-Identifier: GPL-2.0-or-later
// The one-pixel cursor: where it stands in the drawing area, how far an
// arrow key moves it, and its mark, which is XORed into the picture. Whether
// the mark shows is followed, so that the picture under it can be told from
// it: callers pair their toggle() calls (CursorHidden pairs them for a
// scope), and F1 alone leaves it hidden.
#pragma once

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "interaction/point.h"
#include "platform/facets.h"

namespace zadiriz {

inline constexpr int drawing_area_bottom = 191;

class Cursor {
  public:
    explicit Cursor(DrawingCanvas& canvas) : canvas_(canvas) {}

    // 0..319 by 0..191.
    int x() const { return x_; }
    int y() const { return y_; }
    Point position() const { return {x_, y_}; }
    void place(Point point) {
        x_ = point.x;
        y_ = point.y;
    }
    // Pixels per arrow key, set with F7.
    int step() const { return step_; }
    void set_step(int pixels) { step_ = pixels; }
    // The mark as a put_block image; empty before the title screen sets it.
    const std::vector<std::uint8_t>& sprite() const { return sprite_; }
    void set_sprite(std::vector<std::uint8_t> image) { sprite_ = std::move(image); }

    // XORs the mark in at the cursor.
    void toggle();
    // Sets the pixel under the cursor; its mark is then gone.
    void plot(int colour);
    // Whether the mark shows at the cursor. A mark left behind where the
    // cursor stood before it moved without a toggle is drawing.
    bool shown() const { return mark_ == position(); }

    // One of the eight arrow codes (the keypad's diagonals included).
    static bool is_move(int code);
    // The mouse's move, or a key with one of those codes.
    static bool is_move(const CursorInput& input);
    // Changes the position for one of the eight move codes. A position that
    // passes an edge goes to the opposite edge exactly; the diagonals always
    // move two across and one up or down, whatever the step.
    void move(int code);
    // The mouse's move goes to its pixel, the step aside; a key as above.
    void move(const CursorInput& input);

  private:
    DrawingCanvas& canvas_;
    int x_ = 0;
    int y_ = 0;
    int step_ = 1;
    std::vector<std::uint8_t> sprite_;
    // Where the mark was last XORed in, while it shows there.
    std::optional<Point> mark_;
};

// Takes the cursor's mark off the picture for a scope and puts it back, where
// the cursor then stands, when the scope ends. The end of the program or of
// the key script, which unwinds through it, leaves the mark off: the final
// screen dump takes the screen as the program left it.
class CursorHidden {
  public:
    explicit CursorHidden(Cursor& cursor)
        : cursor_(cursor), unwinding_(std::uncaught_exceptions()) {
        cursor_.toggle();
    }
    ~CursorHidden() {
        if (std::uncaught_exceptions() == unwinding_) cursor_.toggle();
    }
    // A failure that ends the command at once leaves the mark off, as the
    // command loop expects after a failure.
    void leave_hidden() { unwinding_ = -1; }
    CursorHidden(const CursorHidden&) = delete;
    CursorHidden& operator=(const CursorHidden&) = delete;

  private:
    Cursor& cursor_;
    int unwinding_;
};

}  // namespace zadiriz
