// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/colour_mapping.h"

#include <algorithm>
#include <limits>

#include "platform/screen_state.h"

namespace zadiriz {

namespace {

// Reduces full-colour images to pixel values 0..3 by comparing distances to four screen colours,
// and chooses the palette and background that suit an image. For an image with transparency the
// path is best_colours, four_colours, over_background with entry 0 of the four, then map_colours,
// which hands the opaque pixels to one of three mappers. The mappers all decide through
// nearest_colour, so they share its distance and its ties. Images are flat arrays, row by row, and
// nothing is kept between calls.
Rgb rgb_of(std::uint32_t colour) {
    return {static_cast<float>((colour >> 16) & 0xFF), static_cast<float>((colour >> 8) & 0xFF),
            static_cast<float>(colour & 0xFF)};
}

// Adding carried error can push a channel outside 0..255, where no screen colour lies; 250 plus an
// error of 20 is matched as 255.
Rgb clamped(const Rgb& colour) {
    return {std::clamp(colour.red, 0.0f, 255.0f), std::clamp(colour.green, 0.0f, 255.0f),
            std::clamp(colour.blue, 0.0f, 255.0f)};
}

// The weights sum to 1, so a grey keeps its own level and white gives 255.
float lightness(const Rgb& colour) {
    return 0.299f * colour.red + 0.587f * colour.green + 0.114f * colour.blue;
}

// Each pixel is matched alone, so neither the width nor the neighbours matter.
std::vector<std::uint8_t> nearest_each(std::span<const Rgb> image, const FourColours& colours) {
    std::vector<std::uint8_t> values(image.size());
    for (std::size_t i = 0; i < image.size(); ++i)
        values[i] = static_cast<std::uint8_t>(nearest_colour(image[i], colours));
    return values;
}

// Floyd and Steinberg's weights, the rows taken left to right and right to
// left in turn so that the error does not drift one way. The carried error
// is bounded by the colour range, so that a colour none of the four comes
// near does not smear across the picture.
std::vector<std::uint8_t> diffuse(std::span<const Rgb> image, int width,
                                  const FourColours& colours) {
    // The division drops a part row at the end, whose pixels would keep the value 0. The width
    // must be positive, which map_colours checks first.
    const int height = static_cast<int>(image.size()) / width;
    std::vector<std::uint8_t> values(image.size());
    // The spare entries take the error pushed past the left and right edges. They are never read,
    // since pixels use entries 1 to width, so the loop needs no edge tests.
    std::vector<Rgb> this_row(static_cast<std::size_t>(width) + 2);
    std::vector<Rgb> next_row(static_cast<std::size_t>(width) + 2);
    for (int y = 0; y < height; ++y) {
        // What was gathered for the row below becomes the current row's error. The other buffer
        // must then be cleared, or its old errors would be counted again a row later.
        std::swap(this_row, next_row);
        std::fill(next_row.begin(), next_row.end(), Rgb{});
        const bool leftwards = (y & 1) != 0;
        const int step = leftwards ? -1 : 1;
        for (int i = 0; i < width; ++i) {
            const int x = leftwards ? width - 1 - i : i;
            // Error rows carry one spare entry at each end.
            const auto at = static_cast<std::size_t>(x + 1);
            const Rgb& source = image[static_cast<std::size_t>(y * width + x)];
            const Rgb wanted =
                clamped({source.red + this_row[at].red, source.green + this_row[at].green,
                         source.blue + this_row[at].blue});
            const int value = nearest_colour(wanted, colours);
            values[static_cast<std::size_t>(y * width + x)] = static_cast<std::uint8_t>(value);
            // Measured from the clamped colour, not the raw sum, which holds each channel within
            // -255..255. A red error of 30 goes out as 13.125 ahead, 5.625, 9.375 and 1.875 below,
            // 30 in all.
            const Rgb error = {wanted.red - colours[value].red, wanted.green - colours[value].green,
                               wanted.blue - colours[value].blue};
            const auto spread = [&](Rgb& to, float weight) {
                to.red += error.red * weight;
                to.green += error.green * weight;
                to.blue += error.blue * weight;
            };
            // Ahead is at + step, so the weights are mirrored on leftward rows. A step of -1 wraps
            // in the unsigned sum and comes out as at - 1, which is never below 0 because at
            // starts from 1.
            spread(this_row[at + step], 7.0f / 16);
            spread(next_row[at - step], 3.0f / 16);
            spread(next_row[at], 5.0f / 16);
            spread(next_row[at + step], 1.0f / 16);
        }
    }
    return values;
}

// Pattern dithering: for each pixel the sixteen colours whose mean comes
// nearest to it, each chosen to make up for the error of those before,
// sorted from dark to light; the 4 by 4 threshold matrix picks one. A flat
// area gets a steady pattern whatever its neighbours.
std::vector<std::uint8_t> order(std::span<const Rgb> image, int width, const FourColours& colours) {
    // Each of 0..15 stands here once, so a flat 4 by 4 block uses every entry of its mix exactly
    // once and averages to the mix's mean.
    static constexpr int threshold[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    std::array<float, 4> light{};
    for (std::size_t v = 0; v < 4; ++v) light[v] = lightness(colours[v]);
    std::vector<std::uint8_t> values(image.size());
    for (std::size_t i = 0; i < image.size(); ++i) {
        const Rgb& source = image[i];
        std::array<std::uint8_t, 16> mix{};
        Rgb error{};
        // The error here is the unclamped running sum of source minus chosen. Were there just
        // black and white, grey 127 would take black, then 254 is matched as white, leaving -1,
        // then 126 takes black again.
        for (auto& chosen : mix) {
            const int value =
                nearest_colour(clamped({source.red + error.red, source.green + error.green,
                                        source.blue + error.blue}),
                               colours);
            chosen = static_cast<std::uint8_t>(value);
            error.red += source.red - colours[value].red;
            error.green += source.green - colours[value].green;
            error.blue += source.blue - colours[value].blue;
        }
        // The stable sort keeps colours of equal lightness in the order they were chosen, so equal
        // pixels get equal mixes.
        std::stable_sort(mix.begin(), mix.end(),
                         [&](std::uint8_t a, std::uint8_t b) { return light[a] < light[b]; });
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        // The pattern is fixed to the image's top left corner and repeats every four pixels. At x
        // 5, y 2 the threshold is 11, the twelfth darkest of the mix.
        values[i] = mix[static_cast<std::size_t>(threshold[y & 3][x & 3])];
    }
    return values;
}

}  // namespace

FourColours four_colours(ScreenColours colours) {
    FourColours four;
    // The mask keeps the index within 0..15, so a background of 17 counts as 1.
    four[0] = rgb_of(adapter_colours[static_cast<std::size_t>(colours.background & 15)]);
    for (int value = 1; value < 4; ++value) {
        // Palette 0 takes adapter colours 2, 4 and 6; any other number takes 3, 5 and 7.
        const int adapter = colours.palette == 0 ? 2 * value : 2 * value + 1;
        four[static_cast<std::size_t>(value)] =
            rgb_of(adapter_colours[static_cast<std::size_t>(adapter)]);
    }
    return four;
}

std::vector<std::uint8_t> map_colours(std::span<const Rgb> image, int width,
                                      const FourColours& colours, Dither dither) {
    // order and diffuse divide by the width, so this check has to come before them.
    if (image.empty() || width <= 0) return {};
    switch (dither) {
        case Dither::none: return nearest_each(image, colours);
        case Dither::ordered: return order(image, width, colours);
        case Dither::diffusion: return diffuse(image, width, colours);
    }
    return {};
}

// The pixel's channels are already multiplied by its alpha, so only the background is scaled here.
// Red 50 at alpha 0.25 over a background red of 100 gives 50 + 0.75 * 100 = 125.
std::vector<Rgb> over_background(const ScreenImage& image, const Rgb& background) {
    std::vector<Rgb> result(image.size());
    for (std::size_t i = 0; i < image.size(); ++i) {
        const CoveredColour& pixel = image[i];
        const float uncovered = 1 - pixel.alpha;
        result[i] = {pixel.red + uncovered * background.red,
                     pixel.green + uncovered * background.green,
                     pixel.blue + uncovered * background.blue};
    }
    return result;
}

// One pass over the image adds up the distances for all 32 pairs, whatever was given; the given
// palette or background only limits the choice at the end.
ScreenColours best_colours(const ScreenImage& image, std::optional<int> palette,
                           std::optional<int> background) {
    constexpr int backgrounds = 16;
    std::array<FourColours, 2> palettes = {four_colours({0, 0}), four_colours({1, 0})};
    std::array<Rgb, backgrounds> background_rgb{};
    for (int b = 0; b < backgrounds; ++b)
        background_rgb[static_cast<std::size_t>(b)] =
            rgb_of(adapter_colours[static_cast<std::size_t>(b)]);
    // Total distance for each palette and background.
    std::array<std::array<double, backgrounds>, 2> total{};
    // Entry 0 is left out because the background varies separately; the two palettes above were
    // built with background 0 merely to fill it.
    const auto palette_distance = [&](const Rgb& colour, int p) {
        const FourColours& four = palettes[static_cast<std::size_t>(p)];
        return std::min({colour_distance(colour, four[1]), colour_distance(colour, four[2]),
                         colour_distance(colour, four[3])});
    };
    for (const CoveredColour& pixel : image) {
        // Wholly uncovered, the pixel is the background whichever it is.
        if (pixel.alpha < 1.0f / 512) continue;
        // So nearly opaque that the background would add less than half a level to a channel. The
        // colour is then the same over every background, and the palette distances are taken once
        // instead of sixteen times.
        if (pixel.alpha > 1 - 1.0f / 512) {
            const Rgb colour = {pixel.red, pixel.green, pixel.blue};
            const float to_palette[2] = {palette_distance(colour, 0), palette_distance(colour, 1)};
            for (int b = 0; b < backgrounds; ++b) {
                const float to_background =
                    colour_distance(colour, background_rgb[static_cast<std::size_t>(b)]);
                for (int p = 0; p < 2; ++p)
                    total[static_cast<std::size_t>(p)][static_cast<std::size_t>(b)] +=
                        std::min(to_palette[p], to_background);
            }
            continue;
        }
        // A partly covered pixel changes colour with the background beneath it, so it is blended
        // and measured anew for each of the sixteen.
        for (int b = 0; b < backgrounds; ++b) {
            const Rgb& under = background_rgb[static_cast<std::size_t>(b)];
            const float uncovered = 1 - pixel.alpha;
            const Rgb colour = {pixel.red + uncovered * under.red,
                                pixel.green + uncovered * under.green,
                                pixel.blue + uncovered * under.blue};
            const float to_background = colour_distance(colour, under);
            for (int p = 0; p < 2; ++p)
                total[static_cast<std::size_t>(p)][static_cast<std::size_t>(b)] +=
                    std::min(palette_distance(colour, p), to_background);
        }
    }
    // This stands as the result if no pair passes the filters below, as with a given background
    // outside 0..15.
    ScreenColours best{palette.value_or(0), background.value_or(0)};
    double best_total = std::numeric_limits<double>::infinity();
    for (int p = 0; p < 2; ++p) {
        if (palette && *palette != p) continue;
        for (int b = 0; b < backgrounds; ++b) {
            if (background && *background != b) continue;
            const double sum = total[static_cast<std::size_t>(p)][static_cast<std::size_t>(b)];
            // The strict comparison keeps the earlier pair on a tie. An empty or wholly
            // transparent image leaves every total at 0, so the first allowed pair wins.
            if (sum < best_total) {
                best = {p, b};
                best_total = sum;
            }
        }
    }
    return best;
}

}  // namespace zadiriz
