// SPDX-License-Identifier: GPL-2.0-or-later
// The line editor that reads every typed answer, the colour-digit reader and
// the yes/no question built on it, and the numeric value of an answer.
#include "interaction/typed_input.h"

#include <cmath>
#include <string>

#include "platform/decimal_number.h"

namespace zadiriz {

namespace {
// Steps back, blanks the character and steps back again, so the text position ends on the freed
// cell.
const std::string erase_sequence = {static_cast<char>(chars::cursor_left), ' ',
                                    static_cast<char>(chars::cursor_left)};
}

std::string TypedInput::read_status_line(int max_length) {
    std::string answer;
    screen_.show_text_cursor(true);
    // Blanks the field, then returns to its first column.
    screen_.print(std::string(max_length, ' ') +
                  std::string(max_length, static_cast<char>(chars::cursor_left)));
    for (;;) {
        std::uint8_t c = keys_.read_char();
        // Capitals only from here on: b (98) becomes B (66). Callers compare answers with capitals
        // and rely on this.
        if (c > 96 && c < 123) c = static_cast<std::uint8_t>(c - 32);
        if (c == chars::backspace) {
            if (!answer.empty()) {
                answer.pop_back();
                screen_.print(erase_sequence);
            }
            continue;
        }
        if (c == chars::escape) {
            for (std::size_t i = 0; i < answer.size(); ++i) screen_.print(erase_sequence);
            screen_.show_text_cursor(false);
            return std::string(1, static_cast<char>(chars::escape));
        }
        if (c == chars::enter) {
            // Blanks the rest of the field and leaves the text position just past it, whatever was
            // typed. The length check below keeps the answer within max_length, so the subtraction
            // cannot wrap round.
            screen_.print(std::string(max_length - answer.size(), ' '));
            screen_.show_text_cursor(false);
            return answer;
        }
        if (c < ' ' || c > '~') continue;
        // A full field ignores further characters, while Backspace, Enter and Esc, handled above,
        // still work.
        if (static_cast<int>(answer.size()) >= max_length) continue;
        const char typed = static_cast<char>(c);
        screen_.print(std::string_view(&typed, 1));
        answer.push_back(typed);
    }
}

std::string TypedInput::read_colour_digit() {
    for (;;) {
        std::string answer = read_status_line(1);
        if (is_escape(answer)) return answer;
        if (answer.empty() || std::string_view("0123").find(answer[0]) != std::string_view::npos)
            return answer;
        // Back onto the refused character; the field's blank covers it.
        screen_.print(std::string(1, static_cast<char>(chars::cursor_left)));
    }
}

bool TypedInput::confirmed(std::string_view question) {
    band_.beep_and_clear();
    band_.print(1, question);
    const std::string answer = read_status_line(1);
    // A typed n has already become N, so one comparison covers both.
    return !is_escape(answer) && answer != "N";
}

double numeric_value(std::string_view answer) {
    std::string text;
    for (const char c : answer)
        if (c != ' ') text.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
    if (text.size() >= 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'O')) {
        const int base = text[1] == 'H' ? 16 : 8;
        long value = 0;
        for (std::size_t i = 2; i < text.size(); ++i) {
            const char c = text[i];
            int digit = -1;
            if (c >= '0' && c <= '9') digit = c - '0';
            if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
            // The first character that is no digit of the base ends the number: &O18 gives 1, and
            // &H alone gives 0.
            if (digit < 0 || digit >= base) break;
            // Keeping the low 16 bits at each digit stops a long answer from overflowing: &H12345
            // leaves &H2345. The signed reading below then turns &HFFFF into -1.
            value = (value * base + digit) & 0xFFFF;
        }
        // Whole numbers of 16 bits, as the adapter's arithmetic has them.
        return static_cast<double>(static_cast<std::int16_t>(value));
    }
    return decimal_number(text);
}

int round_to_whole(double value) {
    const double rounded = std::round(value);
    // Converting a double outside the range of int is undefined, so both ends are clamped first.
    // The negated comparison also catches a NaN, which gives the lowest int.
    if (!(rounded > -2147483648.0)) return -2147483647 - 1;
    if (!(rounded < 2147483647.0)) return 2147483647;
    return static_cast<int>(rounded);
}

}  // namespace zadiriz
