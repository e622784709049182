// SPDX-License-Identifier: GPL-2.0-or-later
// Items of font and help files: texts and numbers between commas and line ends.
#include "platform/item_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/drives.h"

namespace zadiriz {
namespace {

// Feeds byte strings to ItemReader and checks what read_text, read_number and at_end give back. A
// reader walks forward through its data, so each read starts where the one before stopped, and the
// mixed test depends on that order. Both reads return 0 on success and put the item in their
// argument. Items that are too long, not numeric or out of range still count as successful reads.
std::vector<std::uint8_t> bytes_of(std::string_view text) { return {text.begin(), text.end()}; }

// The loop ends on at_end alone, so it counts on each read moving past its item. A failed status
// is only recorded by EXPECT_EQ and does not stop the loop.
std::vector<std::string> all_texts(std::string_view data) {
    const auto bytes = bytes_of(data);
    ItemReader reader(bytes);
    std::vector<std::string> texts;
    std::string text;
    while (!reader.at_end()) {
        EXPECT_EQ(reader.read_text(text), 0);
        texts.push_back(text);
    }
    return texts;
}

struct TextCase {
    const char* name;
    std::string data;
    std::vector<std::string> texts;
};

TEST(ItemReader, SplitsTextsAtCommasAndLineEnds) {
    // The line end after the last item adds no empty item, so A, a blank line and B give three
    // texts, not four. The literal with \x1A is split in two because a hex escape takes in the hex
    // digits that follow, and the C would be one.
    const TextCase cases[] = {
        {"CR LF counts once", "ONE\r\nTWO\r\n", {"ONE", "TWO"}},
        {"LF or CR alone ends a line too", "ONE\nTWO\rTHREE", {"ONE", "TWO", "THREE"}},
        {"a comma splits a line", "A,B\r\n", {"A", "B"}},
        {"blanks before go, blanks after go", "   KEY    TEXT   \r\n", {"KEY    TEXT"}},
        {"an empty line is an empty item", "A\r\n\r\nB\r\n", {"A", "", "B"}},
        {"quotes keep commas, blanks and line ends",
         "\"  A, B \"\r\n\"X\r\nY\"\r\n",
         {"  A, B ", "X\r\nY"}},
        {"text after a closing quote is dropped", "\"A\" junk,B\r\n", {"A", "B"}},
        {"an open quote runs to the end", "\"A,B", {"A,B"}},
        {"the end-of-file byte ends the data",
         "A\r\nB\r\n\x1A"
         "C\r\n",
         {"A", "B"}},
        {"no line end after the last item", "A\r\nB", {"A", "B"}},
    };
    for (const TextCase& c : cases) EXPECT_EQ(all_texts(c.data), c.texts) << c.name;
}

TEST(ItemReader, CutsTextsAt255Characters) {
    const std::string long_line = std::string(300, 'X') + "\r\nNEXT\r\n";
    const auto texts = all_texts(long_line);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], std::string(255, 'X'));
    EXPECT_EQ(texts[1], "NEXT") << "the rest of the long item is skipped, not read as an item";
}

TEST(ItemReader, ReadingAtTheEndIsInputPastEnd) {
    for (const std::string data : {"", "\x1A", "ONLY\r\n"}) {
        const auto bytes = bytes_of(data);
        ItemReader reader(bytes);
        // Values to be found again: a failed read must leave its argument as it was.
        std::string text = "kept";
        double number = 7;
        if (data == "ONLY\r\n") {
            ASSERT_EQ(reader.read_text(text), 0);
            text = "kept";
        }
        EXPECT_TRUE(reader.at_end());
        EXPECT_EQ(reader.read_text(text), failure_codes::input_past_end);
        EXPECT_EQ(reader.read_number(number), failure_codes::input_past_end);
        EXPECT_EQ(text, "kept");
        EXPECT_EQ(number, 7);
    }
}

TEST(ItemReader, ReadsNumbersAndTextsInTurn) {
    // As a font file holds them: an advance, then its glyph string, on one
    // line or on two.
    const auto bytes = bytes_of("  12,\"BU5 R3,D2\"\r\n-7\r\nU5R5\r\n3 4 ,X\r\nABC\r\n1.5E2\r\n");
    ItemReader reader(bytes);
    double number = 0;
    std::string text;
    ASSERT_EQ(reader.read_number(number), 0);
    EXPECT_EQ(number, 12);
    ASSERT_EQ(reader.read_text(text), 0);
    EXPECT_EQ(text, "BU5 R3,D2");
    ASSERT_EQ(reader.read_number(number), 0);
    EXPECT_EQ(number, -7);
    ASSERT_EQ(reader.read_text(text), 0);
    EXPECT_EQ(text, "U5R5");
    // From "3 4 ,X" this read takes 3 and leaves the 4. The next one takes the 4, the blank and
    // the comma, so read_text begins at X and does not find an empty item.
    ASSERT_EQ(reader.read_number(number), 0);
    EXPECT_EQ(number, 3) << "a number ends at a blank";
    ASSERT_EQ(reader.read_number(number), 0);
    EXPECT_EQ(number, 4) << "and its comma is taken with it";
    ASSERT_EQ(reader.read_text(text), 0);
    EXPECT_EQ(text, "X");
    // ABC gives 0 with a success status and is used up whole, so the next read finds 1.5E2.
    ASSERT_EQ(reader.read_number(number), 0);
    EXPECT_EQ(number, 0) << "an item that is no number";
    ASSERT_EQ(reader.read_number(number), 0);
    EXPECT_EQ(number, 150);
    EXPECT_TRUE(reader.at_end());
}

TEST(ItemReader, NumbersPastTheRangeOfTheirDigitsStayNumbers) {
    const std::string many_nines(400, '9');
    const std::string many_zeros(500, '0');
    // Digits and exponent count together, and only the result is held to 3.402823e38 either way.
    // Four hundred nines with E-400 come to about 1, though the digits alone would overflow a
    // double. After 500 zeros the 1 is worth 1e-501, so E540 makes 1e39, which is cut to the
    // limit, and E520 makes 1e19.
    const struct {
        std::string item;
        double value;
    } cases[] = {
        {"0E400", 0},
        {"-0.0D999", 0},
        {"1E400", 3.402823e38},
        {"-1E400", -3.402823e38},
        {many_nines, 3.402823e38},
        {many_nines + "E-400", 1},
        {many_nines + "E-800", 0},
        {"1E-400", 0},
        {"0." + many_zeros + "1E540", 3.402823e38},
        {"0." + many_zeros + "1E520", 1e19},
        {"2.5E99999999999", 3.402823e38},
    };
    for (const auto& c : cases) {
        const auto bytes = bytes_of(c.item);
        ItemReader reader(bytes);
        double number = -42;
        ASSERT_EQ(reader.read_number(number), 0);
        EXPECT_DOUBLE_EQ(number, c.value) << c.item.substr(0, 20) << " (" << c.item.size() << ")";
    }
}

}  // namespace
}  // namespace zadiriz
