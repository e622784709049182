// SPDX-License-Identifier: GPL-2.0-or-later
// Turns full colour into the four colours of the graphics screen: the
// background (any of the sixteen) and a palette's three, either nearest
// pixel by pixel or dithered, and finds the four that suit an image best.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "convert/screen_fit.h"

namespace zadiriz {

// Channels 0..255 as the file holds them (sRGB, not linear).
struct Rgb {
    float red = 0;
    float green = 0;
    float blue = 0;
};

struct ScreenColours {
    int palette = 0;     // 0: green, red, brown; 1: cyan, magenta, light grey
    int background = 0;  // 0..15
};

using FourColours = std::array<Rgb, 4>;

// Pixel values 0..3 as the monitor shows them.
FourColours four_colours(ScreenColours colours);

// How unlike two colours look: a squared distance weighted as the eye
// weighs red, green and blue (heavier green, red heavier among reds).
// Inline, since every pixel takes it a score of times.
inline float colour_distance(const Rgb& a, const Rgb& b) {
    const float mean_red = (a.red + b.red) / 2;
    const float red = a.red - b.red;
    const float green = a.green - b.green;
    const float blue = a.blue - b.blue;
    return (2 + mean_red / 256) * red * red + 4 * green * green +
           (2 + (255 - mean_red) / 256) * blue * blue;
}

// The pixel value whose colour is nearest; the lower value on a tie.
inline int nearest_colour(const Rgb& colour, const FourColours& colours) {
    int best = 0;
    float best_distance = colour_distance(colour, colours[0]);
    for (int value = 1; value < 4; ++value) {
        const float distance = colour_distance(colour, colours[static_cast<std::size_t>(value)]);
        if (distance < best_distance) {
            best = value;
            best_distance = distance;
        }
    }
    return best;
}

enum class Dither {
    none,       // each pixel its nearest colour
    ordered,    // a fixed 4 by 4 pattern of the colours that mix to it
    diffusion,  // each pixel's error carried on to its neighbours
};

// Pixel values for an image of `width` pixels a row.
std::vector<std::uint8_t> map_colours(std::span<const Rgb> image, int width,
                                      const FourColours& colours, Dither dither);

// The image over a background colour.
std::vector<Rgb> over_background(const ScreenImage& image, const Rgb& background);

// The palette and background whose nearest colours lie closest to the
// image in all, among those allowed (a given palette or background is
// kept); palette 0 and the lower background on a tie.
ScreenColours best_colours(const ScreenImage& image, std::optional<int> palette = std::nullopt,
                           std::optional<int> background = std::nullopt);

}  // namespace zadiriz
