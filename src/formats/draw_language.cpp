// SPDX-License-Identifier: GPL-2.0-or-later
#include "formats/draw_language.h"

#include <algorithm>
#include <cstdlib>

#include "platform/failure_codes.h"

namespace zadiriz {

namespace {

using failure_codes::illegal_function_call;

// All arithmetic of the language is done in 16 bits and wraps as 16-bit
// arithmetic does: five-digit numbers above 32767, scaled distances and
// pen positions included.
constexpr std::int16_t wrap16(long value) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
}

// factor * value / 256, rounded to the nearest whole number, halves away
// from zero. The factors make up for the pixels being taller than wide.
constexpr long turned(long factor, long value) {
    const long product = factor * value;
    const long magnitude = (std::labs(product) + 128) / 256;
    return product < 0 ? -magnitude : magnitude;
}

enum class NumberKind { number, missing, bad };

struct Number {
    NumberKind kind = NumberKind::missing;
    std::int16_t value = 0;
};

class Interpreter {
  public:
    Interpreter(std::string_view text, DrawState& state, const LineTarget& draw)
        : text_(text), state_(state), draw_(draw) {}

    int run() {
        for (;;) {
            skip_separators();
            if (at_end()) return 0;
            if (!command()) return illegal_function_call;
        }
    }

  private:
    // Blanks and semicolons may stand anywhere, even inside a number.
    void skip_separators() {
        while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == ';')) ++pos_;
    }
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    // An optional run of signs, then decimal digits. At most four digits may
    // be followed by more text; five only at the end of the string.
    Number number() {
        skip_separators();
        bool negative = false;
        bool signs = false;
        while (!at_end() && (peek() == '+' || peek() == '-')) {
            signs = true;
            if (peek() == '-') negative = !negative;
            ++pos_;
            skip_separators();
        }
        int digits = 0;
        long value = 0;
        while (!at_end() && peek() >= '0' && peek() <= '9') {
            if (digits == 5) return {NumberKind::bad};
            value = (value * 10 + (peek() - '0')) & 0xFFFF;
            ++digits;
            ++pos_;
            skip_separators();
        }
        if (digits == 0) return {signs ? NumberKind::bad : NumberKind::missing};
        if (digits == 5 && !at_end()) return {NumberKind::bad};
        const std::int16_t result = wrap16(value);
        return {NumberKind::number, negative ? wrap16(-static_cast<long>(result)) : result};
    }

    // A number that must be there and lie in first..last.
    bool required(int first, int last, int& into) {
        const Number n = number();
        if (n.kind != NumberKind::number || n.value < first || n.value > last) return false;
        into = n.value;
        return true;
    }

    bool command() {
        char letter = peek();
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
        ++pos_;
        switch (letter) {
            case 'U':
            case 'D':
            case 'L':
            case 'R':
            case 'E':
            case 'F':
            case 'G':
            case 'H': return direction(letter);
            case 'M': return move();
            case 'B': blank_move_ = true; return true;
            case 'N': return_after_move_ = true; return true;
            case 'A': return required(0, 3, state_.angle);
            case 'S': return required(1, 255, state_.scale);
            case 'C': return required(0, 3, state_.pen_colour);
            default: return false;
        }
    }

    bool direction(char letter) {
        const Number n = number();
        if (n.kind == NumberKind::bad) return false;
        const long d = n.kind == NumberKind::missing ? 1 : n.value;
        long dx = 0, dy = 0;
        switch (letter) {
            case 'U': dy = -d; break;
            case 'D': dy = d; break;
            case 'L': dx = -d; break;
            case 'R': dx = d; break;
            case 'E':
                dx = d;
                dy = -d;
                break;
            case 'F':
                dx = d;
                dy = d;
                break;
            case 'G':
                dx = -d;
                dy = d;
                break;
            default:
                dx = -d;
                dy = -d;
                break;
        }
        relative_move(wrap16(dx), wrap16(dy));
        return true;
    }

    // "M+x,y" and "M-x,y" move by (x, y); otherwise to the screen point.
    bool move() {
        skip_separators();
        const bool relative = !at_end() && (peek() == '+' || peek() == '-');
        const Number x = number();
        if (x.kind != NumberKind::number) return false;
        skip_separators();
        if (at_end() || peek() != ',') return false;
        ++pos_;
        const Number y = number();
        if (y.kind != NumberKind::number) return false;
        if (relative)
            relative_move(x.value, y.value);
        else
            line_to(x.value, y.value);
        return true;
    }

    void relative_move(std::int16_t dx, std::int16_t dy) {
        if (state_.scale != 0) {
            // The product is 16-bit; the division truncates toward zero.
            dx = wrap16(wrap16(long{dx} * state_.scale) / 4);
            dy = wrap16(wrap16(long{dy} * state_.scale) / 4);
        }
        long tx = dx, ty = dy;
        switch (state_.angle) {
            case 1:
                tx = turned(307, dy);
                ty = -turned(213, dx);
                break;
            case 2:
                tx = -long{dx};
                ty = -long{dy};
                break;
            case 3:
                tx = -turned(307, dy);
                ty = turned(213, dx);
                break;
            default: break;
        }
        line_to(wrap16(state_.pen_x + wrap16(tx)), wrap16(state_.pen_y + wrap16(ty)));
    }

    // A move that leaves the screen draws along its edge; the pen keeps its
    // true position so that later relative moves come back right.
    void line_to(std::int16_t x, std::int16_t y) {
        const int from_x = std::clamp<int>(state_.pen_x, 0, screen_width - 1);
        const int from_y = std::clamp<int>(state_.pen_y, 0, screen_height - 1);
        const int to_x = std::clamp<int>(x, 0, screen_width - 1);
        const int to_y = std::clamp<int>(y, 0, screen_height - 1);
        if (!blank_move_) draw_(from_x, from_y, to_x, to_y, state_.pen_colour);
        if (return_after_move_) {
            state_.pen_x = static_cast<std::int16_t>(from_x);
            state_.pen_y = static_cast<std::int16_t>(from_y);
        } else {
            state_.pen_x = x;
            state_.pen_y = y;
        }
        blank_move_ = false;
        return_after_move_ = false;
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    DrawState& state_;
    const LineTarget& draw_;
    // One-shot prefixes, never carried into the next string.
    bool blank_move_ = false;
    bool return_after_move_ = false;
};

}  // namespace

int run_draw_commands(std::string_view commands, DrawState& state, const LineTarget& draw) {
    return Interpreter(commands, state, draw).run();
}

int run_draw_commands(VideoMemory& video, DrawState& state, std::string_view commands) {
    const LineTarget draw = [&video](int x1, int y1, int x2, int y2, int colour) {
        draw_line(video, x1, y1, x2, y2, colour);
    };
    return run_draw_commands(commands, state, draw);
}

}  // namespace zadiriz
