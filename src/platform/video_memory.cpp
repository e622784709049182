#include "platform/video_memory.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zadiriz {

int read_pixel(const VideoMemory& video, int x, int y) {
    if (!on_screen(x, y)) return -1;
    return (video[video_offset(x, y)] >> pixel_shift(x)) & 3;
}

void set_pixel(VideoMemory& video, int x, int y, int colour) {
    if (!on_screen(x, y)) return;
    auto& byte = video[video_offset(x, y)];
    const int shift = pixel_shift(x);
    byte = static_cast<std::uint8_t>((byte & ~(3 << shift)) | ((colour & 3) << shift));
}

void draw_line(VideoMemory& video, int x1, int y1, int x2, int y2, int colour) {
    x1 = std::clamp(x1, 0, screen_width - 1);
    x2 = std::clamp(x2, 0, screen_width - 1);
    y1 = std::clamp(y1, 0, screen_height - 1);
    y2 = std::clamp(y2, 0, screen_height - 1);
    const int dx = std::abs(x2 - x1);
    const int dy = -std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1;
    const int sy = y1 < y2 ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        set_pixel(video, x1, y1, colour);
        if (x1 == x2 && y1 == y2) break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x1 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y1 += sy;
        }
    }
}

void draw_box(VideoMemory& video, int x1, int y1, int x2, int y2, int colour) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int x = left; x <= right; ++x) {
        set_pixel(video, x, top, colour);
        set_pixel(video, x, bottom, colour);
    }
    for (int y = top; y <= bottom; ++y) {
        set_pixel(video, left, y, colour);
        set_pixel(video, right, y, colour);
    }
}

void fill_box(VideoMemory& video, int x1, int y1, int x2, int y2, int colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), screen_width - 1);
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), screen_height - 1);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) set_pixel(video, x, y, colour);
}

namespace {

struct ArcPoint {
    int x, y;
};

// The point of the ellipse at an angle, screen y growing downwards.
ArcPoint ellipse_point(int cx, int cy, double rx, double ry, double angle) {
    return {cx + static_cast<int>(std::lround(rx * std::cos(angle))),
            cy - static_cast<int>(std::lround(ry * std::sin(angle)))};
}

}  // namespace

bool draw_arc(VideoMemory& video, int x, int y, int radius, int colour, double start, double end,
              double aspect) {
    constexpr double two_pi = 2 * std::numbers::pi;
    // A little slack so that typed values of 6.2832 for a full turn pass.
    constexpr double limit = two_pi + 1e-4;
    if (!(std::abs(start) <= limit) || !(std::abs(end) <= limit) || !(aspect > 0)) return false;
    const bool line_at_start = start < 0 || (start == 0 && std::signbit(start));
    const bool line_at_end = end < 0 || (end == 0 && std::signbit(end));
    start = std::abs(start);
    end = std::abs(end);
    double rx = radius, ry = radius;
    if (aspect < 1)
        ry = radius * aspect;
    else if (aspect > 1)
        rx = radius / aspect;
    if (radius <= 0) {
        set_pixel(video, x, y, colour);
        return true;
    }
    double sweep = end - start;
    if (sweep <= 0) sweep += two_pi;
    if (start == end || (start == 0 && end >= two_pi)) sweep = two_pi;
    // Enough steps that neighbouring points are never more than a pixel apart.
    const double longest = std::max(rx, ry);
    const int steps = std::max(8, static_cast<int>(std::ceil(sweep * longest * 2)));
    ArcPoint previous = ellipse_point(x, y, rx, ry, start);
    set_pixel(video, previous.x, previous.y, colour);
    for (int i = 1; i <= steps; ++i) {
        const ArcPoint point = ellipse_point(x, y, rx, ry, start + sweep * i / steps);
        if (point.x != previous.x || point.y != previous.y) {
            if (std::abs(point.x - previous.x) > 1 || std::abs(point.y - previous.y) > 1)
                draw_line(video, previous.x, previous.y, point.x, point.y, colour);
            else
                set_pixel(video, point.x, point.y, colour);
            previous = point;
        }
    }
    if (line_at_start) {
        const ArcPoint p = ellipse_point(x, y, rx, ry, start);
        draw_line(video, x, y, p.x, p.y, colour);
    }
    if (line_at_end) {
        const ArcPoint p = ellipse_point(x, y, rx, ry, end);
        draw_line(video, x, y, p.x, p.y, colour);
    }
    return true;
}

void flood_fill(VideoMemory& video, int x, int y, int paint, int border) {
    if (!on_screen(x, y) || read_pixel(video, x, y) == border) return;
    // One byte a pixel: open, wall (the border colour) or filled. Marking
    // filled pixels here rather than by their colour means a paint colour
    // already inside the region can neither stop the fill nor loop it.
    enum : std::uint8_t { open = 0, wall = 1, filled = 2 };
    std::vector<std::uint8_t> plane(screen_width * screen_height);
    for (int py = 0; py < screen_height; ++py) {
        const std::uint8_t* row = video.data() + video_offset(0, py);
        std::uint8_t* out = plane.data() + py * screen_width;
        for (int byte = 0; byte < bytes_per_row; ++byte)
            for (int i = 0; i < 4; ++i)
                out[4 * byte + i] = ((row[byte] >> (6 - 2 * i)) & 3) == border ? wall : open;
    }
    struct Seed {
        int x, y;
    };
    // Heap storage, so even a full-screen fill cannot exhaust the stack.
    std::vector<Seed> seeds;
    seeds.reserve(1024);
    seeds.push_back({x, y});
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        std::uint8_t* row = plane.data() + seed.y * screen_width;
        if (row[seed.x] != open) continue;
        int left = seed.x;
        while (left > 0 && row[left - 1] == open) --left;
        int right = seed.x;
        while (right < screen_width - 1 && row[right + 1] == open) ++right;
        std::fill(row + left, row + right + 1, filled);
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= screen_height) continue;
            const std::uint8_t* next = plane.data() + ny * screen_width;
            bool in_run = false;
            for (int px = left; px <= right; ++px) {
                const bool is_open = next[px] == open;
                if (is_open && !in_run) seeds.push_back({px, ny});
                in_run = is_open;
            }
        }
    }
    for (int py = 0; py < screen_height; ++py) {
        std::uint8_t* row = video.data() + video_offset(0, py);
        const std::uint8_t* in = plane.data() + py * screen_width;
        for (int byte = 0; byte < bytes_per_row; ++byte) {
            std::uint8_t value = row[byte];
            for (int i = 0; i < 4; ++i) {
                if (in[4 * byte + i] != filled) continue;
                const int shift = 6 - 2 * i;
                value = static_cast<std::uint8_t>((value & ~(3 << shift)) | ((paint & 3) << shift));
            }
            row[byte] = value;
        }
    }
}

BlockSize block_size(std::span<const std::uint8_t> image) {
    if (image.size() < 4) return {};
    const auto word = [&](std::size_t at) {
        return static_cast<std::int16_t>(image[at] | (image[at + 1] << 8));
    };
    const int width_bits = word(0);
    const int height = word(2);
    // Odd bit counts are rounded down to whole pixels, as the adapter does.
    return {width_bits / 2, height};
}

bool get_block(const VideoMemory& video, int x1, int y1, int x2, int y2, std::size_t capacity_bytes,
               std::vector<std::uint8_t>& image) {
    if (!on_screen(x1, y1) || !on_screen(x2, y2)) return false;
    const int left = std::min(x1, x2), top = std::min(y1, y2);
    const BlockSize size{std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1};
    if (static_cast<std::size_t>(size.image_bytes()) > capacity_bytes) return false;
    image.assign(size.image_bytes(), 0);
    const int width_bits = 2 * size.width_pixels;
    image[0] = width_bits & 0xFF;
    image[1] = (width_bits >> 8) & 0xFF;
    image[2] = size.height_rows & 0xFF;
    image[3] = (size.height_rows >> 8) & 0xFF;
    for (int row = 0; row < size.height_rows; ++row) {
        std::uint8_t* out = image.data() + 4 + row * size.row_bytes();
        for (int column = 0; column < size.width_pixels; ++column) {
            const int value = read_pixel(video, left + column, top + row);
            out[column / 4] |= static_cast<std::uint8_t>(value << pixel_shift(column));
        }
    }
    return true;
}

bool put_block(VideoMemory& video, int x, int y, std::span<const std::uint8_t> image,
               BlockAction action) {
    const BlockSize size = block_size(image);
    if (size.width_pixels <= 0 || size.height_rows <= 0) return false;
    if (static_cast<std::size_t>(size.image_bytes()) > image.size()) return false;
    if (!on_screen(x, y) || !on_screen(x + size.width_pixels - 1, y + size.height_rows - 1))
        return false;
    for (int row = 0; row < size.height_rows; ++row) {
        const std::uint8_t* in = image.data() + 4 + row * size.row_bytes();
        for (int column = 0; column < size.width_pixels; ++column) {
            const int value = (in[column / 4] >> pixel_shift(column)) & 3;
            const int old = read_pixel(video, x + column, y + row);
            int result = value;
            switch (action) {
                case BlockAction::exclusive_or: result = old ^ value; break;
                case BlockAction::inclusive_or: result = old | value; break;
                case BlockAction::logical_and: result = old & value; break;
            }
            set_pixel(video, x + column, y + row, result);
        }
    }
    return true;
}

}  // namespace zadiriz
