// Indexed PNG files of what the screen shows.
#pragma once

#include <filesystem>
#include <string>

#include "platform/frame.h"

namespace zadiriz {

// Writes the frame as an 8-bit indexed PNG with its palette and the pixel
// shape in the pHYs chunk (pixels per unit across and down, so a 5:6 pixel
// is stored as 6 across, 5 down). On failure returns false with the reason
// in `error`; a half-written file is removed.
bool write_indexed_png(const std::filesystem::path& path, const IndexedFrame& frame,
                       std::string& error);

}  // namespace zadiriz
