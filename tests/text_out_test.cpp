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

}  // namespace
}  // namespace zadiriz
