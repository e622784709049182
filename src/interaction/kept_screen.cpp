// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/kept_screen.h"

#include <span>

#include "formats/colour_tag.h"

namespace zadiriz {

void return_to_graphics(TextScreen& screen, DrawingCanvas& canvas, const ScreenState& kept) {
    // The 8000 shown bytes of each half; the bytes past them are never shown
    // and stay as the mode change cleared them, but for a colour tag (the
    // start-up load always passes through the help page before a save).
    constexpr std::size_t shown_half = 8000;
    const std::span<const std::uint8_t> video(kept.video);
    screen.set_graphics_mode();
    canvas.write_video(0, video.first(shown_half));
    canvas.write_video(odd_rows_offset, video.subspan(odd_rows_offset, shown_half));
    put_back_colour_tag(canvas, kept.video);
    canvas.set_colours(kept.background_colour, kept.palette);
}

void put_back_colour_tag(DrawingCanvas& platform, const VideoMemory& kept) {
    if (read_colour_tag(kept))
        platform.write_video(colour_tag_offset,
                             std::span(kept).subspan(colour_tag_offset, colour_tag_size));
}

}  // namespace zadiriz
