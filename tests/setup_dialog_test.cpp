// SPDX-License-Identifier: GPL-2.0-or-later
// The setup dialog after the title: its questions, their defaults, the
// re-do and the exit, and the start-up load with its way back.
#include "harness.h"

namespace zadiriz::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// These texts are compared with whole rows, so their leading blanks count. This one is 57 columns
// wide; after one blank column the typed name starts at column 59, which the tests check.
const std::string name_prompt = "      ENTER FILE NAME NO EXTENTION :<ENTER = DEFAULT.PIC>";
const std::string load_question = "DO YOU WANT TO LOAD A DRAWING NOW? <Y/N> [ENTER = Y]";
const std::string save_question = "            FOR SAVING THE DRAWING <Y/N>: [ENTER = N]";
const std::string save_prompt = "          ENTER FILE NAME, NO EXTENTION:";
const std::string last_line =
    std::string(19, ' ') + "<Esc> RE-DO  \x11\xC4\xD9 TO CONTINUE  <X> EXIT";

// A picture file as another program of the era may write it: 16383 image
// bytes and something after the end byte.
Bytes era_picture(std::uint8_t fill) {
    // Room made first: g++ 12 at -O3 sees a false out-of-bounds copy
    // (-Warray-bounds) when a short list grows.
    Bytes file;
    // The parts add up to 7 bytes before the image, 16383 of image and 3 after it, 16393 in all.
    file.reserve(7 + 16383 + 3);
    // The last two bytes are the image length, low byte first: 0x3FFF is 16383, the count inserted
    // next. The failed-load test breaks the first byte, the marker.
    file.insert(file.end(), {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xFF, 0x3F});
    file.insert(file.end(), 16383, fill);
    file.insert(file.end(), {0x1A, 0x00, 0x00});
    return file;
}

// Adds up the ticks of the tones from index from onwards. When from equals the number of tones the
// sum is 0.
int tone_ticks_sum(const Session& session, std::size_t from) {
    int ticks = 0;
    for (std::size_t i = from; i < session.tones().size(); ++i) ticks += session.tones()[i].ticks;
    return ticks;
}

TEST(SetupDialog, AsksEachQuestionInItsPlace) {
    // The space leaves the title. Each script here ends at the wait under test, so the screen is
    // read as the dialog left it at that question.
    const auto first = run("<Space>");
    ASSERT_EQ(first->screen().mode, ScreenMode::text);
    EXPECT_EQ(first->row(5), "FILE NAME TO LOAD/SAVE DRAWING.");
    EXPECT_EQ(first->row(6), name_prompt);
    // The high digit 1 is the background and the low digit E the foreground; the border has the
    // same colour 1 as the background.
    EXPECT_EQ(first->screen().cell(5, 1).attribute, 0x1E) << "yellow on blue";
    EXPECT_EQ(first->screen().border_colour, 1);
    EXPECT_EQ(first->platform.current_column(), 59) << "the name is typed after the prompt";
    EXPECT_TRUE(first->screen().text_cursor_visible);

    // Typed in lower case, shown in capitals and without the extension.
    const auto named = run("<Space>house<Enter>");
    EXPECT_EQ(named->row(6), name_prompt + " HOUSE");
    EXPECT_EQ(named->row(8), load_question);

    // A single key answers the question with no Enter after it, so the next one is already on the
    // screen.
    const auto answered = run("<Space>house<Enter>y");
    EXPECT_EQ(answered->row(8), load_question + " y") << "the key as it was typed";
    EXPECT_EQ(answered->row(12), "DO YOU WANT TO ENTER A DIFFERENT NAME");
    EXPECT_EQ(answered->row(13), save_question);

    const auto kept = run("<Space>house<Enter>y<Enter>");
    EXPECT_EQ(kept->row(13), save_question + " N") << "Enter stands for N";
    EXPECT_EQ(kept->row(25), last_line);
    // The last line is 57 columns wide as well, so its answer is typed at column 59 like the name.
    EXPECT_EQ(kept->platform.current_column(), 59);

    // The first y answers the load question and the second the save question, which opens a name
    // field on row 14.
    const auto other = run("<Space>house<Enter>yy");
    EXPECT_EQ(other->row(14), save_prompt);
    // Unlike the name on row 6, this one is shown with its extension.
    const auto other_named = run("<Space>house<Enter>yysk<Enter>");
    EXPECT_EQ(other_named->row(14), save_prompt + " SK.PIC");
    EXPECT_EQ(other_named->row(25), last_line);

    // Keys without a letter to show still count as an answer: row 8 keeps its text and the save
    // question follows.
    for (const char* odd : {"<Up>", "<Char:29>", "<Esc>"}) {
        const auto shown = run(std::string("<Space><Enter>") + odd);
        EXPECT_EQ(shown->row(8), load_question) << odd << ": shown as a blank";
        EXPECT_EQ(shown->row(13), save_question) << odd;
    }

    // Enter on the empty name field fills in DEFAULT.
    const auto defaults = run("<Space><Enter><Enter>");
    EXPECT_EQ(defaults->row(6), name_prompt + " DEFAULT");
    EXPECT_EQ(defaults->row(8), load_question + " Y") << "Enter stands for Y";
}

TEST(SetupDialog, TheAnswersChooseTheLoadAndTheNameForSaving) {
    struct Case {
        const char* keys;  // after the title, up to the help page's Esc
        bool loads;
        const char* picture_name;
    };
    // The keys run in order: name, load answer, save answer, a second name if asked for, and Enter
    // at the last line. At the load question Up and q count as no, while at the save question a
    // space counts as yes. An empty second name keeps the first, so ny with Enter still gives
    // HOUSE.PIC.
    const Case cases[] = {
        {"<Enter><Enter><Enter><Enter>", true, "DEFAULT.PIC"},
        {"house<Enter>y<Enter><Enter>", true, "HOUSE.PIC"},
        {"house<Enter>Y<Enter><Enter>", true, "HOUSE.PIC"},
        {"house<Enter>N<Enter><Enter>", false, "HOUSE.PIC"},
        {"house<Enter><Up><Enter><Enter>", false, "HOUSE.PIC"},
        {"house<Enter>q<Enter><Enter>", false, "HOUSE.PIC"},
        {"house<Enter>nn<Enter>", false, "HOUSE.PIC"},
        {"house<Enter>nN<Enter>", false, "HOUSE.PIC"},
        {"house<Enter>ny<Enter><Enter>", false, "HOUSE.PIC"},
        {"house<Enter>nYsk<Enter><Enter>", false, "SK.PIC"},
        {"house<Enter>n<Space>B:sk<Enter><Enter>", false, "B:SK.PIC"},
    };
    for (const Case& c : cases) {
        RunOptions options;
        // Both files are there in each case, with different fill bytes, so the byte on the screen
        // tells which one was loaded. The lower-case file name must be found for HOUSE.
        options.files = {{"DEFAULT.PIC", era_picture(0xE4)}, {"house.pic", era_picture(0x1B)}};
        // The closing Esc leaves the first help page, which stands between the dialog and the
        // drawing.
        const auto session = run("<Space>" + std::string(c.keys) + "<Esc>", options);
        ASSERT_EQ(session->screen().mode, ScreenMode::graphics) << c.keys;
        const Program& program = session->program;
        EXPECT_EQ(program.picture.name, c.picture_name) << c.keys;
        // Pixel rows 2 and 21, away from the cursor and the band.
        const std::uint8_t expected = !c.loads ? 0 : c.picture_name[0] == 'D' ? 0xE4 : 0x1B;
        // Even pixel rows take 80 bytes each from offset 0, so byte 100 is 20 bytes into the
        // second of them, row 2.
        EXPECT_EQ(session->screen().video[100], expected) << c.keys;
        // Odd rows start at 8192. 800 / 80 is 10, the eleventh odd row, which is row 21. Checking
        // both halves shows that the image was loaded beyond the first.
        EXPECT_EQ(session->screen().video[8192 + 800], expected) << c.keys;
        EXPECT_EQ(program.cursor.x(), 0);
        EXPECT_EQ(program.cursor.y(), 0);
        EXPECT_EQ(program.cursor.step(), 1);
        // The same keys without the Esc, to stop on the help page itself.
        EXPECT_EQ(run("<Space>" + std::string(c.keys), options)->row(25).substr(0, 11),
                  "PAGE 1 OF 8")
            << c.keys << ": drawing begins behind the first help page";
        EXPECT_EQ(session->row(25).substr(0, 25), "1.GREEN 2.RED 3.BROWN    ") << c.keys;
        // Neither a fresh load nor an empty start may count as unsaved work, even when the name
        // for saving differs from the first name.
        EXPECT_FALSE(session->program.drawing_changed_since_saved()) << c.keys;
    }
}

TEST(SetupDialog, RefusedNamesClickAndAskAgain) {
    // Nine letters are one too many, a typed extension is refused, and Esc drops what was typed.
    for (const char* name : {"ABCDEFGHI<Enter>", "MY.PIC<Enter>", "ab<Esc>"}) {
        const auto load = run(std::string("<Space>") + name);
        EXPECT_EQ(load->row(6), name_prompt) << name << ": the field is blank again";
        EXPECT_EQ(load->row(8), "") << name;
        EXPECT_EQ(load->tones().back().ticks, 1) << name;
        EXPECT_EQ(load->platform.current_column(), 59) << name;

        // The count is taken with the second name field open and empty, so the two extra tones
        // belong to the refused name.
        const std::size_t before = run("<Space>ab<Enter>ny")->tones().size();
        const auto save = run(std::string("<Space>ab<Enter>ny") + name);
        EXPECT_EQ(save->row(14), save_prompt) << name;
        EXPECT_EQ(save->row(25), "") << name;
        EXPECT_EQ(save->tones().size(), before + 2) << name << ": a click, and the step's own";
    }
    // After a refusal the field takes a new name. The drive letter and colon don't count towards
    // the eight letters.
    const auto then_accepted = run("<Space>ABCDEFGHI<Enter>A:ABCDEFGH<Enter>");
    EXPECT_EQ(then_accepted->row(6), name_prompt + " A:ABCDEFGH");
}

TEST(SetupDialog, EscAtTheLastLineAsksEverythingAgain) {
    const auto again = run("<Space>first<Enter>n<Enter><Esc>");
    EXPECT_EQ(again->row(5), "FILE NAME TO LOAD/SAVE DRAWING.");
    EXPECT_EQ(again->row(6), name_prompt);
    // The load question, the save question and the last line must all be wiped, not just the name.
    for (int row = 7; row <= 25; ++row) EXPECT_EQ(again->row(row), "") << row;

    // The first round also gives ONE as the name for saving. The result must be SECOND.PIC, so
    // neither name of the dropped round survives. The last Esc closes the help page and is not
    // another re-do.
    const auto replaced =
        run("<Space>first<Enter>nyone<Enter><Esc>second<Enter>n<Enter><Enter><Esc>");
    EXPECT_EQ(replaced->screen().mode, ScreenMode::graphics);
    EXPECT_EQ(replaced->program.picture.name, "SECOND.PIC");
}

TEST(SetupDialog, XEndsTheProgramOnTheTextScreen) {
    for (const char* x : {"x<Enter>", "X<Enter>"}) {
        // The extra Right is there to be left over: a program that went on after the X would read
        // it.
        const auto session = run(std::string("<Space><Enter>n<Enter>") + x + "<Right>");
        EXPECT_EQ(session->screen().mode, ScreenMode::text) << x;
        for (int row = 1; row <= 25; ++row) EXPECT_EQ(session->row(row), "") << x;
        // Blank rows alone don't show whether the colours were reset, so the background is checked
        // separately.
        EXPECT_EQ(session->screen().text_background, 1)
            << x << ": the colours are left as they are";
        // Exactly the Right remains, so Enter was read to confirm the X and nothing after it.
        EXPECT_EQ(session->backend.keys_left(), 1u) << x;
    }
}

TEST(SetupDialog, AFailedStartUpLoadComesBackWithTwoClicksOnly) {
    Bytes wrong_marker = era_picture(0x1B);
    // The size stays right and only the marker is wrong, so this case is refused for its first
    // byte alone.
    wrong_marker[0] = 0x00;
    Bytes short_file = era_picture(0x1B);
    // The marker is good, but after the 7 header bytes just 3993 of the 16383 image bytes remain.
    short_file.resize(4000);
    const std::pair<const char*, std::optional<Bytes>> cases[] = {
        {"missing", std::nullopt}, {"wrong marker", wrong_marker}, {"short", short_file}};
    for (const auto& [what, file] : cases) {
        RunOptions options;
        // The missing case leaves the drive without a DEFAULT.PIC.
        if (file) options.files = {{"DEFAULT.PIC", *file}};
        // Three Enters stop at the last line, before any load is tried, so the options make no
        // difference to this count. The fourth Enter below starts the load.
        const std::size_t before = run("<Space><Enter><Enter><Enter>")->tones().size();
        const auto back = run("<Space><Enter><Enter><Enter><Enter>", options);
        ASSERT_EQ(back->screen().mode, ScreenMode::text) << what;
        for (const int row : {1, 2, 3, 4})
            EXPECT_EQ(back->row(row), "") << what << ": the questions come again with no message";
        EXPECT_EQ(back->row(5), "FILE NAME TO LOAD/SAVE DRAWING.") << what;
        EXPECT_EQ(back->row(6), name_prompt) << what;
        EXPECT_EQ(back->row(25), "") << what;
        EXPECT_TRUE(back->messages().empty()) << what << ": no message";
        EXPECT_EQ(back->screen().border_colour, 1) << what;
        // The dialog's colours must be set again on the way back, not just its text.
        EXPECT_EQ(back->screen().cell(5, 1).attribute, 0x1E) << what;
        // After the last line's click: the way back's and the re-do's.
        EXPECT_EQ(back->tones().size(), before + 2) << what;
        // Two tones with 2 ticks in total; the count alone would also pass with longer sounds.
        EXPECT_EQ(tone_ticks_sum(*back, before), 2) << what;

        // Answers the dialog a second time to reach the drawing and see what the failed load left
        // behind.
        const auto drawing = run("<Space><Enter><Enter><Enter><Enter>" + setup_keys, options);
        ASSERT_EQ(drawing->screen().mode, ScreenMode::graphics) << what;
        // The short file holds image byte 100, so a partly loaded picture that was kept would show
        // 0x1B here.
        EXPECT_EQ(drawing->screen().video[100], 0) << what << ": what was loaded is gone";
        EXPECT_EQ(drawing->pixel(0, 0), 3) << what;
        // Cursor position and step are at their starting values, so the failed load has not
        // disturbed them.
        EXPECT_EQ(drawing->row(25), "1.GREEN 2.RED 3.BROWN    X  0 Y  0 | 1") << what;
    }
}

}  // namespace
}  // namespace zadiriz::testing
