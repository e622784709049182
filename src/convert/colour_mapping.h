// SPDX-License-Identifier: GPL-2.0-or-later
// Turns full colour into the four colours of the graphics screen: the
// background (any of the sixteen) and a palette's three, either nearest
// pixel by pixel or dithered, and finds the four that suit an image best.
// Colours are mixed in linear light, as the eye adds up the light of a
// dithered area, and compared as the eye tells them apart.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "convert/screen_fit.h"

namespace zadiriz {

// Linear light, 0 to 1 a channel.
struct Rgb {
    float red = 0;
    float green = 0;
    float blue = 0;
};

// An 8-bit sRGB channel in linear light, and back (0 to 255, not rounded).
float linear_of_channel(int srgb);
float srgb_of_channel(float linear);
// 0xRRGGBB in linear light, and back (rounded).
Rgb linear_rgb(std::uint32_t colour);
std::uint32_t srgb_colour(const Rgb& colour);

struct ScreenColours {
    int palette = 0;     // 0: green, red, brown; 1: cyan, magenta, light grey
    int background = 0;  // 0..15
    bool operator==(const ScreenColours&) const = default;
};

using FourColours = std::array<Rgb, 4>;

// Pixel values 0..3 as the monitor shows them, as 0xRRGGBB and in linear
// light.
std::array<std::uint32_t, 4> shown_colours(ScreenColours colours);
FourColours four_colours(ScreenColours colours);

// The pixel value whose colour looks nearest; the lower value on a tie.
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

// A fitted image in the screen's four colours: the 320 by 200 pixel
// values and the colours they are meant in.
struct MappedScreen {
    ScreenColours colours;
    std::vector<std::uint8_t> values;
};

// Maps the image in the given colours or, for a palette or background not
// given, in the pair whose dithered result looks most like the image: the
// mean difference after a slight blur, as the eye sees from a distance,
// plus a charge for content that looks like the background where the
// picture has empty parts (transparency, the bars around an image of
// another shape), which would make its shapes vanish. Palette 0 and the
// lower background on a tie.
// `placement` is where the image lies; the rest of the screen is left in
// the background.
MappedScreen map_to_screen(const ScreenImage& image, const ScreenPlacement& placement,
                           Dither dither, std::optional<int> palette = std::nullopt,
                           std::optional<int> background = std::nullopt);

// How unlike the image `values` look in `colours`, the measure
// map_to_screen takes the lowest of.
double mapping_cost(const ScreenImage& image, const ScreenPlacement& placement,
                    ScreenColours colours, std::span<const std::uint8_t> values);

}  // namespace zadiriz
