// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/typed_text.h"

#include <algorithm>
#include <unordered_map>

#include "platform/cp437_font.h"

namespace zadiriz {

namespace {

// How many bytes a character of this lead byte takes, 0 for a byte that
// leads none.
std::size_t sequence_length(unsigned char lead) {
    // The top bits of the lead byte tell the length: 0xC3 >> 5 is 6, so two bytes. Continuation
    // bytes (0x80 to 0xBF) and bytes from 0xF8 up match none of the tests and give 0.
    return lead < 0x80         ? 1
           : (lead >> 5) == 6  ? 2
           : (lead >> 4) == 14 ? 3
           : (lead >> 3) == 30 ? 4
                               : 0;
}

}  // namespace

char32_t first_code_point(std::string_view utf8, std::size_t& length) {
    // Stays 0 on every failure, which tells it from a real code point 0, whose length is 1.
    length = 0;
    if (utf8.empty()) return 0;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]); };
    const unsigned char lead = byte(0);
    const std::size_t size = sequence_length(lead);
    // Must come before the loop, which reads up to byte size - 1.
    if (size == 0 || utf8.size() < size) return 0;
    // The mask keeps the lead byte's own share of the value: 0x1F for two bytes, 0x0F for three,
    // 0x07 for four. A single byte is taken whole, since the shifted mask would cost it a bit.
    char32_t value = size == 1 ? lead : lead & (0x7Fu >> size);
    for (std::size_t i = 1; i < size; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        // Each further byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
        value = (value << 6) | (byte(i) & 0x3Fu);
    }
    length = size;
    return value;
}

std::optional<std::uint8_t> printable_cp437(char32_t code_point) {
    // The reverse of cp437_to_unicode, built once on the first call. Codes below 32 and 127 are
    // left out, and emplace keeps the lower code if two share a code point.
    static const std::unordered_map<char32_t, std::uint8_t> to_cp437 = [] {
        std::unordered_map<char32_t, std::uint8_t> map;
        for (int code = 32; code < 256; ++code)
            if (code != 127)
                map.emplace(cp437_to_unicode(static_cast<std::uint8_t>(code)),
                            static_cast<std::uint8_t>(code));
        return map;
    }();
    if (const auto found = to_cp437.find(code_point); found != to_cp437.end()) return found->second;
    return std::nullopt;
}

std::vector<std::uint8_t> text_to_cp437(std::string_view utf8) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        // A byte that leads no character is passed over on its own; a
        // character cut short ends the text.
        const std::size_t size =
            std::max<std::size_t>(1, sequence_length(static_cast<unsigned char>(utf8[i])));
        if (i + size > utf8.size()) break;
        // Needed for the call only; the loop moves on by `size`.
        std::size_t length = 0;
        if (const auto code = printable_cp437(first_code_point(utf8.substr(i, size), length)))
            out.push_back(*code);
        i += size;
    }
    return out;
}

}  // namespace zadiriz
