// SPDX-License-Identifier: GPL-2.0-or-later
// Converting between picture files and PNG, and thumbnails of pictures:
// the command line's --convert and --thumbnail. Nothing here runs the
// program; the picture file's bytes are display memory.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "convert/colour_mapping.h"
#include "platform/text_out.h"
#include "platform/video_memory.h"

namespace zadiriz {

struct ConversionRequest {
    enum class Kind { convert, thumbnail };
    Kind kind = Kind::convert;
    std::string input;
    std::string output;
    std::optional<int> palette;
    std::optional<int> background;
    std::optional<Dither> dither;
    // --scale; 0 when not given.
    int scale = 0;
    // --thumbnail's longer side in pixels.
    int thumbnail_size = 0;
};

// Carries out the request. Returns 0 when done (a PNG's chosen colours
// named on `out`), 1 when the input cannot be read or converted or the
// output cannot be written, 2 when the request itself does not make sense
// (names that are not .PIC and .PNG, an option that does not fit the
// direction); each failure is one line on `errors`. A failure leaves no
// output file and an old one as it was.
int run_conversion(const ConversionRequest& request, TextOut& out, TextOut& errors);

inline constexpr int max_conversion_scale = 16;
inline constexpr int max_thumbnail_size = 4096;

// The screen as --dump-png writes the graphics screen: 320 by 200, indexed
// 0..3, pixels 5:6. With a scale of N it is 320N by 240N with square
// pixels, each screen row repeated for 1.2N rows (sharp, no blending).
std::vector<std::uint8_t> picture_to_png(const VideoMemory& video, ScreenColours colours,
                                         int scale);

// A PNG of the screen at 4:3, at most `size` pixels wide. From twice the
// screen's width on, it is picture_to_png at the whole scale that fits,
// sharp; below, it is full colour and `size` wide, each of its pixels the
// mean in light of the screen it covers.
std::vector<std::uint8_t> picture_thumbnail(const VideoMemory& video, ScreenColours colours,
                                            int size);

struct PngConversion {
    VideoMemory video{};
    ScreenColours colours;
    // Empty on success, else what is wrong with the file.
    std::string error;
};

// Any PNG fitted into the screen at 4:3 (margins in colour 0, transparency
// over the background) in the given or the best colours.
PngConversion png_to_picture(std::span<const std::uint8_t> png, std::optional<int> palette,
                             std::optional<int> background, Dither dither);
// The same for the named file, read as it is decoded; a file that cannot
// be read is "cannot read: ..." in `error`.
PngConversion png_file_to_picture(const std::string& path, std::optional<int> palette,
                                  std::optional<int> background, Dither dither);

}  // namespace zadiriz
