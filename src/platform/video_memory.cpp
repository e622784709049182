#include "platform/video_memory.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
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

namespace {

// The fill's own picture: one byte per pixel, in rows of screen_width.
enum : std::uint8_t { fill_closed = 0, fill_open = 1, fill_painted = 2 };

constexpr std::uint64_t bytes_of(std::uint8_t value) { return 0x0101010101010101ull * value; }
constexpr bool word_scans = std::endian::native == std::endian::little;

std::uint64_t load_word(const std::uint8_t* at) {
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    return word;
}

// The first index in [from, end) whose byte is not `value`, or end. The
// scans look at eight pixels at a time; they are what a fill spends its
// time on.
int first_not(const std::uint8_t* row, int from, int end, std::uint8_t value) {
    if constexpr (word_scans) {
        for (; from + 8 <= end; from += 8)
            if (const std::uint64_t diff = load_word(row + from) ^ bytes_of(value))
                return from + std::countr_zero(diff) / 8;
    }
    while (from < end && row[from] == value) ++from;
    return from;
}

// The first index in [from, end) whose byte is `value`, or end.
int first_equal(const std::uint8_t* row, int from, int end, std::uint8_t value) {
    if constexpr (word_scans) {
        for (; from + 8 <= end; from += 8) {
            const std::uint64_t diff = load_word(row + from) ^ bytes_of(value);
            // The lowest flagged byte is exactly the first zero byte.
            if (const std::uint64_t zero = (diff - bytes_of(1)) & ~diff & bytes_of(0x80))
                return from + std::countr_zero(zero) / 8;
        }
    }
    while (from < end && row[from] != value) ++from;
    return from;
}

// The last index in [0, before) whose byte is not `value`, or -1.
int last_not(const std::uint8_t* row, int before, std::uint8_t value) {
    if constexpr (word_scans) {
        for (; before >= 8; before -= 8)
            if (const std::uint64_t diff = load_word(row + before - 8) ^ bytes_of(value))
                return before - 1 - std::countl_zero(diff) / 8;
    }
    while (before > 0 && row[before - 1] == value) --before;
    return before - 1;
}

}  // namespace

void flood_fill(VideoMemory& video, int x, int y, int paint, int border) {
    if (!on_screen(x, y) || read_pixel(video, x, y) == border) return;
    // Painted pixels are marked in the fill's own picture rather than by
    // their colour, so that a paint colour already inside the region cannot
    // make the fill stop early or run forever.
    std::vector<std::uint8_t> pixels(screen_width * screen_height);
    // Each byte of the packed memory gives four pixels at once.
    std::array<std::array<std::uint8_t, 4>, 256> unpacked{};
    for (int byte = 0; byte < 256; ++byte)
        for (int k = 0; k < 4; ++k)
            unpacked[byte][k] = ((byte >> (6 - 2 * k)) & 3) != border ? fill_open : fill_closed;
    for (int py = 0; py < screen_height; ++py) {
        const std::uint8_t* packed = video.data() + video_offset(0, py);
        std::uint8_t* row = pixels.data() + py * screen_width;
        for (int b = 0; b < bytes_per_row; ++b)
            std::memcpy(row + 4 * b, unpacked[packed[b]].data(), 4);
    }

    struct Seed {
        int x, y;
    };
    std::vector<Seed> seeds;
    seeds.reserve(1024);
    seeds.push_back({x, y});
    while (!seeds.empty()) {
        const Seed seed = seeds.back();
        seeds.pop_back();
        std::uint8_t* row = pixels.data() + seed.y * screen_width;
        if (row[seed.x] != fill_open) continue;
        const int left = last_not(row, seed.x, fill_open) + 1;
        const int end = first_not(row, seed.x + 1, screen_width, fill_open);
        std::fill(row + left, row + end, fill_painted);
        for (const int ny : {seed.y - 1, seed.y + 1}) {
            if (ny < 0 || ny >= screen_height) continue;
            // One seed for each run of open pixels next to this one.
            const std::uint8_t* next = pixels.data() + ny * screen_width;
            for (int px = first_equal(next, left, end, fill_open); px < end;
                 px = first_equal(next, px, end, fill_open)) {
                seeds.push_back({px, ny});
                px = first_not(next, px + 1, end, fill_open);
            }
        }
    }

    // Back into the packed memory, where something was painted.
    std::array<int, 16> pixel_masks{};
    for (int painted = 0; painted < 16; ++painted)
        for (int k = 0; k < 4; ++k)
            if (painted & (1 << k)) pixel_masks[painted] |= 3 << (6 - 2 * k);
    const int pattern = (paint & 3) * 0x55;
    for (int py = 0; py < screen_height; ++py) {
        std::uint8_t* packed = video.data() + video_offset(0, py);
        const std::uint8_t* row = pixels.data() + py * screen_width;
        for (int b = 0; b < bytes_per_row; ++b) {
            const std::uint8_t* four = row + 4 * b;
            // fill_painted is the only state with bit 1 set.
            const int mask = pixel_masks[(four[0] >> 1) | (four[1] >> 1) << 1 |
                                         (four[2] >> 1) << 2 | (four[3] >> 1) << 3];
            packed[b] = static_cast<std::uint8_t>((packed[b] & ~mask) | (pattern & mask));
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
