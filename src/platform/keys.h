// Keys as the PC keyboard gives them: a character, or a zero character
// followed by an extended code.
#pragma once

#include <cstdint>

namespace zadiriz {

struct Key {
    // 0 for an extended key, whose code is then in `code`.
    std::uint8_t character = 0;
    std::uint8_t code = 0;

    bool extended() const { return character == 0; }
    static constexpr Key plain(std::uint8_t c) { return Key{c, 0}; }
    static constexpr Key extended_code(std::uint8_t c) { return Key{0, c}; }
    friend bool operator==(const Key&, const Key&) = default;
};

namespace key_codes {
inline constexpr int f1 = 59;  // F1..F10 are 59..68
inline constexpr int f7 = f1 + 6;
inline constexpr int shift_f1 = 84;
inline constexpr int ctrl_f1 = 94;
inline constexpr int alt_f1 = 104;
inline constexpr int home = 71;
inline constexpr int up = 72;
inline constexpr int page_up = 73;
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int end = 79;
inline constexpr int down = 80;
inline constexpr int page_down = 81;
inline constexpr int insert = 82;
inline constexpr int del = 83;
inline constexpr int ctrl_left = 115;
inline constexpr int ctrl_right = 116;
inline constexpr int ctrl_end = 117;
inline constexpr int ctrl_page_down = 118;
inline constexpr int ctrl_home = 119;
inline constexpr int ctrl_page_up = 132;
inline constexpr int alt_1 = 120;  // Alt+1..Alt+0 are 120..129
}  // namespace key_codes

namespace chars {
inline constexpr std::uint8_t backspace = 8;
inline constexpr std::uint8_t tab = 9;
inline constexpr std::uint8_t enter = 13;
inline constexpr std::uint8_t escape = 27;
// Written to either screen, moves the text position one column left.
inline constexpr std::uint8_t cursor_left = 29;
}  // namespace chars

// Extended code of Alt with a letter, 0 when there is none.
constexpr int alt_letter_code(char letter) {
    constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    constexpr int firsts[] = {16, 30, 44};
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i] != 0; ++i)
            if (rows[r][i] == letter) return firsts[r] + i;
    return 0;
}

}  // namespace zadiriz
