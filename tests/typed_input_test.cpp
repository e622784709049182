// SPDX-License-Identifier: GPL-2.0-or-later
// The line editor, the colour digit, the step rate and the numeric value.
#include <limits>
#include <span>

#include "harness.h"
#include "platform/item_reader.h"

namespace zadiriz::testing {
namespace {

// A number is read from the front of the answer and the rest dropped: "2.5X" gives 2.5 and "7-"
// gives 7. Blanks are skipped even between digits, so " 1 5" is 15. D marks an exponent as E does,
// and an exponent letter without digits is ignored. Hexadecimal wraps as a signed 16-bit value,
// which makes &HFFFF -1. An answer with no number at its start gives 0, never an error.
TEST(NumericValue, ReadsNumbersAsTheLineEditorDeliversThem) {
    struct Case {
        const char* answer;
        double value;
    };
    const Case cases[] = {{"", 0},       {"A", 0},     {"-", 0},       {"+", 0},
                          {"15", 15},    {" 1 5", 15}, {".4", 0.4},    {"-3", -3},
                          {"2.5X", 2.5}, {"1E2", 100}, {"1D-1", 0.1},  {"1.2.3", 1.2},
                          {"&H1F", 31},  {"&O17", 15}, {"&HFFFF", -1}, {"7-", 7},
                          {"1E", 1},     {"+.5", 0.5}, {"--1", 0},     {"&", 0}};
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(numeric_value(c.answer), c.value) << c.answer;
}

// One rule for a typed answer and a number in a font or help file: the
// nearest double to the decimal written, in every locale.
TEST(NumericValue, TypedAnswersAndFileItemsReadDecimalsAlike) {
    // The last case has more digits than a double can hold, so both readers must round it to the
    // same nearest value.
    const std::pair<const char*, double> cases[] = {
        {"6.281", 6.281},
        {"0.1", 0.1},
        {"-2.5E3", -2500},
        {"1D-300", 1e-300},
        {"123456789012345678901234567890", 123456789012345678901234567890.0}};
    for (const auto& [text, value] : cases) {
        // Compared exactly, since EXPECT_DOUBLE_EQ would let the two readers differ in the last
        // bits.
        EXPECT_EQ(numeric_value(text), value) << text;
        // The span below only points at these bytes, so the string has to outlive the reader.
        const std::string item(text);
        ItemReader reader(
            std::span(reinterpret_cast<const std::uint8_t*>(item.data()), item.size()));
        double read = 0;
        ASSERT_EQ(reader.read_number(read), 0);
        EXPECT_EQ(read, value) << text;
    }
    EXPECT_EQ(numeric_value("1E400"), std::numeric_limits<double>::infinity())
        << "a typed answer may pass the range a file item is held to";
}

TEST(NumericValue, RoundsHalvesAwayFromZero) {
    // 2.5 rules out rounding halves to even, which would give 2; -0.5 rules out adding a half and
    // taking the floor, which would give 0.
    const std::pair<double, int> cases[] = {{0.5, 1},   {0.4, 0},   {1.5, 2},   {2.5, 3},
                                            {-0.5, -1}, {-1.4, -1}, {99.49, 99}};
    for (const auto& [value, whole] : cases) EXPECT_EQ(round_to_whole(value), whole) << value;
}

// The step-rate prompt is a line editor with max_length 2 at column 36.
struct StepCase {
    const char* keys;
    int step;
    // Row 25 in full. It tells a cancelled prompt from a refused answer, as both leave the step at
    // 1.
    const char* band;
    // GoogleTest finds this through the argument's type; without it a failing case would be shown
    // as raw bytes.
    friend void PrintTo(const StepCase& c, std::ostream* out) { *out << c.keys; }
};

class StepRate : public ::testing::TestWithParam<StepCase> {};

TEST_P(StepRate, AnswersSetTheStepOrAskAgain) {
    const StepCase& c = GetParam();
    const auto session = run_from_loop(std::string("<F7>") + c.keys);
    EXPECT_EQ(session->program.cursor.step(), c.step) << c.keys;
    EXPECT_EQ(session->row(25), c.band) << c.keys;
}

// ".4" is accepted and rounds to step 0, while "0" is refused, so the refusal must look at the
// value before rounding. "Q" and an empty answer read as 0 and are refused too. In "123" the third
// digit finds the field full, which leaves 12.
INSTANTIATE_TEST_SUITE_P(
    Answers, StepRate,
    ::testing::Values(
        StepCase{"15<Enter>", 15, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 |15"},
        StepCase{"<Esc>", 1, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1"},
        StepCase{"4<Esc>", 1, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1"},
        StepCase{".4<Enter>", 0, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 0"},
        StepCase{"<Enter>", 1, "1.GREEN 2.RED 3.BROWN    STEP RATE"},
        StepCase{"0<Enter>", 1, "1.GREEN 2.RED 3.BROWN    STEP RATE"},
        StepCase{"Q<Enter>", 1, "1.GREEN 2.RED 3.BROWN    STEP RATE"},
        StepCase{"-5<Enter>", 1, "1.GREEN 2.RED 3.BROWN    STEP RATE"},
        StepCase{"123<Enter>", 12, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 |12"},
        StepCase{"9<Backspace>7<Enter>", 7, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 7"},
        StepCase{"<Backspace><Backspace>3<Enter>", 3, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 3"},
        StepCase{"<Up><F1><Alt+X>5<Enter>", 5, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 5"},
        StepCase{"0<Enter>8<Enter>", 8, "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 8"},
        StepCase{"<Esc><Right>", 1, "1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1"}));

TEST(StepRate, EveryRefusalBeepsAgainAndTheEndClicks) {
    // The tones of a run without keys are the start's own and are skipped below.
    const std::size_t start_tones = run_from_loop("")->tones().size();
    const auto session = run_from_loop("<F7>0<Enter>Q<Enter>4<Enter>");
    std::vector<int> ticks;
    for (std::size_t i = start_tones; i < session->tones().size(); ++i)
        ticks.push_back(session->tones()[i].ticks);
    // Three prompts (beeps) and the end click.
    EXPECT_EQ(ticks, (std::vector<int>{5, 5, 5, 1}));
}

TEST(StepRate, StepZeroStopsTheArrowsButNotTheDiagonals) {
    // From (0, 0) the arrows add the step of 0, while PgDn moves 2 across and 1 down whatever the
    // step.
    const auto session = run_from_loop("<F7>.4<Enter><Right><Down><PgDn>");
    EXPECT_EQ(session->program.cursor.x(), 2);
    EXPECT_EQ(session->program.cursor.y(), 1);
}

TEST(LineEditor, ShowsTypedTextInCapitalsAndStopsAtItsLength) {
    // The letters a and z are capitalised; ` and { beside them are not.
    const std::pair<const char*, const char*> typed[] = {
        {"<F7>ab", "1.GREEN 2.RED 3.BROWN    STEP RATE AB"},
        {"<Ctrl+F4>`az{", "SAVE PATTERN [Name] `AZ{"},
        {"<F7>1234", "1.GREEN 2.RED 3.BROWN    STEP RATE 12"},
        {"<F7>12<Backspace>", "1.GREEN 2.RED 3.BROWN    STEP RATE 1"},
    };
    for (const auto& [keys, shown] : typed) EXPECT_EQ(run_from_loop(keys)->row(25), shown) << keys;
    const auto escaped_prompt = run_from_loop("<F7>0<Enter>");
    EXPECT_EQ(escaped_prompt->row(25), "1.GREEN 2.RED 3.BROWN    STEP RATE")
        << "the field is blank again";
    // The readout starts at column 26, so "STEP RATE" and a blank put the field's first character
    // at 36.
    EXPECT_EQ(escaped_prompt->platform.current_column(), 36);
}

TEST(LineEditor, KeepsSymbolsAndIgnoresControlAndExtendedKeys) {
    // The ignored keys must not use up the field's two places, or ~ would no longer fit.
    const auto session = run_from_loop("<F7>`<Char:7><Home>~");
    EXPECT_EQ(session->row(25), "1.GREEN 2.RED 3.BROWN    STEP RATE `~");
}

}  // namespace
}  // namespace zadiriz::testing
