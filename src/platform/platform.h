// SPDX-License-Identifier: GPL-2.0-or-later
// The one interface through which the program reaches its machine: the
// graphics screen, the 80 by 25 text screen, the keyboard, the speaker and
// the drives. It owns the emulated machine's state (ScreenState); a Backend
// shows that state, feeds keys and keeps time.
//
// Failures are returned as classic failure codes (0 for success, see
// failure_codes.h); the program hands them to its failure handler.
// Graphics calls that cannot fail return nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend.h"
#include "platform/drives.h"
#include "platform/facets.h"
#include "platform/keys.h"
#include "platform/screen_state.h"
#include "platform/text_out.h"

namespace zadiriz {

// Thrown by terminate(): the program returns to the operating system.
struct ProgramEnded {};

// Thrown at a key wait, pause or tone wait once a signal that ends the
// program has come (see Options::ending_signal).
struct ProgramSignalled {
    int signal = 0;
};

struct ToneRecord {
    int frequency_hz = 0;
    int ticks = 0;
};

class Platform final : public DrawingCanvas,
                       public TextScreen,
                       public KeyInput,
                       public Speaker,
                       public DriveAccess {
  public:
    struct Options {
        // Answer the adapter query as a monochrome display would.
        bool monochrome = false;
        // When set, one line "FREQUENCY TICKS" is appended per tone started.
        TextOut* tone_log = nullptr;
        // Set (from another thread) to the number of a signal that is to
        // end the program: every key wait, pause and tone wait then throws
        // ProgramSignalled.
        const std::atomic<int>* ending_signal = nullptr;
    };

    Platform(Backend& backend, Drives& drives, Options options);

    // ---- Graphics screen (320 by 200, four values) ----------------------
    // All pixels 0, text in 40 columns at row 1 column 1, no text cursor.
    void set_graphics_mode() override;
    // Either may be omitted. Background 0..15 (also the border), palette 0/1.
    void set_colours(std::optional<int> background, std::optional<int> palette) override;
    // Graphics screen: all pixels 0. Text screen: every cell blank in the
    // current colours. Both: position to row 1, column 1.
    void clear_screen() override;
    // Off-screen points are ignored; callers pass colours 0..3.
    void set_pixel(int x, int y, int colour) override {
        zadiriz::set_pixel(screen_.video, x, y, colour);
    }
    // 0..3, or -1 off the screen.
    int read_pixel(int x, int y) const override { return zadiriz::read_pixel(screen_.video, x, y); }
    void draw_line(int x1, int y1, int x2, int y2, int colour) override;
    void draw_box(int x1, int y1, int x2, int y2, int colour) override;
    void fill_box(int x1, int y1, int x2, int y2, int colour) override;
    // See zadiriz::draw_arc. Fails with 5, drawing nothing, for an angle
    // beyond +-2 pi, an aspect that is not positive or a radius above
    // max_arc_radius.
    [[nodiscard]] int draw_arc(int x, int y, int radius, int colour, double start, double end,
                               double aspect) override;
    void flood_fill(int x, int y, int paint, int border) override;
    // Fails with 5 when a corner is off the screen or the image exceeds
    // capacity_bytes; `image` is then left as it was.
    [[nodiscard]] int get_block(int x1, int y1, int x2, int y2, std::size_t capacity_bytes,
                                std::vector<std::uint8_t>& image) override;
    // Fails with 5, drawing nothing, when the image does not fit wholly on
    // the screen (or its header promises more bytes than it has).
    [[nodiscard]] int put_block(int x, int y, std::span<const std::uint8_t> image,
                                BlockAction action) override;
    // The whole display memory, for snapshots and picture files.
    const VideoMemory& video() const override { return screen_.video; }
    // Copies bytes into display memory from `offset` on; the part beyond
    // 16384 is dropped.
    void write_video(int offset, std::span<const std::uint8_t> bytes) override;

    // ---- Text, on whichever screen is up ------------------------------
    // 80 columns, the text screen cleared in the current colours.
    void set_text_mode() override;
    // Text-screen colours for text written from now on; each may be omitted.
    // Foreground 0..15, plus 16 for blinking; background 0..7; border 0..15.
    void set_text_colours(std::optional<int> foreground, std::optional<int> background,
                          std::optional<int> border) override;
    // Sets the position (1-based); also shows or hides the text cursor
    // when asked to.
    void locate(int row, int column, std::optional<bool> cursor_visible = std::nullopt) override;
    void show_text_cursor(bool visible) override;
    // Writes at the position, moving right and on to the next row after the
    // last column; character 29 moves one column left instead. On the
    // graphics screen each character is drawn in colour 3 with the other
    // pixels of its cell 0.
    void print(std::string_view text) override;
    // Ends the line: next row, column 1, scrolling at the bottom.
    void new_line() override;
    int current_row() const override { return screen_.row; }
    int current_column() const override { return screen_.column; }

    // ---- Keyboard --------------------------------------------------------
    // Waits for a key.
    Key wait_key() override;
    // Waits for a key where the cursor keys move the drawing cursor: the
    // mouse's moves come too, as what they are.
    CursorInput wait_key_or_pointer() override;
    // Waits for one key; an extended key gives 0, its code dropped.
    std::uint8_t read_char() override;
    // Num Lock stands for nothing on the host: the keypad always gives the
    // cursor keys. Kept so that start-up reads as it should.
    void numlock_off() {}
    bool has_colour_adapter() const { return !options_.monochrome; }
    // Runs whenever a back-end reports that the window is to be closed,
    // inside whichever key wait is in progress; it may throw to end the run.
    void set_close_request_handler(std::function<void()> handler) {
        close_handler_ = std::move(handler);
    }

    // ---- Sound and time --------------------------------------------------
    // Frequency at least 37 Hz, duration in clock ticks of 1/18.2 s. Hands
    // the tone to the back-end at once, queued behind the previous one,
    // then waits for the previous tone to end and returns as this one
    // starts; when the back-end sounds nothing, tones take no time at all.
    // Below 37 Hz, above 32767 or a negative duration: failure 5, nothing
    // sounds.
    [[nodiscard]] int tone(int frequency_hz, int ticks) override;
    // The fixed pause after a status-band message; reads no keys.
    void message_pause() override;

    // ---- Drives ---------------------------------------------------------
    // At most `max_bytes`, the most the caller's format can use.
    FileRead read_file(std::string_view name, std::size_t max_bytes) const override {
        return drives_.read_file(name, max_bytes);
    }
    FileRead read_data_file(std::string_view name, std::size_t max_bytes) const override {
        return drives_.read_data_file(name, max_bytes);
    }
    // Writes beside the old file and replaces it only when whole; see
    // Drives::write_file for `failed_at`.
    [[nodiscard]] int write_file(std::string_view name, std::span<const std::uint8_t> bytes,
                                 FileOperation* failed_at = nullptr) const override {
        return drives_.write_file(name, bytes, failed_at);
    }
    // A new file where nothing has the name; see Drives::create_file.
    [[nodiscard]] FileCreated create_file(std::string_view name,
                                          std::span<const std::uint8_t> bytes) const override {
        return drives_.create_file(name, bytes);
    }
    FileList list_files(char letter, std::string_view extension) const override {
        return drives_.list_files(letter, extension);
    }
    // 1 if the drive (0 = A) exists, else 0; the current drive is unchanged.
    int check_drive(int drive) const override { return drives_.check_drive(drive) ? 1 : 0; }
    // The letter of the current drive.
    char current_drive() const override { return drives_.current_drive(); }
    // drive 0 = current, 1 = A.
    FreeSpace disk_free_space(int drive) const override { return drives_.free_space(drive); }

    // Ends the program: throws ProgramEnded.
    [[noreturn]] void terminate();

    // ---- The open picture, for the host ------------------------------
    // The program tells which picture is open (its name as the program
    // names it) and whether it has changed since it was last saved or
    // loaded, each time it waits for a command; the window shows it in its
    // title. Nothing is kept here: the back-end shows it or ignores it.
    void show_document(std::string_view name, bool changed) {
        backend_.show_document(name, changed);
    }
    // False where nothing is shown (headless): the program then spares
    // itself working out whether the picture has changed.
    bool shows_document() const { return backend_.shows_screen(); }

    // ---- For the host and for tests -----------------------------------
    const ScreenState& screen() const override { return screen_; }
    // Puts back a screen kept earlier, whichever screen it was, with its
    // colours and text position.
    void restore_screen(const ScreenState& kept) override {
        const std::uint64_t generation = screen_.generation;
        screen_ = kept;
        screen_.generation = generation;
    }
    const std::vector<ToneRecord>& tones() const { return tones_; }
    void finish() { backend_.finish(handed_out()); }

  private:
    // The screen as a back-end is to show it, its generation moved on when
    // it differs from the one handed out before.
    const ScreenState& handed_out();
    void put_character(std::uint8_t character);
    void scroll_up();
    // Whether the key wait in progress takes the mouse's moves.
    bool pointer_wanted_ = false;
    // The wait behind wait_key and wait_key_or_pointer.
    CursorInput wait_input();
    void end_if_signalled() const;

    Backend& backend_;
    Drives& drives_;
    Options options_;
    ScreenState screen_;
    ScreenState last_handed_out_;
    std::vector<ToneRecord> tones_;
    double tone_busy_until_ = 0;
    std::function<void()> close_handler_;
};

}  // namespace zadiriz
