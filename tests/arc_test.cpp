// SPDX-License-Identifier: GPL-2.0-or-later
// Arcs and ellipses, checked by what any good drawing of them must satisfy:
// their extent, their symmetry, no gaps, and the part of the curve an arc
// covers, over many radii and aspects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <set>
#include <sstream>
#include <utility>
#include <vector>

#include "platform/video_memory.h"

namespace zadiriz {
namespace {

constexpr double pi = std::numbers::pi;
constexpr int cx = 160, cy = 100;

using Pixel = std::pair<int, int>;
using PixelSet = std::set<Pixel>;

PixelSet drawn(const VideoMemory& video) {
    PixelSet pixels;
    for (int y = 0; y < screen_height; ++y)
        for (int x = 0; x < screen_width; x += 4)
            if (video[video_offset(x, y)] != 0)
                for (int i = 0; i < 4; ++i)
                    if (read_pixel(video, x + i, y) != 0) pixels.insert({x + i, y});
    return pixels;
}

PixelSet arc(int radius, double start, double end, double aspect, int x = cx, int y = cy) {
    VideoMemory video{};
    EXPECT_TRUE(draw_arc(video, x, y, radius, 1, start, end, aspect));
    return drawn(video);
}

// The half-axes the figure must have.
struct Axes {
    int across, down;
};
Axes axes(int radius, double aspect) {
    if (aspect < 1) return {radius, static_cast<int>(std::lround(radius * aspect))};
    if (aspect > 1) return {static_cast<int>(std::lround(radius / aspect)), radius};
    return {radius, radius};
}

int neighbours(const PixelSet& pixels, Pixel p) {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if ((dx || dy) && pixels.count({p.first + dx, p.second + dy})) ++count;
    return count;
}

bool connected(const PixelSet& pixels) {
    if (pixels.empty()) return true;
    PixelSet reached{*pixels.begin()};
    std::vector<Pixel> open{*pixels.begin()};
    while (!open.empty()) {
        const Pixel p = open.back();
        open.pop_back();
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const Pixel q{p.first + dx, p.second + dy};
                if (pixels.count(q) && reached.insert(q).second) open.push_back(q);
            }
    }
    return reached.size() == pixels.size();
}

// True when the ideal ellipse passes through the square of half-width 0.75
// around the pixel: its implicit function changes sign over the square.
bool near_curve(Pixel p, Axes ax) {
    const double u = p.first - cx, v = cy - p.second;
    bool inside = false, outside = false;
    for (double dv : {-0.75, 0.0, 0.75})
        for (double du : {-0.75, 0.0, 0.75}) {
            const double s = (u + du) / ax.across, t = (v + dv) / ax.down;
            (s * s + t * t <= 1 ? inside : outside) = true;
        }
    return inside && outside;
}

std::string describe(int radius, double aspect) {
    std::ostringstream text;
    text << "radius " << radius << ", aspect " << aspect;
    return text.str();
}

struct Figure {
    int radius;
    double aspect;
};

// Every radius that fits on the screen at the centre, with aspects from the
// smallest to the largest the circle tool accepts and some in between.
std::vector<Figure> many_figures() {
    const double aspects[] = {0.0011, 0.004, 0.02, 0.1, 0.25, 1.0 / 3, 0.5, 0.7, 5.0 / 6, 0.99,
                              1,      1.01,  1.2,  1.5, 2,    3.3,     4,   10,  50,      181};
    std::vector<Figure> figures;
    for (int radius = 0; radius <= 159; ++radius)
        for (double aspect : aspects) {
            const Axes ax = axes(radius, aspect);
            if (ax.across <= 159 && ax.down <= 99) figures.push_back({radius, aspect});
        }
    std::mt19937 random(7);
    std::uniform_real_distribution<double> log_aspect(std::log(0.0011), std::log(181.0));
    std::uniform_int_distribution<int> any_radius(1, 99);
    for (int i = 0; i < 300; ++i)
        figures.push_back({any_radius(random), std::exp(log_aspect(random))});
    return figures;
}

TEST(FullTurn, IsClosedGapFreeSymmetricAndExactlyAsLargeAsAsked) {
    for (const Figure& f : many_figures()) {
        SCOPED_TRACE(describe(f.radius, f.aspect));
        const Axes ax = axes(f.radius, f.aspect);
        const PixelSet full = arc(f.radius, 0, 2 * pi, f.aspect);
        ASSERT_FALSE(full.empty());
        int left = 999, right = -1, top = 999, bottom = -1;
        for (const auto& [x, y] : full) {
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
            EXPECT_TRUE(full.count({2 * cx - x, y})) << "mirror across of " << x << "," << y;
            EXPECT_TRUE(full.count({x, 2 * cy - y})) << "mirror down of " << x << "," << y;
        }
        EXPECT_EQ(left, cx - ax.across);
        EXPECT_EQ(right, cx + ax.across);
        EXPECT_EQ(top, cy - ax.down);
        EXPECT_EQ(bottom, cy + ax.down);
        EXPECT_TRUE(connected(full));
        if (ax.across == 0 || ax.down == 0) {
            // A stroke: every pixel of the line through the centre, no more.
            EXPECT_EQ(full.size(), static_cast<std::size_t>(2 * (ax.across + ax.down) + 1));
            continue;
        }
        for (const Pixel& p : full) {
            // Near the ends of a thin figure its two halves round onto one row
            // or column; only the very ends may then stick out.
            const bool axis_end = (p.second == cy && std::abs(p.first - cx) == ax.across) ||
                                  (p.first == cx && std::abs(p.second - cy) == ax.down);
            if (!axis_end) {
                EXPECT_GE(neighbours(full, p), 2) << "loose end at " << p.first << "," << p.second;
            }
            EXPECT_TRUE(near_curve(p, ax)) << "stray pixel at " << p.first << "," << p.second;
            // One pixel thin: no pixel is a corner whose two neighbours touch.
            std::vector<Pixel> next_to;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if ((dx || dy) && full.count({p.first + dx, p.second + dy}))
                        next_to.push_back({p.first + dx, p.second + dy});
            if (next_to.size() == 2) {
                EXPECT_FALSE(std::abs(next_to[0].first - next_to[1].first) <= 1 &&
                             std::abs(next_to[0].second - next_to[1].second) <= 1)
                    << "needless corner at " << p.first << "," << p.second;
            }
        }
        // Closed: paint poured in at the centre stays inside the figure.
        VideoMemory video{};
        ASSERT_TRUE(draw_arc(video, cx, cy, f.radius, 1, 0, 2 * pi, f.aspect));
        flood_fill(video, cx, cy, 2, 1);
        EXPECT_EQ(read_pixel(video, 0, 0), 0) << "the figure leaks";
        // The tools' a-little-short-of-a-turn is closed too.
        EXPECT_EQ(arc(f.radius, 0, 6.28, f.aspect), full);
    }
}

// Any two angles: the arc from one to the other and the arc back make up the
// whole figure, meeting only at their ends; each is gap-free, and lies on the
// part of the ideal curve between its angles.
TEST(Arcs, RunCounterClockwiseBetweenAnyTwoAngles) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> angle(0, 2 * pi);
    const Figure figures[] = {{1, 1},     {5, 1},    {40, 1},    {90, 5.0 / 6},
                              {150, 0.3}, {99, 1.7}, {60, 0.05}, {99, 12}};
    for (const Figure& f : figures) {
        const Axes ax = axes(f.radius, f.aspect);
        const PixelSet full = arc(f.radius, 0, 2 * pi, f.aspect);
        for (int i = 0; i < 25; ++i) {
            const double s = angle(random), e = angle(random);
            SCOPED_TRACE(describe(f.radius, f.aspect) + " from " + std::to_string(s) + " to " +
                         std::to_string(e));
            const PixelSet there = arc(f.radius, s, e, f.aspect);
            const PixelSet back = arc(f.radius, e, s, f.aspect);
            PixelSet both = there;
            both.insert(back.begin(), back.end());
            EXPECT_EQ(both, full);
            std::size_t shared = 0;
            for (const Pixel& p : there) shared += back.count(p);
            EXPECT_LE(shared, 2u);
            EXPECT_TRUE(connected(there));
            // Each pixel lies near a point of the ideal arc.
            double sweep = e - s;
            if (sweep < 0) sweep += 2 * pi;
            const int samples = 8 * (ax.across + ax.down) + 16;
            for (const auto& [x, y] : there) {
                double nearest = 1e9;
                for (int k = 0; k <= samples; ++k) {
                    const double t = s + sweep * k / samples;
                    const double du = x - cx - ax.across * std::cos(t);
                    const double dv = cy - y - ax.down * std::sin(t);
                    nearest = std::min(nearest, du * du + dv * dv);
                }
                EXPECT_LE(nearest, 1.5 * 1.5) << "pixel " << x << "," << y << " is off the arc";
            }
        }
    }
}

TEST(Arcs, QuarterTurnsLieInTheirQuarters) {
    struct Case {
        double start, end;
        bool upper_right, upper_left, lower_left, lower_right;
    };
    const Case cases[] = {
        {0, pi / 2, true, false, false, false},
        {pi / 2, pi, false, true, false, false},
        {pi, 3 * pi / 2, false, false, true, false},
        {3 * pi / 2, 2 * pi, false, false, false, true},
        {pi / 2, 0, false, true, true, true},
        {7 * pi / 4, pi / 4, true, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " to " + std::to_string(c.end));
        bool seen[4] = {};
        for (const auto& [x, y] : arc(50, c.start, c.end, 1)) {
            if (x == cx || y == cy) continue;
            seen[x > cx ? (y < cy ? 0 : 3) : (y < cy ? 1 : 2)] = true;
        }
        EXPECT_EQ(seen[0], c.upper_right);
        EXPECT_EQ(seen[1], c.upper_left);
        EXPECT_EQ(seen[2], c.lower_left);
        EXPECT_EQ(seen[3], c.lower_right);
    }
}

// A negative angle adds a straight line from the centre to that end of the
// arc and changes nothing else.
TEST(Arcs, NegativeAnglesAddALineFromTheCentreToTheirEnd) {
    struct Case {
        double start, end;
    };
    const Case cases[] = {{-1, 2}, {1, -2}, {-0.5, -4}, {-0.0, pi}, {-2 * pi, 3}};
    for (const Figure& f : {Figure{40, 1}, Figure{90, 0.4}, Figure{80, 3}}) {
        const Axes ax = axes(f.radius, f.aspect);
        for (const Case& c : cases) {
            SCOPED_TRACE(describe(f.radius, f.aspect) + " from " + std::to_string(c.start) +
                         " to " + std::to_string(c.end));
            const PixelSet plain = arc(f.radius, std::abs(c.start), std::abs(c.end), f.aspect);
            const PixelSet with_lines = arc(f.radius, c.start, c.end, f.aspect);
            EXPECT_TRUE(
                std::includes(with_lines.begin(), with_lines.end(), plain.begin(), plain.end()));
            EXPECT_TRUE(with_lines.count({cx, cy}));
            EXPECT_TRUE(connected(with_lines));
            // Every added pixel lies on the straight way to one of the negative ends.
            std::vector<double> ends;
            if (std::signbit(c.start)) ends.push_back(std::abs(c.start));
            if (std::signbit(c.end)) ends.push_back(std::abs(c.end));
            for (const auto& [x, y] : with_lines) {
                if (plain.count({x, y})) continue;
                bool on_a_line = false;
                for (double t : ends) {
                    const double ex = ax.across * std::cos(t), ey = ax.down * std::sin(t);
                    const double px = x - cx, py = cy - y;
                    const double length = std::hypot(ex, ey);
                    const double off = std::abs(px * ey - py * ex) / length;
                    const double along = (px * ex + py * ey) / length;
                    if (off <= 1.5 && along >= -1 && along <= length + 1) on_a_line = true;
                }
                EXPECT_TRUE(on_a_line) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(Arcs, RadiusZeroIsTheCentrePixelAlone) {
    for (double aspect : {0.0011, 5.0 / 6, 1.0, 181.0})
        for (const auto& [s, e] : {std::pair{0.0, 6.28}, {1.0, 2.0}, {-1.0, -3.0}})
            EXPECT_EQ(arc(0, s, e, aspect), (PixelSet{{cx, cy}})) << aspect << " " << s;
}

// Near an edge the figure is the same as in the open, less what is off the
// screen: nothing wraps round, and a line to the centre is not bent onto the
// edge.
TEST(Arcs, PointsOffTheScreenAreSkipped) {
    struct Case {
        int x, y, radius;
        double start, end, aspect;
    };
    const Case cases[] = {{10, 10, 50, 0, 2 * pi, 1},  {310, 195, 120, 0, 2 * pi, 0.5},
                          {3, 100, 60, -pi, 6, 1},     {160, 2, 90, -4.5, -1.2, 2},
                          {-30, 50, 40, 0, 2 * pi, 1}, {160, 300, 60, 0, 2 * pi, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        PixelSet expected;
        for (const auto& [x, y] : arc(c.radius, c.start, c.end, c.aspect))
            if (on_screen(x - cx + c.x, y - cy + c.y))
                expected.insert({x - cx + c.x, y - cy + c.y});
        EXPECT_EQ(arc(c.radius, c.start, c.end, c.aspect, c.x, c.y), expected);
    }
}

TEST(Arcs, AnglesBeyondATurnAndBadAspectsDrawNothing) {
    struct Case {
        double start, end, aspect;
        bool accepted;
    };
    const Case cases[] = {
        {0, 2 * pi, 1, true}, {-2 * pi, 2 * pi, 1, true},  {0, 6.3, 1, false}, {-6.3, 1, 1, false},
        {0, 1e300, 1, false}, {std::nan(""), 1, 1, false}, {0, 1, 0, false},   {0, 1, -1, false}};
    for (const Case& c : cases) {
        VideoMemory video{};
        EXPECT_EQ(draw_arc(video, cx, cy, 30, 1, c.start, c.end, c.aspect), c.accepted)
            << c.start << " " << c.end << " " << c.aspect;
        EXPECT_EQ(drawn(video).empty(), !c.accepted);
    }
}

}  // namespace
}  // namespace zadiriz
