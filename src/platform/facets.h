// SPDX-License-Identifier: GPL-2.0-or-later
// The machine, facet by facet: what a command may reach of it. The Platform
// is all five; a command is handed the facets it uses, so its signature says
// whether it draws, writes text, reads keys, sounds or touches the drives.
// The program itself (the shell and the host) keeps the whole Platform for
// what no command does: the start, the end and the window's close request.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/drives.h"
#include "platform/keys.h"
#include "platform/screen_state.h"
#include "platform/video_memory.h"

namespace zadiriz {

// The graphics screen's pixels and colours, in the screen's coordinates.
// The operations that can fail return 0 or failure code 5.
class DrawingCanvas {
  public:
    virtual void set_colours(std::optional<int> background, std::optional<int> palette) = 0;
    virtual void set_pixel(int x, int y, int colour) = 0;
    virtual int read_pixel(int x, int y) const = 0;
    virtual void draw_line(int x1, int y1, int x2, int y2, int colour) = 0;
    virtual void draw_box(int x1, int y1, int x2, int y2, int colour) = 0;
    virtual void fill_box(int x1, int y1, int x2, int y2, int colour) = 0;
    [[nodiscard]] virtual int draw_arc(int x, int y, int radius, int colour, double start,
                                       double end, double aspect) = 0;
    virtual void flood_fill(int x, int y, int paint, int border) = 0;
    [[nodiscard]] virtual int get_block(int x1, int y1, int x2, int y2, std::size_t capacity_bytes,
                                        std::vector<std::uint8_t>& image) = 0;
    [[nodiscard]] virtual int put_block(int x, int y, std::span<const std::uint8_t> image,
                                        BlockAction action) = 0;
    virtual const VideoMemory& video() const = 0;
    virtual void write_video(int offset, std::span<const std::uint8_t> bytes) = 0;

  protected:
    ~DrawingCanvas() = default;
};

// The screen as the text routines see it: the modes, the characters at
// the text position, and the screen as a whole to keep and put back.
class TextScreen {
  public:
    virtual void set_graphics_mode() = 0;
    virtual void set_text_mode() = 0;
    virtual void set_text_colours(std::optional<int> foreground, std::optional<int> background,
                                  std::optional<int> border) = 0;
    virtual void clear_screen() = 0;
    virtual void locate(int row, int column, std::optional<bool> cursor_visible) = 0;
    virtual void show_text_cursor(bool visible) = 0;
    virtual void print(std::string_view text) = 0;
    virtual void new_line() = 0;
    virtual int current_row() const = 0;
    virtual int current_column() const = 0;
    virtual const ScreenState& screen() const = 0;
    virtual void restore_screen(const ScreenState& kept) = 0;
    // A status-band message stays this long before the program goes on.
    virtual void message_pause() = 0;

  protected:
    ~TextScreen() = default;
};

// The keyboard, and the mouse where a wait takes cursor moves.
class KeyInput {
  public:
    virtual Key wait_key() = 0;
    virtual CursorInput wait_key_or_pointer() = 0;
    virtual std::uint8_t read_char() = 0;

  protected:
    ~KeyInput() = default;
};

// The speaker: 0, or code 5 for a frequency or length out of range.
class Speaker {
  public:
    [[nodiscard]] virtual int tone(int frequency_hz, int ticks) = 0;

  protected:
    ~Speaker() = default;
};

// The drives, by the program's file names (drive prefix, 8.3 names).
class DriveAccess {
  public:
    virtual FileRead read_file(std::string_view name, std::size_t max_bytes) const = 0;
    virtual FileRead read_data_file(std::string_view name, std::size_t max_bytes) const = 0;
    [[nodiscard]] virtual int write_file(std::string_view name, std::span<const std::uint8_t> bytes,
                                         FileOperation* failed_at = nullptr) const = 0;
    [[nodiscard]] virtual FileCreated create_file(std::string_view name,
                                                  std::span<const std::uint8_t> bytes) const = 0;
    virtual FileList list_files(char letter, std::string_view extension) const = 0;
    virtual int check_drive(int drive) const = 0;
    virtual char current_drive() const = 0;
    virtual FreeSpace disk_free_space(int drive) const = 0;

  protected:
    ~DriveAccess() = default;
};

}  // namespace zadiriz
