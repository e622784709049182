// SPDX-License-Identifier: GPL-2.0-or-later
// Closing the window: the question comes only when something would be lost,
// and saving from it writes what the save command writes.
#include <algorithm>
#include <cerrno>
#include <tuple>

#include "harness.h"
#include "platform/headless/key_script.h"
#include "platform/text_dump.h"
#include "shell/close_question.h"

namespace zadiriz::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keys from a script; the window is closed once `close_after` keys have
// been taken, and the close question, when it stands on the bottom row, is
// answered with the key of `choice`, after `closes - 1` more close requests
// (a double click on the close button). Every status band shown during a
// pause is kept.
class ClosingBackend final : private ScriptedKeys, public BackendDecorator {
  public:
    ClosingBackend(std::string_view script, std::size_t close_after, CloseChoice choice, int closes)
        : ScriptedKeys(script),
          BackendDecorator(scripted),
          close_after_(close_after),
          choice_(choice),
          closes_left_(closes - 1) {}

    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override {
        if (keys_taken_ == close_after_ && !closed_) {
            closed_ = true;
            answer_due_ = true;
            screen_at_close = screen;
            return HostEvent{HostEvent::Kind::close_requested, {}};
        }
        if (answered_) {
            answered_ = false;
            screen_after_answer = screen;
        }
        if (answer_due_) {
            if (screen_row_codes(screen, 25).find("ESC: BACK") != std::string::npos) {
                // A key that is no answer first: the question stays.
                if (!noise_sent_) {
                    noise_sent_ = true;
                    return HostEvent{HostEvent::Kind::key, Key::plain('x')};
                }
                if (closes_left_ > 0) {
                    --closes_left_;
                    return HostEvent{HostEvent::Kind::close_requested, {}};
                }
                answer_due_ = false;
                answered_ = true;
                ++asked;
                question = screen_row_codes(screen, 25);
                const std::uint8_t answer = choice_ == CloseChoice::save      ? 'y'
                                            : choice_ == CloseChoice::discard ? 'n'
                                                                              : chars::escape;
                return HostEvent{HostEvent::Kind::key, Key::plain(answer)};
            }
            answer_due_ = false;
        }
        auto event = inner_.next_event(screen, wait);
        if (event) ++keys_taken_;
        return event;
    }
    void pass_time(const ScreenState& screen, double seconds) override {
        // Tones pass time too, never this long.
        if (seconds == message_pause) paused_bands.push_back(screen_row_codes(screen, 25));
        inner_.pass_time(screen, seconds);
    }
    double message_pause_seconds() const override { return message_pause; }
    std::size_t keys_left() const { return scripted.keys_left(); }

    static constexpr double message_pause = 1.25;
    int asked = 0;
    std::vector<std::string> paused_bands;
    // The screen when the window was closed, the question as it stood, and
    // the screen when the program next asked for a key after the answer.
    ScreenState screen_at_close;
    std::string question;
    std::optional<ScreenState> screen_after_answer;

  private:
    std::size_t close_after_;
    CloseChoice choice_;
    int closes_left_;
    std::size_t keys_taken_ = 0;
    bool closed_ = false;
    bool answer_due_ = false;
    bool noise_sent_ = false;
    bool answered_ = false;
};

// Runs `before_close` from the command loop, closes the window, then goes
// on with `after_close` if the program is still running.
struct ClosingRun {
    ClosingRun(const std::string& before_close, CloseChoice choice,
               const std::string& after_close = "",
               std::function<int(FileOperation, const std::filesystem::path&)> fault = nullptr,
               const std::vector<std::pair<std::string, Bytes>>& files = {}, int closes = 1)
        : backend(start_keys + before_close + after_close,
                  parse_key_script(start_keys + before_close, "keys").size(), choice, closes),
          platform(backend, drives, {}),
          program(platform) {
        drives.mount('C', folder.path());
        for (const auto& [name, bytes] : files) folder.write(name, bytes);
        drives.fault = std::move(fault);
        program.run();
    }

    std::string band() const { return screen_row_codes(platform.screen(), 25); }

    TempFolder folder;
    Drives drives;
    ClosingBackend backend;
    Platform platform;
    Program program;
};

// F1 hides the cursor and the move shows it again at (0, 0), where it
// stays as a drawn pixel; the cursor goes on to (1, 0).
const std::string draw_a_pixel = "<F1><Right>";

Bytes file_with_one_pixel() {
    // Sized first and the header written in: g++ 12 at -O3 sees a false
    // out-of-bounds copy (-Warray-bounds) when a short list grows.
    Bytes file(7 + 16384 + 1, 0);
    const Bytes header = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    std::copy(header.begin(), header.end(), file.begin());
    file[7] = 0xC0;
    file.back() = 0x1A;
    return file;
}

TEST(CloseDialog, NothingDrawnEndsAtOnce) {
    ClosingRun run("<Right*5>", CloseChoice::save, "<Right>");
    EXPECT_EQ(run.backend.asked, 0);
    EXPECT_EQ(run.backend.keys_left(), 1u) << "the program ended at the close";
    EXPECT_TRUE(run.folder.read("DEFAULT.PIC").empty());
}

TEST(CloseDialog, GoBackAndDiscardDoWhatTheySay) {
    ClosingRun back(draw_a_pixel, CloseChoice::go_back, "<Right>");
    EXPECT_EQ(back.backend.asked, 1);
    EXPECT_EQ(back.program.cursor.x(), 2) << "drawing goes on";
    EXPECT_EQ(back.platform.screen().mode, ScreenMode::graphics);

    ClosingRun discard(draw_a_pixel, CloseChoice::discard, "<Right>");
    EXPECT_EQ(discard.backend.asked, 1);
    EXPECT_EQ(discard.backend.keys_left(), 1u);
    EXPECT_TRUE(discard.folder.read("DEFAULT.PIC").empty());
}

TEST(CloseDialog, ARepeatedCloseWhileAskedChangesNothing) {
    // Only Y, N and Esc answer: the question stays through the repeated
    // closes and its answer is taken as if they had not come.
    ClosingRun back(draw_a_pixel, CloseChoice::go_back, "<Right>", nullptr, {}, 3);
    EXPECT_EQ(back.backend.asked, 1);
    EXPECT_EQ(back.program.cursor.x(), 2) << "drawing goes on";
    EXPECT_EQ(back.backend.keys_left(), 0u);

    ClosingRun save(draw_a_pixel, CloseChoice::save, "<Right>", nullptr, {}, 2);
    EXPECT_EQ(save.backend.asked, 1);
    EXPECT_EQ(save.folder.read("DEFAULT.PIC"), file_with_one_pixel());
    EXPECT_EQ(save.backend.keys_left(), 1u) << "the program ended at the answer";
}

bool same_text(const ScreenState& a, const ScreenState& b) {
    return std::equal(a.text.begin(), a.text.end(), b.text.begin(),
                      [](const TextCell& x, const TextCell& y) {
                          return x.character == y.character && x.attribute == y.attribute;
                      });
}

// The screens a close can come to, with what each shows, and the keys
// that go on after going back.
TEST(CloseDialog, AskedOnTheProgramsOwnScreenAndPutBackExactlyAfterEsc) {
    struct Place {
        const char* name;
        std::string keys;
        std::string after;
        std::string question;
    };
    const std::string graphics = "SAVE DEFAULT.PIC? Y/N, ESC: BACK";
    const std::string text = "SAVE DEFAULT.PIC BEFORE CLOSING?  Y/N, ESC: BACK";
    const Place places[] = {
        {"command loop", draw_a_pixel, "<Right><Down>", graphics},
        {"a tool's preview", draw_a_pixel + "<F10>1<Enter><Right*5><Down*3>",
         "<Right*2><Enter>y<Enter>", graphics},
        {"a typed answer", draw_a_pixel + "<F10>", "2<Enter><Right*4><Enter>n<Enter>", graphics},
        {"a pattern file name", draw_a_pixel + "<Ctrl+F4>PA", "T<Backspace>X<Esc>", graphics},
        {"help", draw_a_pixel + "<Alt+H>", "<PgDn><Esc>", text},
        {"the directory", draw_a_pixel + "<Alt+D>C<Enter>", "x<Right>", text},
        {"the print screen", draw_a_pixel + "<Ctrl+F2>", "<Esc><Right>", graphics},
    };
    for (const Place& place : places) {
        SCOPED_TRACE(place.name);
        ClosingRun closed(place.keys, CloseChoice::go_back, place.after);
        ASSERT_EQ(closed.backend.asked, 1);
        EXPECT_EQ(closed.backend.question, place.question);
        ASSERT_TRUE(closed.backend.screen_after_answer);
        const ScreenState& before = closed.backend.screen_at_close;
        const ScreenState& after = *closed.backend.screen_after_answer;
        EXPECT_EQ(after.mode, before.mode);
        EXPECT_TRUE(after.video == before.video) << "the picture is not put back";
        EXPECT_TRUE(same_text(after, before)) << "the text screen is not put back";
        EXPECT_EQ(std::pair(after.row, after.column), std::pair(before.row, before.column));
        EXPECT_EQ(after.text_cursor_visible, before.text_cursor_visible);
        EXPECT_EQ(std::tuple(after.text_foreground, after.text_background, after.border_colour),
                  std::tuple(before.text_foreground, before.text_background, before.border_colour));
        // The command goes on as if the window had never been closed.
        TempFolder folder;
        Drives drives;
        drives.mount('C', folder.path());
        HeadlessBackend plain(parse_key_script(start_keys + place.keys + place.after, "keys"));
        Platform platform(plain, drives, {});
        Program program(platform);
        program.run();
        EXPECT_TRUE(closed.platform.screen().video == platform.screen().video);
        // (The free space a listing showed may differ between the runs.)
        EXPECT_EQ(closed.platform.screen().mode, platform.screen().mode);
        if (platform.screen().mode == ScreenMode::text) {
            EXPECT_TRUE(same_text(closed.platform.screen(), platform.screen()));
        }
        EXPECT_EQ(closed.program.cursor.x(), program.cursor.x());
    }
}

TEST(CloseDialog, SavesAsTheSaveCommandDoesUnderThePictureName) {
    ClosingRun run(draw_a_pixel, CloseChoice::save, "<Right>");
    EXPECT_EQ(run.backend.asked, 1);
    EXPECT_EQ(run.folder.read("DEFAULT.PIC"), file_with_one_pixel())
        << "no cursor at (1, 0), a blank band";
    EXPECT_EQ(run.backend.keys_left(), 1u);

    ClosingRun renamed(draw_a_pixel + "<F2>y<Enter>keep<Enter>y<Enter><Right><Left>",
                       CloseChoice::save);
    EXPECT_EQ(renamed.backend.asked, 0) << "nothing drawn since the save";
}

TEST(CloseDialog, InsideACommandSavesThePictureAsTheCommandFoundIt) {
    // A question waiting for its answer, a name half typed, and a load
    // that failed midway with the bytes it read on the screen.
    Bytes short_file = file_with_one_pixel();
    short_file[8] = 0xFF;
    short_file.resize(1000);
    for (const char* inside :
         {"<F6>", "<Ctrl+F1>y<Enter>HA", "<Ctrl+F1>y<Enter>CUT<Enter>", "<F2>y<Enter>"}) {
        ClosingRun run(draw_a_pixel + inside, CloseChoice::save, "", nullptr,
                       {{"CUT.PIC", short_file}});
        EXPECT_EQ(run.backend.asked, 1) << inside;
        const std::string name = run.program.picture.name;
        EXPECT_EQ(run.folder.read(name), file_with_one_pixel()) << inside << " into " << name;
    }
}

TEST(CloseDialog, AFailedSaveReportsAndPutsTheScreenBack) {
    const auto full = [](FileOperation op, const std::filesystem::path&) {
        return op == FileOperation::write ? ENOSPC : 0;
    };
    ClosingRun in_loop(draw_a_pixel, CloseChoice::save, "<Right>", full);
    EXPECT_EQ(in_loop.backend.paused_bands, std::vector<std::string>{"DISK FULL!!"});
    EXPECT_TRUE(in_loop.folder.read("DEFAULT.PIC").empty());
    EXPECT_EQ(in_loop.program.cursor.x(), 2) << "drawing goes on";
    EXPECT_EQ(in_loop.band(), "1.GREEN 2.RED 3.BROWN    X  2 Y  0 | 1");
    EXPECT_EQ(in_loop.platform.read_pixel(0, 0), 3);
    EXPECT_EQ(in_loop.platform.read_pixel(2, 0), 3);

    // Inside a command the question comes back with the typed text, and
    // the answer goes on where it was.
    ClosingRun in_question(draw_a_pixel + "<F6>", CloseChoice::save, "n<Enter>", full);
    EXPECT_EQ(in_question.backend.paused_bands, std::vector<std::string>{"DISK FULL!!"});
    EXPECT_EQ(in_question.band(), "1.GREEN 2.RED 3.BROWN    X  1 Y  0 | 1");
    EXPECT_EQ(in_question.platform.screen().mode, ScreenMode::graphics);
}

}  // namespace
}  // namespace zadiriz::testing
