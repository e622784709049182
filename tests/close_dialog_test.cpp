// Closing the window: the question comes only when something would be lost,
// and saving from it writes what the save command writes.
#include <cerrno>

#include "harness.h"
#include "platform/headless/key_script.h"

namespace zadiriz::testing {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Keys from a script; the window is closed once `close_after` keys have
// been taken, and the close dialog is answered with `choice`. Every status
// band shown during a pause is kept.
class ClosingBackend final : private ScriptedKeys, public BackendDecorator {
  public:
    ClosingBackend(std::string_view script, std::size_t close_after, CloseChoice choice)
        : ScriptedKeys(script),
          BackendDecorator(scripted),
          close_after_(close_after),
          choice_(choice) {}

    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override {
        if (keys_taken_ == close_after_ && !closed_) {
            closed_ = true;
            return HostEvent{HostEvent::Kind::close_requested, {}};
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
    CloseChoice ask_close(const ScreenState&) override {
        ++asked;
        return choice_;
    }
    std::size_t keys_left() const { return scripted.keys_left(); }

    static constexpr double message_pause = 1.25;
    int asked = 0;
    std::vector<std::string> paused_bands;

  private:
    std::size_t close_after_;
    CloseChoice choice_;
    std::size_t keys_taken_ = 0;
    bool closed_ = false;
};

// Runs `before_close` from the command loop, closes the window, then goes
// on with `after_close` if the program is still running.
struct ClosingRun {
    ClosingRun(const std::string& before_close, CloseChoice choice,
               const std::string& after_close = "",
               std::function<int(FileOperation, const std::filesystem::path&)> fault = nullptr,
               const std::vector<std::pair<std::string, Bytes>>& files = {})
        : backend(start_keys + before_close + after_close,
                  parse_key_script(start_keys + before_close, "keys").size(), choice),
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
    Bytes file = {0xFD, 0x00, 0xB8, 0x00, 0x00, 0x00, 0x40};
    file.resize(7 + 16384, 0);
    file[7] = 0xC0;
    file.push_back(0x1A);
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
    EXPECT_EQ(back.program.cursor.x, 2) << "drawing goes on";
    EXPECT_EQ(back.platform.screen().mode, ScreenMode::graphics);

    ClosingRun discard(draw_a_pixel, CloseChoice::discard, "<Right>");
    EXPECT_EQ(discard.backend.asked, 1);
    EXPECT_EQ(discard.backend.keys_left(), 1u);
    EXPECT_TRUE(discard.folder.read("DEFAULT.PIC").empty());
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
    EXPECT_EQ(in_loop.program.cursor.x, 2) << "drawing goes on";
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
