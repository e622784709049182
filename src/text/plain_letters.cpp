// SPDX-License-Identifier: GPL-2.0-or-later
#include "text/plain_letters.h"

#include <array>
#include <string_view>

namespace zadiriz {

namespace {

struct PlainLetter {
    unsigned char code;
    std::string_view letters;
};

// Codes 128 to 132 (C cedilla, u diaeresis, e acute, a circumflex, a
// diaeresis) have entries of their own in every font but font "7".
constexpr std::array<PlainLetter, 5> letters_in_table = {{
    {128, "C"},
    {129, "u"},
    {130, "e"},
    {131, "a"},
    {132, "a"},
}};
constexpr std::array<PlainLetter, 29> letters_with_marks = {{
    {133, "a"},  {134, "a"},  {135, "c"}, {136, "e"}, {137, "e"},  {138, "e"},
    {139, "i"},  {140, "i"},  {141, "i"}, {142, "A"}, {143, "A"},  {144, "E"},
    {145, "ae"}, {146, "AE"}, {147, "o"}, {148, "o"}, {149, "o"},  {150, "u"},
    {151, "u"},  {152, "y"},  {153, "O"}, {154, "U"}, {160, "a"},  {161, "i"},
    {162, "o"},  {163, "u"},  {164, "n"}, {165, "N"}, {225, "ss"},
}};

}  // namespace

std::string plain_letters(unsigned char character, bool composite_font) {
    if (composite_font)
        for (const PlainLetter& entry : letters_in_table)
            if (entry.code == character) return std::string(entry.letters);
    for (const PlainLetter& entry : letters_with_marks)
        if (entry.code == character) return std::string(entry.letters);
    return std::string(1, static_cast<char>(character));
}

}  // namespace zadiriz
