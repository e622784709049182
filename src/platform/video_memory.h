// SPDX-License-Identifier: GPL-2.0-or-later
// The colour adapter's medium-resolution display memory and the drawing
// primitives that work on it. Everything here is pure computation on a
// VideoMemory value, so it can be tested, benchmarked and checked against slow
// reference versions without a screen.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace zadiriz {

inline constexpr int screen_width = 320;
inline constexpr int screen_height = 200;
inline constexpr int video_memory_size = 16384;
// The odd pixel rows start here; bytes 8000..8191 and 16192..16383 are never shown.
inline constexpr int odd_rows_offset = 8192;
inline constexpr int bytes_per_row = 80;

using VideoMemory = std::array<std::uint8_t, video_memory_size>;

// Byte of display memory that holds pixel (x, y); the pixel sits in bits
// 7-6 for x mod 4 = 0, then 5-4, 3-2 and 1-0.
constexpr int video_offset(int x, int y) {
    return odd_rows_offset * (y & 1) + bytes_per_row * (y >> 1) + (x >> 2);
}
constexpr int pixel_shift(int x) { return 6 - 2 * (x & 3); }
constexpr bool on_screen(int x, int y) {
    return x >= 0 && x < screen_width && y >= 0 && y < screen_height;
}

// 0..3, or -1 for a point off the screen.
inline int read_pixel(const VideoMemory& video, int x, int y) {
    if (!on_screen(x, y)) return -1;
    return (video[video_offset(x, y)] >> pixel_shift(x)) & 3;
}
// Off-screen points are ignored; colour is taken modulo 4.
inline void set_pixel(VideoMemory& video, int x, int y, int colour) {
    if (!on_screen(x, y)) return;
    auto& byte = video[video_offset(x, y)];
    const int shift = pixel_shift(x);
    byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
}

// Bresenham from (x1, y1) to (x2, y2), both ends drawn. An end off the screen
// is first moved to the nearest edge (its coordinates clamped).
void draw_line(VideoMemory& video, int x1, int y1, int x2, int y2, int colour);
// Outline and filled rectangle between two corners given in any order;
// the parts off the screen are skipped.
void draw_box(VideoMemory& video, int x1, int y1, int x2, int y2, int colour);
void fill_box(VideoMemory& video, int x1, int y1, int x2, int y2, int colour);

// Arc or ellipse around (x, y). Aspect below 1 gives half-axes of radius
// across and radius * aspect down, above 1 radius down and radius / aspect
// across, each rounded to whole pixels; the full figure is a closed
// 8-connected curve, symmetric about both axes through the centre. Angles in
// radians, 0 pointing right, going counter-clockwise from start to end along
// the ellipse's own parameter (x = a cos t, y = b sin t), so that with the
// aspect that makes a round circle on the screen the angles are the ones the
// eye sees. The same angle twice, or 0 to 2 pi, is the whole figure. A
// negative angle (-0 included) counts as its absolute value and adds a line
// from the centre to that end. Radius 0 or less is the centre pixel alone.
// Points off the screen are skipped. Returns false, drawing nothing, when an
// angle lies beyond +-2 pi, the aspect is not positive or the radius is
// above max_arc_radius.
inline constexpr int max_arc_radius = 16383;
bool draw_arc(VideoMemory& video, int x, int y, int radius, int colour, double start, double end,
              double aspect);

// Paints the 4-connected region of (x, y) that is bounded by pixels of the
// border colour and by the screen edges. Nothing happens when (x, y) is off
// the screen or is itself of the border colour. Uses working storage on the
// heap, so even a full-screen fill cannot exhaust the stack.
void flood_fill(VideoMemory& video, int x, int y, int paint, int border);

// Block images: 16-bit little-endian words of width in bits (2 per pixel)
// and height in rows, then the rows, each (width bits + 7) / 8 bytes, the
// leftmost pixel in the high bits, the spare low bits of a row's last byte 0.
enum class BlockAction { exclusive_or, inclusive_or, logical_and };

struct BlockSize {
    int width_pixels = 0;
    int height_rows = 0;
    int row_bytes() const { return (2 * width_pixels + 7) / 8; }
    int image_bytes() const { return 4 + height_rows * row_bytes(); }
};

// Copies the rectangle between two corners (any order) into `image`. Fails,
// leaving `image` untouched, when a corner is off the screen or the image
// would need more than capacity_bytes.
bool get_block(const VideoMemory& video, int x1, int y1, int x2, int y2, std::size_t capacity_bytes,
               std::vector<std::uint8_t>& image);
// Combines the image with the screen, its top-left pixel at (x, y). Fails,
// drawing nothing, when the image would not lie wholly on the screen or its
// header describes more rows than the bytes given hold.
bool put_block(VideoMemory& video, int x, int y, std::span<const std::uint8_t> image,
               BlockAction action);
// The size an image's header declares, without any checks.
BlockSize block_size(std::span<const std::uint8_t> image);

}  // namespace zadiriz
