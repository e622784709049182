// SPDX-License-Identifier: GPL-2.0-or-later
// The colour tag: the palette and background a picture is meant to be seen
// in, kept in display memory's unshown bytes after the even rows (8000 to
// 8191), which a picture file holds as they stand. Files of the era and
// every screen the program clears hold something else there, so a reader
// takes a tag only when its signature and its check agree, and everything
// else means "no tag".
//
// Layout from byte 8000: the signature "ZADIRIZ" (7 bytes), the version
// (1), the palette (0 or 1), the background (0 to 15), and a check byte, the
// CRC-8 (polynomial 07) of the ten bytes before it. The rest of the unshown
// bytes is not part of the tag.
#pragma once

#include <optional>

#include "platform/video_memory.h"

namespace zadiriz {

inline constexpr int colour_tag_offset = 8000;
inline constexpr int colour_tag_size = 11;
inline constexpr int colour_tag_version = 1;

struct ColourTag {
    int palette = 0;     // 0 or 1
    int background = 0;  // 0 to 15
    bool operator==(const ColourTag&) const = default;
};

// The tag in `video`, or nothing when the bytes there are not a valid tag
// of this version (a wrong signature, version or check, a palette above 1
// or a background above 15).
std::optional<ColourTag> read_colour_tag(const VideoMemory& video);

// Writes the tag, changing only its eleven bytes; a palette is taken
// modulo 2 and a background modulo 16, so what is written always reads
// back.
void write_colour_tag(VideoMemory& video, ColourTag tag);

}  // namespace zadiriz
