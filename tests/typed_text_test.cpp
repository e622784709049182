// SPDX-License-Identifier: GPL-2.0-or-later
// Typed UTF-8 text as code page 437 characters, as the window takes it.
#include "platform/typed_text.h"

#include <gtest/gtest.h>

namespace zadiriz {
namespace {

// A character without a printable code is dropped and nothing takes its place, so the text around
// it closes up: a, the stray byte FF and b give a, b.
TEST(TypedText, KeepsThePrintableCharactersOfTheCodePage) {
    using Codes = std::vector<std::uint8_t>;
    // The stray byte's literal is split because its hex escape would otherwise take the following
    // b as one more digit.
    const struct {
        const char* what;
        const char* utf8;
        Codes codes;
    } cases[] = {
        {"plain letters", "aZ1 ", {'a', 'Z', '1', ' '}},
        {"two- and three-byte characters", "\xC3\xA9\xC2\xA0\xE2\x96\x91", {130, 255, 176}},
        {"control characters and their pictures", "\x01\x7F\xE2\x98\xBA", {}},
        {"what the code page lacks", "\xE2\x82\xAC\xF0\x9F\x98\x80", {}},
        {"a byte that leads nothing",
         "a\xFF"
         "b",
         {'a', 'b'}},
        {"a character cut short", "a\xC3", {'a'}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(text_to_cp437(c.utf8), c.codes);
    }
}

}  // namespace
}  // namespace zadiriz
