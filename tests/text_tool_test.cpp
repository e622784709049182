// SPDX-License-Identifier: GPL-2.0-or-later
// The text tool end to end, with a small font written into drive C.
#include <map>
#include <string>
#include <vector>

#include "harness.h"

namespace zadiriz::testing {
namespace {

// Entry by character: advance and glyph. Every other entry is empty.
const std::map<int, std::pair<int, std::string>> small_font = {
    {' ', {4, "BR4"}}, {'A', {4, "R2"}},                     // three pixels to the right
    {'B', {3, "D2"}},                                        // three pixels down
    {'C', {6, ""}},                                          // no glyph
    {'D', {2, "R1Q"}},                                       // refused after one stroke
    {'N', {-5, "R1"}},                                       // writes backwards
    {'b', {3, "D2"}},  {'O', {2, "R1"}}, {127, {0, "NU2"}},  // in font 7 the part drawn before B
    {128, {0, "NL2"}},                                       // ... and before O
    {'s', {2, "U1"}},                                        // two pixels up
};

std::vector<std::uint8_t> font_bytes(int records = 101) {
    std::string text;
    for (int i = 0; i < records; ++i) {
        const auto entry = small_font.find(i + 32);
        if (entry == small_font.end())
            text += "0,\n";
        else
            text += std::to_string(entry->second.first) + ",\"" + entry->second.second + "\"\n";
    }
    return {text.begin(), text.end()};
}

RunOptions with_fonts() {
    RunOptions options;
    for (const char* name : {"ZIDO-1.FNT", "ZIDO-2.FNT", "ZIDO-3.FNT", "ZIDO-7.FNT"})
        options.files.emplace_back(name, font_bytes());
    options.files.emplace_back("ZIDO-5.FNT", font_bytes(100));
    return options;
}

std::unique_ptr<Session> text_run(const std::string& script) {
    return run_from_loop(script, with_fonts());
}

// To (160, 100), then font `font` in colour 2.
std::string start(const std::string& font) {
    return "<Ctrl+PgDn><Alt+T>" + font + "<Enter>2<Enter>";
}

bool last_tone_is_click(const Session& session) {
    return !session.tones().empty() && session.tones().back().frequency_hz == 870 &&
           session.tones().back().ticks == 1;
}

TEST(TextTool, TypesGlyphsAndAdvances) {
    const auto s = text_run(start("1") + "AB");
    const Program& program = s->program;
    EXPECT_TRUE(pixels_match(*s, 160, 99, {"........", "222.2..3", "....2...", "....2..."}));
    EXPECT_EQ(program.cursor.x(), 167);
    EXPECT_EQ(program.cursor.y(), 100);
    EXPECT_EQ(s->pixel(167, 100), 3) << "the cursor shows at its new place";
    EXPECT_FALSE(s->in_command_loop());
    EXPECT_EQ(s->row(25), "INSERT TEXT [1] [2]      X167 Y100 | 1");

    // Enter alone keeps the text and ends the tool.
    const auto kept = text_run(start("1") + "AB<Esc><Enter>");
    EXPECT_TRUE(pixels_match(*kept, 160, 100, {"222.2", "....2"}));
    EXPECT_TRUE(kept->in_command_loop());
    EXPECT_EQ(kept->row(25), "1.GREEN 2.RED 3.BROWN    X167 Y100 | 1");
}

TEST(TextTool, AdvanceRulesWrapAtTheEdges) {
    struct Case {
        const char* font;
        const char* place;  // keys that put the cursor, from (160, 100)
        const char* typed;
        int x, y;
    };
    const Case cases[] = {
        {"1", "", "A", 164, 100},
        {"1", "", "<Space>", 164, 100},       // a glyph like any other
        {"1", "<Right*155>", "A", 319, 100},  // 315 + 4 stays on the edge
        {"1", "<Right*158>", "A", 0, 100},    // 318 + 4 passes the right edge
        {"1", "<Left*158>", "N", 319, 100},   // 2 - 5 passes the left edge
        {"2", "", "B", 160, 103},
        {"2", "<Down*88>", "B", 160, 191},  // 188 + 3 stays on the last row
        {"2", "<Down*90>", "B", 160, 0},    // 190 + 3
        {"2", "<Up*99>", "N", 160, 191},    // 1 - 5
        {"3", "", "B", 160, 97},
        {"3", "<Up*99>", "B", 160, 191},  // 1 - 3
        {"3", "<Down*90>", "N", 160, 0},  // 190 + 5
        {"7", "", "A", 164, 100},
    };
    for (const Case& c : cases) {
        const auto s = text_run(start(c.font) + c.place + c.typed);
        EXPECT_EQ(s->program.cursor.x(), c.x) << c.font << c.place << c.typed;
        EXPECT_EQ(s->program.cursor.y(), c.y) << c.font << c.place << c.typed;
    }
}

TEST(TextTool, TheEraserRedrawsTheLastCharacterFurtherBackEachTime) {
    // AB, then B erased in colour 0 and redrawn once more, one B back, in 1.
    const auto s = text_run(start("1") + "AB<Backspace>0<Enter><Backspace>1<Enter>");
    const Program& program = s->program;
    EXPECT_EQ(program.cursor.x(), 161);
    EXPECT_EQ(program.fonts.letter_colour, 2) << "the letter colour comes back";
    EXPECT_TRUE(pixels_match(*s, 160, 101, {".1..0..", ".1..0.."}));
    // The cursor stands on the recoloured pixel (1 XOR 3).
    EXPECT_TRUE(pixels_match(*s, 160, 100, {"222.0.."}));
    EXPECT_EQ(s->row(25), "INSERT TEXT [1] [2]      X161 Y100 | 1");

    // Esc at the eraser's colour changes nothing.
    const auto esc = text_run(start("1") + "AB<Backspace><Esc>");
    EXPECT_EQ(esc->program.cursor.x(), 167);
    EXPECT_TRUE(pixels_match(*esc, 160, 100, {"222.2"}));
}

TEST(TextTool, TheEraserStopsAtTheEdgesWithoutDrawing) {
    struct Case {
        const char* place;
        const char* font;
        const char* keys;
        int x, y;
    };
    const Case cases[] = {
        {"<Right>", "1", "A<Left*3><Backspace>0<Enter>", 0, 0},
        {"<Down>", "2", "B<Up*3><Backspace>0<Enter>", 0, 0},
        {"<Ctrl+End><Up*5>", "3", "B<Down*7><Backspace>0<Enter>", 319, 191},
    };
    for (const Case& c : cases) {
        const auto s =
            text_run(std::string(c.place) + "<Alt+T>" + c.font + "<Enter>2<Enter>" + c.keys);
        EXPECT_EQ(s->program.cursor.x(), c.x) << c.font;
        EXPECT_EQ(s->program.cursor.y(), c.y) << c.font;
        // The typed glyph is still there in colour 2.
        int twos = 0;
        for (int y = 0; y < 192; ++y)
            for (int x = 0; x < 320; ++x) twos += s->pixel(x, y) == 2;
        EXPECT_EQ(twos, 3) << c.font;
    }
}

TEST(TextTool, KeysThatOnlyClick) {
    // An empty glyph, Enter, Tab, another control character and codes
    // beyond the table that are no letter: a click, nothing drawn, the
    // cursor stays.
    for (const char* key : {"C", "<Enter>", "<Tab>", "<Char:1>", "<Char:200>", "<Char:155>"}) {
        const auto before = text_run(start("1"));
        const auto s = text_run(start("1") + key);
        EXPECT_TRUE(same_pixels(before->screen().video, s->screen().video)) << key;
        EXPECT_TRUE(last_tone_is_click(*s)) << key;
        EXPECT_EQ(s->program.cursor.x(), 160) << key;
    }
    // The empty glyph still counts as the last character: Backspace steps
    // back by its advance. A code beyond the table does not.
    EXPECT_EQ(text_run(start("1") + "C<Backspace>0<Enter>")->program.cursor.x(), 154);
    EXPECT_EQ(text_run(start("1") + "A<Char:200><Backspace>0<Enter>")->program.cursor.x(), 160);
}

// Beyond the table, the letters with a mark write their plain letter, the
// ligatures two; Backspace then takes back one letter at a time. Font "7"
// keeps the parts of its capitals where the other fonts have u diaeresis
// and a diaeresis, so there those are their plain letters too.
TEST(TextTool, LettersWithMarksWriteTheirPlainLetters) {
    struct Case {
        const char* font;
        const char* marked;
        const char* plain;
    };
    const Case cases[] = {{"1", "<Char:142>", "A"},  {"1", "<Char:153>", "O"},
                          {"1", "<Char:146>", "AE"}, {"1", "<Char:225>", "ss"},
                          {"7", "<Char:129>", "u"},  {"7", "<Char:132>", "a"},
                          {"7", "<Char:128>", "C"},  {"7", "<Char:148>", "o"}};
    for (const auto& [font, marked, plain] : cases) {
        SCOPED_TRACE(std::string("font ") + font + ", " + marked);
        const auto typed = text_run(start(font) + marked);
        const auto expected = text_run(start(font) + plain);
        EXPECT_TRUE(same_pixels(expected->screen().video, typed->screen().video));
        EXPECT_EQ(typed->program.cursor.x(), expected->program.cursor.x());
        // Backspace redraws the same last letter.
        const std::string redraw = "<Backspace>3<Enter>";
        EXPECT_TRUE(same_pixels(text_run(start(font) + plain + redraw)->screen().video,
                                text_run(start(font) + marked + redraw)->screen().video));
    }
    // Elsewhere those codes draw the font's own marked letter.
    EXPECT_FALSE(same_pixels(text_run(start("4") + "u")->screen().video,
                             text_run(start("4") + "<Char:129>")->screen().video));
    const auto erased = text_run(start("1") + "<Char:225><Backspace>0<Enter><Backspace>0<Enter>");
    EXPECT_TRUE(same_pixels(text_run(start("1"))->screen().video, erased->screen().video));
    EXPECT_EQ(erased->program.cursor.x(), 160);
}

TEST(TextTool, FontSevenDrawsTheSharedPartFirst) {
    const auto seven = text_run(start("7") + "B<Right*4>O<Right*4>b");
    EXPECT_TRUE(pixels_match(*seven, 158, 98,
                             {"..2................", "..2................", "..2....2222....2..3",
                              "..2............2...", "..2............2..."}));
    // In another font entries 95 and 96 are codes 127 and 128.
    const auto one = text_run(start("1") + "B<Right*4>O<Char:127>");
    EXPECT_TRUE(pixels_match(*one, 158, 98, {"...........2", "...........2", "..2......221"}));
}

TEST(TextTool, ARefusedGlyphIsReportedAndTheTextGoesOn) {
    const auto s = text_run(start("1") + "DA");
    const Program& program = s->program;
    // D drew its stroke and stopped; the cursor did not move; A followed.
    EXPECT_TRUE(pixels_match(*s, 160, 100, {"222"}));
    EXPECT_EQ(program.cursor.x(), 164);
    EXPECT_FALSE(s->in_command_loop());
    EXPECT_EQ(s->row(25), "INSERT TEXT [1] [2]      X164 Y100 | 1");
}

TEST(TextTool, MissingAndShortFontsAskAgain) {
    // No file: the question again, the number kept for Enter alone.
    const auto missing = text_run(start("1") + "<Alt+F>9<Enter>");
    EXPECT_EQ(missing->row(25), "ENTER FONT <1 - 8>");
    EXPECT_EQ(missing->program.fonts.number(), "9");
    EXPECT_EQ(missing->messages(), std::vector<std::string>{"FONT FILE NOT FOUND!"});
    const auto previous = text_run(start("1") + "<Alt+F>9<Enter><Enter>A");
    EXPECT_EQ(previous->row(25), "INSERT TEXT [9] [2]      X164 Y100 | 1");

    // Names the host cannot open as they stand: a message, the question again.
    for (const char* odd : {"/", "\\", "*", ".", "?"}) {
        const auto s = text_run("<Alt+T>" + std::string(odd) + "<Enter>");
        EXPECT_EQ(s->row(25), "ENTER FONT <1 - 8>") << odd;
        EXPECT_EQ(s->program.fonts.number(), odd);
    }

    // The very first Enter alone looks for ZIDO-.FNT.
    const auto first = text_run("<Alt+T><Enter>");
    EXPECT_EQ(first->row(25), "ENTER FONT <1 - 8>");
    EXPECT_EQ(first->program.fonts.number(), "");

    // 100 records: the entries read are the new font's, the last the old.
    const auto mixed = text_run("<Alt+T>5<Enter>");
    EXPECT_EQ(mixed->row(25), "ENTER FONT <1 - 8>");
    EXPECT_EQ(mixed->messages(), std::vector<std::string>{"ERROR IN FONT FILE !"});
    EXPECT_EQ(mixed->program.fonts.glyph(33), "R2");
    EXPECT_EQ(mixed->program.fonts.advance(33), 4);
}

TEST(TextTool, TheConfirmationKeepsOrUndoes) {
    const auto blank = text_run("<Ctrl+PgDn>");
    // "n" and Esc bring back the picture as it was; the cursor stays where
    // the typing left it.
    for (const char* no : {"n<Enter>", "<Esc>"}) {
        const auto s = text_run(start("1") + "AB<Esc>" + no);
        EXPECT_TRUE(pixels_match(*s, 160, 100, {"....."})) << no;
        EXPECT_EQ(s->program.cursor.x(), 167) << no;
        EXPECT_EQ(s->pixel(167, 100), 3) << no;
        EXPECT_TRUE(s->in_command_loop());
    }
    // After Alt+F only what was typed with the new font is taken back.
    const auto refont = text_run(start("1") + "A<Alt+F>1<Enter>3<Enter>B<Esc>n<Enter>");
    EXPECT_TRUE(pixels_match(*refont, 160, 100, {"222.0", "....."}));
    // Esc at the font prompt goes straight to the question.
    for (const char* answer : {"y<Enter>", "n<Enter>"}) {
        const auto s = text_run("<Ctrl+PgDn><Alt+T><Esc>" + std::string(answer));
        EXPECT_TRUE(same_pixels(blank->screen().video, s->screen().video)) << answer;
    }
    const auto asked = text_run("<Alt+T><Esc>");
    EXPECT_EQ(asked->row(25), "TEXT OK  (Y/N)");
}

TEST(TextTool, EnterAloneContinuesWithTheLoadedFont) {
    const auto s = text_run(start("1") + "<Esc><Enter><Alt+T><Enter>A");
    EXPECT_TRUE(pixels_match(*s, 160, 100, {"222.3"})) << "no colour asked; the colour kept";
    EXPECT_EQ(s->row(25), "INSERT TEXT [1] [2]      X164 Y100 | 1");
}

TEST(TextTool, MovesStepRateLetterColourAndHelpInsideTheLoop) {
    const auto s = text_run(start("1") + "<Right><F7>5<Enter><Down>A<Alt+L>1<Enter>A<Alt+H><Esc>A");
    const Program& program = s->program;
    EXPECT_EQ(program.cursor.step(), 5);
    EXPECT_EQ(program.fonts.letter_colour, 1);
    EXPECT_EQ(s->pixel(160, 100), 0) << "the cursor left no mark behind";
    EXPECT_TRUE(pixels_match(*s, 161, 105, {"2220111.111"}));
    EXPECT_EQ(program.cursor.x(), 173);
    EXPECT_EQ(s->row(25), "INSERT TEXT [1] [1]      X173 Y105 | 5");
}

}  // namespace
}  // namespace zadiriz::testing
