// SPDX-License-Identifier: GPL-2.0-or-later
// The host's messages: numbers and text as the streams wrote them, and a
// line out to its file as soon as it ends (a signal may end the program
// before anything else is written).
#include "platform/text_out.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <string>
#include <utility>

namespace zadiriz {
namespace {

TEST(TextOut, WritesNumbersAndTextAsTheStreamsDid) {
    std::string text;
    TextOut out(text);
    out << "palette " << 1 << ", background " << 15 << '\n';
    out << -7 << ' ' << INT_MIN << ' ' << std::uint16_t{65535} << ' ' << std::size_t{0}
        << std::string(" end");
    EXPECT_EQ(text, "palette 1, background 15\n-7 -2147483648 65535 0 end");
}

TEST(TextOut, HandsAFileEachLineAsItEnds) {
    int pipe_ends[2];
    // Read without waiting: a line held back reads as nothing.
    ASSERT_EQ(::pipe2(pipe_ends, O_NONBLOCK), 0);
    const auto waiting = [&] {
        char bytes[64];
        const ssize_t n = ::read(pipe_ends[0], bytes, sizeof bytes);
        return n > 0 ? std::string(bytes, static_cast<std::size_t>(n)) : std::string();
    };
    {
        TextOut out(pipe_ends[1], true);
        out << "440 " << 18 << '\n' << "no end";
        EXPECT_EQ(waiting(), "440 18\n");
        out << " yet\n";
        EXPECT_EQ(waiting(), "no end yet\n");
        out << "last";
    }
    // Closed when owned, with what waited written first.
    EXPECT_EQ(waiting(), "last");
    EXPECT_EQ(waiting(), "");
    ::close(pipe_ends[0]);
}

// A name with an escape sequence in it must not drive the terminal it is
// shown on; letters of any language are shown as they are.
TEST(TextOut, NamesAreShownWithTheirControlCharactersEscaped) {
    const std::pair<std::string, std::string> cases[] = {
        {"HOUSE.PIC", "HOUSE.PIC"},
        {"\x1b]0;owned\x07x.png", "\\x1b]0;owned\\x07x.png"},
        {"a\nb\tc\x7f", "a\\x0ab\\x09c\\x7f"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xa8"},
        // C1 controls (CSI) written in UTF-8 and as lone bytes.
        {"\xc2\x9b"
         "2J",
         "\\xc2\\x9b2J"},
        {"\x9b"
         "2J",
         "\\x9b2J"},
        // Overlong, surrogate and cut-off sequences are no characters.
        {"\xc0\xaf\xed\xa0\x80\xe2\x82", "\\xc0\\xaf\\xed\\xa0\\x80\\xe2\\x82"},
    };
    for (const auto& [name, shown] : cases) EXPECT_EQ(printable_name(name), shown) << shown;
}

}  // namespace
}  // namespace zadiriz
