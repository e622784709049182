// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/kept_screen.h"

#include <span>

#include "formats/colour_tag.h"

namespace zadiriz {

void return_to_graphics(Platform& platform, const ScreenState& kept) {
    // The 8000 shown bytes of each half; the bytes past them are never shown
    // and stay as the mode change cleared them, except a colour tag, which
    // goes on saying how the picture is seen (the start-up load always
    // passes through the help page before anything is saved).
    constexpr std::size_t shown_half = 8000;
    const std::span<const std::uint8_t> video(kept.video);
    platform.set_graphics_mode();
    platform.write_video(0, video.first(shown_half));
    platform.write_video(odd_rows_offset, video.subspan(odd_rows_offset, shown_half));
    if (read_colour_tag(kept.video))
        platform.write_video(colour_tag_offset, video.subspan(colour_tag_offset, colour_tag_size));
    platform.set_colours(kept.background_colour, kept.palette);
}

}  // namespace zadiriz
