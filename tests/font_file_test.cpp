// SPDX-License-Identifier: GPL-2.0-or-later
// Reading font files: the record forms, partial loads and bad bytes.
#include <random>
#include <string>
#include <vector>

#include "formats/font_format.h"
#include "harness.h"

namespace zadiriz::testing {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

// `count` records "i,R<i>" (entry i draws i pixels to the right).
std::string plain_records(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += std::to_string(i) + ",R" + std::to_string(i) + "\n";
    return text;
}

struct Tables {
    GlyphTable glyphs;
    AdvanceTable advances;
    Tables() {
        glyphs.fill("OLD");
        advances.fill(-99);
    }
};

TEST(FontFile, RecordFormsGiveTheirAdvanceAndGlyph) {
    struct Record {
        const char* text;
        int advance;
        const char* glyph;
    };
    const Record records[] = {
        {"5,U5R5\n", 5, "U5R5"},
        {"6\nU6\n", 6, "U6"},               // on two lines
        {"7,\"M10,5R3\"\n", 7, "M10,5R3"},  // quoted, with a comma
        {"8,  U5   \n", 8, "U5"},           // unquoted loses its blanks
        {"9,\"  U5  \"\n", 9, "  U5  "},    // quoted keeps them
        {"-7,L3\r\n", -7, "L3"},            // negative, CR LF
        {"  +3 , R3\n", 3, "R3"},           // blanks around the items
        {"4,\n", 4, ""},                    // an empty glyph
        {"2,\"\"\n", 2, ""},
        {"1,\"U1\" trailing text\n", 1, "U1"},  // after the quote: dropped
        {"\n\n12,R2\n", 12, "R2"},              // empty lines before a record
        {"3,M1,2\n", 3, "M1"},                  // unquoted: the comma ends it
    };
    std::string text;
    for (const Record& r : records) text += r.text;
    // The unquoted "M1,2" leaves "2" as the next record's advance: give it a
    // glyph so that the records after it line up again.
    text += "R9\n";
    const int used = static_cast<int>(std::size(records)) + 1;
    text += plain_records(glyph_count - used);

    Tables t;
    const FontReadResult result = read_font(bytes_of(text), t.glyphs, t.advances);
    ASSERT_EQ(result.failure, 0);
    for (std::size_t i = 0; i < std::size(records); ++i) {
        EXPECT_EQ(t.advances[i], records[i].advance) << records[i].text;
        EXPECT_EQ(t.glyphs[i], records[i].glyph) << records[i].text;
    }
    EXPECT_EQ(t.advances[std::size(records)], 2);
    EXPECT_EQ(t.glyphs[std::size(records)], "R9");
}

TEST(FontFile, ShortFilesLoadWhatTheyHoldAndLongOnesAreCut) {
    {
        // 100 records: the 101st advance is missing.
        Tables t;
        const FontReadResult result = read_font(bytes_of(plain_records(100)), t.glyphs, t.advances);
        EXPECT_EQ(result.failure, failure_codes::input_past_end);
        EXPECT_EQ(result.item, FontItem::advance);
        EXPECT_EQ(t.glyphs[99], "R99");
        EXPECT_EQ(t.advances[99], 99);
        EXPECT_EQ(t.glyphs[100], "OLD") << "later entries keep the previous font's";
        EXPECT_EQ(t.advances[100], -99);
    }
    {
        // The last record has its advance but not its glyph.
        Tables t;
        const FontReadResult result =
            read_font(bytes_of(plain_records(100) + "100"), t.glyphs, t.advances);
        EXPECT_EQ(result.failure, failure_codes::input_past_end);
        EXPECT_EQ(result.item, FontItem::glyph);
        EXPECT_EQ(t.advances[100], 100);
        EXPECT_EQ(t.glyphs[100], "OLD");
    }
    {
        // 101 records without a final line end, and 102 records: both load.
        for (const std::string& text : {plain_records(100) + "100,R100", plain_records(102),
                                        plain_records(101) + "\x01\xff"}) {
            Tables t;
            EXPECT_EQ(read_font(bytes_of(text), t.glyphs, t.advances).failure, 0);
            EXPECT_EQ(t.glyphs[100], "R100");
            EXPECT_EQ(t.advances[100], 100);
        }
    }
}

TEST(FontFile, OverlongAndOutOfRangeItems) {
    Tables t;
    const std::string long_glyph(300, 'R');
    FontReadResult result =
        read_font(bytes_of("1," + long_glyph + "\n" + plain_records(100)), t.glyphs, t.advances);
    EXPECT_EQ(result.failure, 0);
    EXPECT_EQ(t.glyphs[0], std::string(255, 'R'));
    EXPECT_EQ(t.glyphs[1], "R0") << "the rest of the long item is passed over";

    result = read_font(bytes_of("-32768,R\n40000,R\n"), t.glyphs, t.advances);
    EXPECT_EQ(t.advances[0], -32768);
    EXPECT_EQ(result.failure, failure_codes::input_past_end);
    EXPECT_EQ(result.item, FontItem::advance);
    EXPECT_EQ(result.entry, 1);
}

TEST(FontFile, AnyBytesAreReadWithoutHarm) {
    std::mt19937 random(7);
    const char pieces[] = {'"', ',', '\r', '\n', ' ', '-', '5', 'R', '\0', '\xff'};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes(random() % 2000);
        for (auto& b : bytes)
            b = random() % 2 ? static_cast<std::uint8_t>(pieces[random() % std::size(pieces)])
                             : static_cast<std::uint8_t>(random());
        Tables t;
        const FontReadResult result = read_font(bytes, t.glyphs, t.advances);
        EXPECT_TRUE(result.failure == 0 || result.failure == failure_codes::input_past_end);
        for (const std::string& glyph : t.glyphs) EXPECT_LE(glyph.size(), max_text_item);
    }
}

TEST(FontFile, CompositePartsBelongToFontSevenOnly) {
    const std::pair<char, int> parts[] = {{'B', 95}, {'E', 95}, {'H', 95}, {'K', 95}, {'L', 95},
                                          {'R', 95}, {'O', 96}, {'Q', 96}, {'V', 97}, {'Y', 97},
                                          {'S', 98}, {'G', 99}, {'U', 100}};
    for (const auto& [letter, part] : parts) {
        EXPECT_EQ(composite_part("7", glyph_index(letter)), part) << letter;
        EXPECT_EQ(composite_part("1", glyph_index(letter)), -1) << letter;
    }
    for (const char other : {'A', 'C', 'Z', 'b', 'o', ' ', '1'})
        EXPECT_EQ(composite_part("7", glyph_index(other)), -1) << other;
    EXPECT_EQ(glyph_index(' '), 0);
    EXPECT_EQ(glyph_index(132), 100);
    EXPECT_EQ(glyph_index(133), -1);
    EXPECT_EQ(glyph_index(31), -1);
}

}  // namespace
}  // namespace zadiriz::testing
