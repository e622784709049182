// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the real program headless on a key script, in a fresh temporary
// folder as drive C, and gives the tests its screen, state and tones.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless_backend.h"
#include "platform/platform.h"
#include "platform/text_dump.h"
#include "shell/program.h"

namespace zadiriz::testing {

// The answers of the setup dialog that take it to drawing on a blank screen:
// the default name, no load now, the same name for saving, go on; then Esc
// leaves the first help page.
inline const std::string setup_keys = "<Enter>n<Enter><Enter><Esc>";
// The keys that take a fresh program from the title to the command loop.
inline const std::string start_keys = "<Space>" + setup_keys;

// The whole file; empty when it cannot be read.
std::vector<std::uint8_t> read_file_bytes(const std::filesystem::path& path);
void write_file_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

class TempFolder {
  public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }
    void write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
    std::vector<std::uint8_t> read(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

struct RunOptions {
    bool monochrome = false;
    // Files to put on drive C before the run.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files = {};
    // Further drives, mounted before the run.
    std::vector<std::pair<char, std::filesystem::path>> drives = {};
    // Where font and help files are found when drive C lacks them; the
    // source tree's data folder unless set.
    std::optional<std::filesystem::path> data_folder = std::nullopt;
    // Installed as Drives::fault before the run (a non-zero errno makes that
    // host file operation fail).
    std::function<int(FileOperation, const std::filesystem::path&)> fault = nullptr;
    // Called with the program just before it runs.
    std::function<void(Program&)> before_run = nullptr;
};

// Stands between the platform and a back-end and hands everything on; a
// test's own back-end derives from it and overrides only what it watches
// or changes.
class BackendDecorator : public Backend {
  public:
    explicit BackendDecorator(Backend& inner) : inner_(inner) {}
    std::optional<HostEvent> next_event(const ScreenState& screen, bool wait) override {
        return inner_.next_event(screen, wait);
    }
    void pass_time(const ScreenState& screen, double seconds) override {
        inner_.pass_time(screen, seconds);
    }
    double now_seconds() const override { return inner_.now_seconds(); }
    void start_tone(int frequency_hz, double seconds) override {
        inner_.start_tone(frequency_hz, seconds);
    }
    bool tones_take_time() const override { return inner_.tones_take_time(); }
    double message_pause_seconds() const override { return inner_.message_pause_seconds(); }
    void finish(const ScreenState& screen) override { inner_.finish(screen); }
    void show_document(std::string_view name, bool changed) override {
        inner_.show_document(name, changed);
    }

  protected:
    Backend& inner_;
};

// The keys of a script, for a decorator that owns them: derive from this
// first, then from BackendDecorator(scripted).
struct ScriptedKeys {
    explicit ScriptedKeys(std::string_view script)
        : scripted(parse_key_script(script, "test script")) {}
    HeadlessBackend scripted;
};

// Keeps the status band as it stood during each message pause, so a test
// can read a message that the next step covers up.
class MessageRecorder final : public BackendDecorator {
  public:
    using BackendDecorator::BackendDecorator;
    void pass_time(const ScreenState& screen, double seconds) override;

    // Row 25 at each pause, as code page 437 codes, trailing blanks dropped.
    std::vector<std::string> messages;

    // The open picture as the program last told it, a window's title
    // without the program's name: "NAME", "NAME*" when changed.
    void show_document(std::string_view name, bool changed) override {
        document = std::string(name) + (changed ? "*" : "");
    }
    std::string document;
};

// One program, run to the end of its script when constructed.
class Session {
  public:
    explicit Session(std::string_view script, RunOptions options = {});

    const ScreenState& screen() const { return platform.screen(); }
    // Row 1..25 as code page 437 codes, trailing blanks dropped.
    std::string row(int number) const { return screen_row_codes(screen(), number); }
    int pixel(int x, int y) const { return platform.read_pixel(x, y); }
    const std::vector<ToneRecord>& tones() const { return platform.tones(); }
    // The status band during each message pause, in order.
    const std::vector<std::string>& messages() const { return recorder.messages; }
    const std::string& document() const { return recorder.document; }
    // Whether the run ended where the command loop waits for a command key:
    // no tool, question or other screen was still open.
    bool in_command_loop() const { return ended_in_command_loop; }

    TempFolder folder;
    Drives drives;
    std::vector<ScriptItem> items;
    HeadlessBackend backend;
    MessageRecorder recorder{backend};
    Platform platform;
    Program program;
    bool ended_in_command_loop = false;
};

inline std::unique_ptr<Session> run(std::string_view script, RunOptions options = {}) {
    return std::make_unique<Session>(script, std::move(options));
}
// Starts with start_keys, so the script begins in the command loop.
inline std::unique_ptr<Session> run_from_loop(std::string_view script, RunOptions options = {}) {
    return run(start_keys + std::string(script), std::move(options));
}

// Compares two display memories pixel by pixel; the failure names the
// first pixel that differs.
::testing::AssertionResult same_pixels(const VideoMemory& expected, const VideoMemory& actual);

// A picture described by rows of characters '0'..'3' ('.' for 0), placed at
// (left, top) on an otherwise blank screen; compared only inside the rows
// given.
::testing::AssertionResult pixels_match(const Session& session, int left, int top,
                                        const std::vector<std::string>& rows);

}  // namespace zadiriz::testing
