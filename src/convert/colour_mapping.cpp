// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/colour_mapping.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <thread>

#include "platform/screen_state.h"

namespace zadiriz {

namespace {

// --- Colour spaces ----------------------------------------------------------

float exact_linear(float srgb) {
    const float v = srgb / 255.0f;
    return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
}

float exact_srgb(float linear) {
    const float v = std::clamp(linear, 0.0f, 1.0f);
    return 255.0f * (v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f);
}

// Tables instead of powers, for a score of full images for each pair: a
// 4096-step table keeps the sRGB value within a tenth of a step.
constexpr int table_steps = 4096;

struct Tables {
    std::array<float, 256> linear{};
    std::array<float, table_steps + 1> srgb{};
    // The CIE lightness function over 0..1.25 (white's X and Z lie above 1).
    std::array<float, table_steps + 1> lab{};
    static constexpr float lab_range = 1.25f;
    Tables() {
        for (int i = 0; i < 256; ++i) linear[static_cast<std::size_t>(i)] = exact_linear(float(i));
        for (int i = 0; i <= table_steps; ++i) {
            const float t = static_cast<float>(i) / table_steps;
            srgb[static_cast<std::size_t>(i)] = exact_srgb(t);
            const float u = t * lab_range;
            lab[static_cast<std::size_t>(i)] =
                u > 0.008856f ? std::cbrt(u) : 7.787f * u + 16.0f / 116.0f;
        }
    }
};

const Tables& tables() {
    static const Tables built;
    return built;
}

std::size_t step_of(float value, float range = 1.0f) {
    return static_cast<std::size_t>(
        std::clamp(value / range * table_steps + 0.5f, 0.0f, static_cast<float>(table_steps)));
}

Rgb encoded(const Rgb& linear, const Tables& t) {
    return {t.srgb[step_of(linear.red)], t.srgb[step_of(linear.green)],
            t.srgb[step_of(linear.blue)]};
}

struct Lab {
    float l = 0, a = 0, b = 0;
};

Lab lab_of(const Rgb& c, const Tables& t) {
    const float x = (0.4124f * c.red + 0.3576f * c.green + 0.1805f * c.blue) / 0.95047f;
    const float y = 0.2126f * c.red + 0.7152f * c.green + 0.0722f * c.blue;
    const float z = (0.0193f * c.red + 0.1192f * c.green + 0.9505f * c.blue) / 1.08883f;
    const float fx = t.lab[step_of(x, Tables::lab_range)];
    const float fy = t.lab[step_of(y, Tables::lab_range)];
    const float fz = t.lab[step_of(z, Tables::lab_range)];
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

float difference(const Lab& p, const Lab& q) {
    const float l = p.l - q.l, a = p.a - q.a, b = p.b - q.b;
    return std::sqrt(l * l + a * a + b * b);
}

// How unlike two sRGB colours look: a squared distance weighted as the eye
// weighs red, green and blue (heavier green, red heavier among reds).
[[gnu::always_inline]] inline float srgb_distance(const Rgb& a, const Rgb& b) {
    const float mean_red = (a.red + b.red) / 2;
    const float red = a.red - b.red;
    const float green = a.green - b.green;
    const float blue = a.blue - b.blue;
    return (2 + mean_red / 256) * red * red + 4 * green * green +
           (2 + (255 - mean_red) / 256) * blue * blue;
}

// Chooses among the four colours as the eye would, for colours in light.
struct Chooser {
    const float* srgb = tables().srgb.data();
    Rgb seen[4];
    explicit Chooser(const FourColours& colours) {
        for (std::size_t v = 0; v < 4; ++v) seen[v] = encoded(colours[v], tables());
    }
    // Every pixel takes this a score of times: plain arithmetic on plain
    // arrays.
    int nearest(const Rgb& colour) const {
        const Rgb looks = {srgb[step_of(colour.red)], srgb[step_of(colour.green)],
                           srgb[step_of(colour.blue)]};
        const float d0 = srgb_distance(looks, seen[0]), d1 = srgb_distance(looks, seen[1]);
        const float d2 = srgb_distance(looks, seen[2]), d3 = srgb_distance(looks, seen[3]);
        const int low = d1 < d0 ? 1 : 0, high = d3 < d2 ? 3 : 2;
        const float low_distance = d1 < d0 ? d1 : d0, high_distance = d3 < d2 ? d3 : d2;
        return high_distance < low_distance ? high : low;
    }
};

Rgb clamped(const Rgb& colour) {
    return {std::clamp(colour.red, 0.0f, 1.0f), std::clamp(colour.green, 0.0f, 1.0f),
            std::clamp(colour.blue, 0.0f, 1.0f)};
}

// What an error may carry a colour to: beyond the range, so that a dark
// tone's few light pixels are paid back in full, but not so far that a
// colour none of the four comes near smears across the picture.
Rgb carried(const Rgb& colour) {
    return {std::clamp(colour.red, -0.5f, 1.5f), std::clamp(colour.green, -0.5f, 1.5f),
            std::clamp(colour.blue, -0.5f, 1.5f)};
}

float luminance(const Rgb& colour) {
    return 0.2126f * colour.red + 0.7152f * colour.green + 0.0722f * colour.blue;
}

// --- Dithering ----------------------------------------------------------------

std::vector<std::uint8_t> nearest_each(std::span<const Rgb> image, const FourColours& colours) {
    const Chooser chooser(colours);
    std::vector<std::uint8_t> values(image.size());
    for (std::size_t i = 0; i < image.size(); ++i)
        values[i] = static_cast<std::uint8_t>(chooser.nearest(image[i]));
    return values;
}

// Floyd and Steinberg's weights, the rows taken left to right and right to
// left in turn so that the error does not drift one way.
std::vector<std::uint8_t> diffuse(std::span<const Rgb> image, int width,
                                  const FourColours& colours) {
    const Chooser chooser(colours);
    const int height = static_cast<int>(image.size()) / width;
    std::vector<std::uint8_t> values(image.size());
    std::vector<Rgb> rows(2 * (static_cast<std::size_t>(width) + 2));
    Rgb* this_row = rows.data();
    Rgb* next_row = this_row + width + 2;
    const Rgb* const source_pixels = image.data();
    std::uint8_t* const out = values.data();
    for (int y = 0; y < height; ++y) {
        std::swap(this_row, next_row);
        std::fill(next_row, next_row + width + 2, Rgb{});
        const bool leftwards = (y & 1) != 0;
        const int step = leftwards ? -1 : 1;
        for (int i = 0; i < width; ++i) {
            const int x = leftwards ? width - 1 - i : i;
            // Error rows carry one spare entry at each end.
            const int at = x + 1;
            const Rgb& source = source_pixels[y * width + x];
            const Rgb wanted =
                carried({source.red + this_row[at].red, source.green + this_row[at].green,
                         source.blue + this_row[at].blue});
            const int value = chooser.nearest(wanted);
            out[y * width + x] = static_cast<std::uint8_t>(value);
            const Rgb& shown = colours[static_cast<std::size_t>(value)];
            const Rgb error = {wanted.red - shown.red, wanted.green - shown.green,
                               wanted.blue - shown.blue};
            const auto spread = [&](Rgb& to, float weight) {
                to.red += error.red * weight;
                to.green += error.green * weight;
                to.blue += error.blue * weight;
            };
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
    static constexpr int threshold[4][4] = {
        {0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    const Chooser chooser(colours);
    // The values from dark to light.
    std::array<std::uint8_t, 4> by_light = {0, 1, 2, 3};
    std::stable_sort(by_light.begin(), by_light.end(), [&](std::uint8_t a, std::uint8_t b) {
        return luminance(colours[a]) < luminance(colours[b]);
    });
    // How many of the sixteen each value takes for `source`.
    const auto mix = [&](const Rgb& source, std::array<int, 4>& count) {
        count = {};
        Rgb error{};
        for (int n = 0; n < 16; ++n) {
            const int value = chooser.nearest(clamped(
                {source.red + error.red, source.green + error.green, source.blue + error.blue}));
            ++count[static_cast<std::size_t>(value)];
            const Rgb& shown = colours[static_cast<std::size_t>(value)];
            error.red += source.red - shown.red;
            error.green += source.green - shown.green;
            error.blue += source.blue - shown.blue;
        }
    };
    std::vector<std::uint8_t> values(image.size());
    // A run of one colour (an enlarged image, a flat area) takes its mix once.
    std::array<int, 4> count{};
    Rgb mixed{-1, -1, -1};
    for (std::size_t i = 0; i < image.size(); ++i) {
        const Rgb& source = image[i];
        if (source.red != mixed.red || source.green != mixed.green || source.blue != mixed.blue) {
            mix(source, count);
            mixed = source;
        }
        const int x = static_cast<int>(i % static_cast<std::size_t>(width));
        const int y = static_cast<int>(i / static_cast<std::size_t>(width));
        int rank = threshold[y & 3][x & 3];
        for (const std::uint8_t value : by_light) {
            rank -= count[value];
            if (rank < 0) {
                values[i] = value;
                break;
            }
        }
    }
    return values;
}

// --- Choosing the colours -------------------------------------------------------

// Where the image lies on the screen, and the drawing area around it (all
// 200 rows when the image reaches into the last eight).
struct Extent {
    int left = 0, top = 0, right = 0, bottom = 0;
    int area_rows = 192;
    explicit Extent(const ScreenPlacement& placement)
        : left(std::clamp(placement.left, 0, screen_width)),
          top(std::clamp(placement.top, 0, screen_height)),
          right(std::clamp(placement.left + placement.width, left, screen_width)),
          bottom(std::clamp(placement.top + placement.height, top, screen_height)),
          area_rows(bottom > 192 ? screen_height : 192) {}
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// Content shown within this difference of the background is charged as
// lost against it, in proportion to how near it is.
constexpr float visible_difference = 60.0f;
// Bars around an image are meant to be seen as nothing, black, once they
// are most of the drawing area (a long thin image): a screen of another
// colour with a line across it shows a colour the image does not have. A
// photograph's letterbox is left to the image's own colours.
constexpr double bars_counted_from = 0.5;
constexpr double lost_content_weight = 4.0;

// What the score of every pair shares: the image cut to its extent, the
// blurred target where it does not depend on the background, and how much
// content that looks like the background costs: the more of the drawing
// area is empty, the more the content's shapes rest on standing out.
struct Scoring {
    const Tables& t = tables();
    Extent extent;
    // The image within its extent, `width` by `height`.
    std::vector<CoveredColour> cut;
    int width = 0;
    int height = 0;
    bool all_opaque = true;
    std::vector<Lab> opaque_target;
    double content = 0;
    // The spread of the blur the eye is taken to see through, in pixels.
    static constexpr float blur_sigma = 1.0f;
    static constexpr int blur_reach = 3;
    std::array<Lab, 16> backgrounds{};
    double lost_weight = 0;
    // What the bars cost in each background.
    std::array<double, 16> bar_cost{};

    Scoring(const ScreenImage& image, const ScreenPlacement& placement)
        : extent(placement), width(extent.width()), height(extent.height()) {
        if (extent.empty()) return;
        cut.reserve(static_cast<std::size_t>(extent.width() * extent.height()));
        double transparent = 0;
        for (std::size_t b = 0; b < 16; ++b)
            backgrounds[b] = lab_of(linear_rgb(adapter_colours[b]), t);
        for (int y = extent.top; y < extent.bottom; ++y)
            for (int x = extent.left; x < extent.right; ++x) {
                const CoveredColour& pixel = image[static_cast<std::size_t>(y * screen_width + x)];
                cut.push_back(pixel);
                if (pixel.alpha < 1) all_opaque = false;
                content += pixel.alpha;
                transparent += 1 - pixel.alpha;
            }
        const double area = double(screen_width) * extent.area_rows;
        const double bars = area - double(extent.width()) * extent.height();
        const double bar_share =
            std::max(0.0, bars / area - bars_counted_from) / (1 - bars_counted_from);
        lost_weight = lost_content_weight * transparent / area;
        for (std::size_t b = 0; b < 16; ++b)
            bar_cost[b] = bar_share * bars * difference(backgrounds[b], backgrounds[0]);
        if (all_opaque) opaque_target = blurred_lab(over_background(cut, Rgb{}));
    }

    // The image as the eye sees it from a little way off, where a dither's
    // patterns blend: blurred in light by a Gaussian of one screen pixel,
    // each pixel then in CIELAB. Anything
    // smaller leaves a diffused pattern's grain in the score and favours
    // pairs whose colours lie close together over those that mix better.
    std::vector<Lab> blurred_lab(std::span<const Rgb> image) const {
        std::array<float, 2 * blur_reach + 1> kernel{};
        float total = 0;
        for (int i = -blur_reach; i <= blur_reach; ++i) {
            const float weight = std::exp(-float(i * i) / (2 * blur_sigma * blur_sigma));
            kernel[static_cast<std::size_t>(i + blur_reach)] = weight;
            total += weight;
        }
        for (float& weight : kernel) weight /= total;
        // Beyond its edges the image goes on as its edge pixels. Each
        // pass runs along the rows, in the order memory holds them, and
        // every pixel's sum takes its terms in the same order.
        const auto add = [](Rgb& sum, const Rgb& pixel, float weight) {
            sum.red += weight * pixel.red;
            sum.green += weight * pixel.green;
            sum.blue += weight * pixel.blue;
        };
        std::vector<Rgb> across(image.size()), blurred(image.size());
        for (int y = 0; y < height; ++y) {
            const Rgb* in = image.data() + y * width;
            Rgb* out = across.data() + y * width;
            for (int x = 0; x < width; ++x) {
                Rgb sum{};
                if (x >= blur_reach && x + blur_reach < width) {
                    for (int k = -blur_reach; k <= blur_reach; ++k)
                        add(sum, in[x + k], kernel[static_cast<std::size_t>(k + blur_reach)]);
                } else {
                    for (int k = -blur_reach; k <= blur_reach; ++k)
                        add(sum, in[std::clamp(x + k, 0, width - 1)],
                            kernel[static_cast<std::size_t>(k + blur_reach)]);
                }
                out[x] = sum;
            }
        }
        for (int y = 0; y < height; ++y) {
            Rgb* out = blurred.data() + y * width;
            for (int k = -blur_reach; k <= blur_reach; ++k) {
                const Rgb* in = across.data() + std::clamp(y + k, 0, height - 1) * width;
                const float weight = kernel[static_cast<std::size_t>(k + blur_reach)];
                for (int x = 0; x < width; ++x) add(out[x], in[x], weight);
            }
        }
        std::vector<Lab> lab(blurred.size());
        for (std::size_t i = 0; i < blurred.size(); ++i) lab[i] = lab_of(blurred[i], t);
        return lab;
    }

    // The values for the extent and their cost in `colours`.
    std::pair<std::vector<std::uint8_t>, double> map(ScreenColours colours, Dither dither,
                                                     bool score) const {
        const FourColours four = four_colours(colours);
        const std::vector<Rgb> composed = over_background(cut, four[0]);
        std::vector<std::uint8_t> values = map_colours(composed, width, four, dither);
        if (!score) return {std::move(values), 0.0};
        return {values, cost(colours, values, composed)};
    }

    double cost(ScreenColours colours, std::span<const std::uint8_t> values,
                const std::vector<Rgb>& composed) const {
        const FourColours four = four_colours(colours);
        std::vector<Rgb> shown(values.size());
        for (std::size_t i = 0; i < values.size(); ++i) shown[i] = four[values[i] & 3];
        const std::vector<Lab> seen = blurred_lab(shown);
        const std::vector<Lab> target = all_opaque ? std::vector<Lab>{} : blurred_lab(composed);
        const std::vector<Lab>& wanted = all_opaque ? opaque_target : target;
        const Lab& background = backgrounds[static_cast<std::size_t>(colours.background & 15)];
        double sum = 0, lost = 0;
        for (std::size_t i = 0; i < seen.size(); ++i) {
            sum += difference(seen[i], wanted[i]);
            const float alpha = cut[i].alpha;
            if (alpha > 1.0f / 255)
                lost +=
                    alpha * std::max(0.0f, visible_difference - difference(seen[i], background));
        }
        const double per_content = std::max(content, 1.0);
        return (sum + lost_weight * lost +
                bar_cost[static_cast<std::size_t>(colours.background & 15)]) /
               per_content;
    }
};

}  // namespace

float linear_of_channel(int srgb) { return tables().linear[static_cast<std::size_t>(srgb & 255)]; }
float srgb_of_channel(float linear) { return exact_srgb(linear); }

Rgb linear_rgb(std::uint32_t colour) {
    const auto& linear = tables().linear;
    return {linear[(colour >> 16) & 0xFF], linear[(colour >> 8) & 0xFF], linear[colour & 0xFF]};
}

std::uint32_t srgb_colour(const Rgb& colour) {
    const auto channel = [](float linear) {
        return static_cast<std::uint32_t>(std::lround(exact_srgb(linear)));
    };
    return channel(colour.red) << 16 | channel(colour.green) << 8 | channel(colour.blue);
}

std::array<std::uint32_t, 4> shown_colours(ScreenColours colours) {
    ScreenState screen;
    screen.palette = colours.palette;
    screen.background_colour = colours.background;
    std::array<std::uint32_t, 4> shown{};
    for (int value = 0; value < 4; ++value)
        shown[static_cast<std::size_t>(value)] =
            adapter_colours[static_cast<std::size_t>(shown_colour(screen, value))];
    return shown;
}

FourColours four_colours(ScreenColours colours) {
    FourColours four;
    four[0] = linear_rgb(adapter_colours[static_cast<std::size_t>(colours.background & 15)]);
    for (int value = 1; value < 4; ++value) {
        const int adapter = colours.palette == 0 ? 2 * value : 2 * value + 1;
        four[static_cast<std::size_t>(value)] =
            linear_rgb(adapter_colours[static_cast<std::size_t>(adapter)]);
    }
    return four;
}

int nearest_colour(const Rgb& colour, const FourColours& colours) {
    return Chooser(colours).nearest(colour);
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

MappedScreen map_to_screen(const ScreenImage& image, const ScreenPlacement& placement,
                           Dither dither, std::optional<int> palette,
                           std::optional<int> background) {
    const Scoring scoring(image, placement);
    std::vector<ScreenColours> candidates;
    for (int p = 0; p < 2; ++p)
        for (int b = 0; b < 16; ++b)
            if ((!palette || *palette == p) && (!background || *background == b))
                candidates.push_back({p, b});
    MappedScreen mapped;
    mapped.colours = candidates.front();
    mapped.values.assign(static_cast<std::size_t>(screen_width * screen_height), 0);
    if (scoring.extent.empty()) return mapped;

    // Each pair is dithered and scored in full, on its own, so they share
    // the work of the processors there are. A first round at a smaller
    // size would be quicker but can pass over the best pair, whose dither
    // at another size mixes otherwise.
    const bool score = candidates.size() > 1;
    std::vector<std::pair<std::vector<std::uint8_t>, double>> results(candidates.size());
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < candidates.size(); i = next++)
                results[i] = scoring.map(candidates[i], dither, score);
        } catch (const std::exception&) {
            failed = true;
        }
    };
    const unsigned helpers = candidates.size() > 1
                                 ? std::min({std::max(std::thread::hardware_concurrency(), 1u), 16u,
                                             static_cast<unsigned>(candidates.size())}) -
                                       1
                                 : 0;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::exception&) {
            break;  // the work is done with fewer threads
        }
    }
    work();
    for (std::thread& thread : threads) thread.join();
    if (failed) throw std::bad_alloc();

    std::size_t best = 0;
    for (std::size_t i = 1; i < candidates.size(); ++i)
        if (results[i].second < results[best].second) best = i;
    mapped.colours = candidates[best];
    const Extent& extent = scoring.extent;
    const std::vector<std::uint8_t>& values = results[best].first;
    for (int y = 0; y < extent.height(); ++y)
        std::copy_n(values.begin() + y * extent.width(), extent.width(),
                    mapped.values.begin() + (y + extent.top) * screen_width + extent.left);
    return mapped;
}

double mapping_cost(const ScreenImage& image, const ScreenPlacement& placement,
                    ScreenColours colours, std::span<const std::uint8_t> values) {
    const Scoring scoring(image, placement);
    if (scoring.extent.empty()) return 0;
    const Extent& extent = scoring.extent;
    std::vector<std::uint8_t> cut;
    for (int y = extent.top; y < extent.bottom; ++y)
        for (int x = extent.left; x < extent.right; ++x)
            cut.push_back(values[static_cast<std::size_t>(y * screen_width + x)]);
    return scoring.cost(colours, cut, over_background(scoring.cut, four_colours(colours)[0]));
}

}  // namespace zadiriz
