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
float colour_distance(const Rgb& a, const Rgb& b);

// The pixel value whose colour is nearest; the lower value on a tie.
int nearest_colour(const Rgb& colour, const FourColours& colours);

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
