// SPDX-License-Identifier: GPL-2.0-or-later
#include "convert/png_unfiltering.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace zadiriz {

namespace {

#if defined(__SSE2__)
// A pixel of three or four bytes in the low bytes of a register, the rest
// zero; and back, leaving the bytes after it as they are.
template <std::size_t bpp>
__m128i load_pixel(const std::uint8_t* at) {
    // Put together in a register: copied through memory, three bytes
    // stored apart and read as one word stall the processor.
    std::uint32_t bits = 0;
    for (std::size_t i = 0; i < bpp; ++i) bits |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return _mm_cvtsi32_si128(static_cast<int>(bits));
}
template <std::size_t bpp>
void store_pixel(std::uint8_t* at, __m128i pixel) {
    const auto bits = static_cast<std::uint32_t>(_mm_cvtsi128_si32(pixel));
    std::memcpy(at, &bits, bpp);
}
// A pixel with the bytes of the next after it, in one read: for every
// pixel of a part but its last, whose next byte may lie beyond the row.
__m128i load_word(const std::uint8_t* at) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, at, 4);
    return _mm_cvtsi32_si128(static_cast<int>(bits));
}

// Calls `step(i, in, up)` for each pixel from `from` to `to`, with the
// pixel and the one above it in registers (what lies beyond them in the
// register is not to be used).
template <std::size_t bpp, typename Step>
[[gnu::always_inline]] inline void each_pixel(const std::uint8_t* in, const std::uint8_t* up,
                                              std::size_t from, std::size_t to, Step step) {
    if (from >= to) return;
    const std::size_t last = to - bpp;
    for (std::size_t i = from; i < last; i += bpp) step(i, load_word(in + i), load_word(up + i));
    step(last, load_pixel<bpp>(in + last), load_pixel<bpp>(up + last));
}

// The three filters that run along the row, a whole pixel in each step:
// each pixel waits only for the one before it, so the fewer steps between
// them, the faster.
template <std::size_t bpp>
void unfilter_along(std::uint8_t type, const std::uint8_t* in, std::uint8_t* out,
                    const std::uint8_t* up, std::size_t from, std::size_t to) {
    const __m128i zero = _mm_setzero_si128();
    __m128i left = from > 0 ? load_pixel<bpp>(out + from - bpp) : zero;
    if (type == 1) {
        each_pixel<bpp>(in, up, from, to, [&](std::size_t i, __m128i pixel, __m128i) {
            left = _mm_add_epi8(pixel, left);
            store_pixel<bpp>(out + i, left);
        });
    } else if (type == 3) {
        // The mean rounded down is the complement of the mean, rounded up
        // as the processor does it, of the complements; carried as its
        // complement, the pixel is one rounding mean and one subtraction
        // after the one before it.
        const __m128i ones = _mm_set1_epi8(-1);
        __m128i not_left = _mm_xor_si128(left, ones);
        each_pixel<bpp>(in, up, from, to, [&](std::size_t i, __m128i pixel, __m128i above) {
            not_left = _mm_sub_epi8(_mm_avg_epu8(not_left, _mm_xor_si128(above, ones)), pixel);
            store_pixel<bpp>(out + i, _mm_xor_si128(not_left, ones));
        });
    } else {
        // In 16 bits, where the differences fit.
        const auto widened = [zero](__m128i pixel) { return _mm_unpacklo_epi8(pixel, zero); };
        const auto magnitude = [zero](__m128i v) {
            return _mm_max_epi16(v, _mm_sub_epi16(zero, v));
        };
        const auto either = [](__m128i mask, __m128i yes, __m128i no) {
            return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
        };
        const __m128i low_byte = _mm_set1_epi16(0xFF);
        __m128i a = widened(left);
        __m128i c = from > 0 ? widened(load_pixel<bpp>(up + from - bpp)) : zero;
        each_pixel<bpp>(in, up, from, to, [&](std::size_t i, __m128i pixel, __m128i above) {
            const __m128i b = widened(above);
            const __m128i p = _mm_sub_epi16(b, c), q = _mm_sub_epi16(a, c);
            const __m128i pa = magnitude(p), pb = magnitude(q), pc = magnitude(_mm_add_epi16(p, q));
            const __m128i smallest = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
            const __m128i predicted = either(_mm_cmpeq_epi16(pa, smallest), a,
                                             either(_mm_cmpeq_epi16(pb, smallest), b, c));
            a = _mm_and_si128(_mm_add_epi16(predicted, widened(pixel)), low_byte);
            store_pixel<bpp>(out + i, _mm_packus_epi16(a, a));
            c = b;
        });
    }
}
#endif

// Undoes the filter of the bytes from `from` to `to` of a row, both whole
// pixels in; those before `from` are done already. The pixel to the left
// and the one above it are kept in registers: through memory, each byte
// would wait for the store of the one a pixel before it.
template <std::size_t bpp>
void unfilter_pixels(std::uint8_t type, const std::uint8_t* in, std::uint8_t* out,
                     const std::uint8_t* up, std::size_t from, std::size_t to) {
#if defined(__SSE2__)
    if constexpr (bpp == 3 || bpp == 4) {
        if (type == 1 || type == 3 || type == 4)
            return unfilter_along<bpp>(type, in, out, up, from, to);
    }
#endif
    std::uint8_t left[bpp] = {};
    std::uint8_t up_left[bpp] = {};
    if (from > 0) {
        for (std::size_t c = 0; c < bpp; ++c) {
            left[c] = out[from - bpp + c];
            up_left[c] = up[from - bpp + c];
        }
    }
    switch (type) {
        case 0:
            if (in != out) std::memmove(out + from, in + from, to - from);
            break;
        case 1:
            for (std::size_t i = from; i < to; i += bpp)
                for (std::size_t c = 0; c < bpp; ++c) {
                    left[c] = static_cast<std::uint8_t>(in[i + c] + left[c]);
                    out[i + c] = left[c];
                }
            break;
        case 2:
            for (std::size_t i = from; i < to; ++i)
                out[i] = static_cast<std::uint8_t>(in[i] + up[i]);
            break;
        case 3:
            for (std::size_t i = from; i < to; i += bpp)
                for (std::size_t c = 0; c < bpp; ++c) {
                    left[c] = static_cast<std::uint8_t>(in[i + c] + ((left[c] + up[i + c]) >> 1));
                    out[i + c] = left[c];
                }
            break;
        case 4:
            for (std::size_t i = from; i < to; i += bpp)
                for (std::size_t c = 0; c < bpp; ++c) {
                    const int a = left[c], b = up[i + c], d = up_left[c];
                    const int pa = std::abs(b - d), pb = std::abs(a - d),
                              pc = std::abs(a + b - 2 * d);
                    const int predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : d;
                    left[c] = static_cast<std::uint8_t>(in[i + c] + predicted);
                    up_left[c] = static_cast<std::uint8_t>(b);
                    out[i + c] = left[c];
                }
            break;
        default: break;
    }
}

// The pixel sizes PNG has at 8 bits a sample: 1 to 4 samples, and 16-bit
// samples read as two bytes each.
bool pixel_size_known(std::size_t bpp) {
    return bpp == 1 || bpp == 2 || bpp == 3 || bpp == 4 || bpp == 6 || bpp == 8;
}

// The same for any of those pixel sizes.
bool unfilter_part(std::uint8_t type, const std::uint8_t* in, std::uint8_t* out,
                   const std::uint8_t* up, std::size_t from, std::size_t to, std::size_t bpp) {
    if (type > 4) return false;
    switch (bpp) {
        case 1: unfilter_pixels<1>(type, in, out, up, from, to); return true;
        case 2: unfilter_pixels<2>(type, in, out, up, from, to); return true;
        case 3: unfilter_pixels<3>(type, in, out, up, from, to); return true;
        case 4: unfilter_pixels<4>(type, in, out, up, from, to); return true;
        case 6: unfilter_pixels<6>(type, in, out, up, from, to); return true;
        case 8: unfilter_pixels<8>(type, in, out, up, from, to); return true;
        default: return false;
    }
}

// A wave's rows are done in parts of this many pixels: short enough that
// the row below starts soon after, long enough that a part's work is far
// more than the word of its being done.
constexpr std::size_t wave_part_pixels = 512;
// A row is done by one worker at a time, the next a part behind it: rows
// of fewer parts than this are done by the calling thread alone, as
// handing each row on would cost more than the threads gain.
constexpr std::uint32_t fewest_parts_for_a_wave = 6;

// Each row's count of parts done has a cache line of its own: a worker
// noting its progress then does not disturb the line another polls.
struct alignas(64) RowProgress {
    std::atomic<std::uint32_t> parts{0};
    // Set by a thread that has gone to sleep on `parts`, so that the
    // worker wakes it with each part it adds from then on.
    std::atomic<bool> slept_on{false};
};

// A part takes about a microsecond: a wait spins this long first and
// only then sleeps, as when the thread it waits for was put aside by a
// busy system.
constexpr int spins_before_sleeping = 2000;

void pause() {
#if defined(__SSE2__)
    _mm_pause();
#endif
}

}  // namespace

bool unfilter_row(std::uint8_t type, const std::uint8_t* in, std::uint8_t* out,
                  const std::uint8_t* up, std::size_t n, std::size_t bpp) {
    if (!pixel_size_known(bpp) || n % bpp != 0) return false;
    return unfilter_part(type, in, out, up, 0, n, bpp);
}

bool unfilter_image(std::uint8_t* image, std::size_t row_bytes, int height, std::size_t bpp,
                    unsigned workers, const std::function<void(int)>& row_ready) {
    if (height <= 0) return true;
    if (row_bytes == 0 || !pixel_size_known(bpp) || (row_bytes - 1) % bpp != 0) return false;
    const auto row_at = [&](int y) { return image + static_cast<std::size_t>(y) * row_bytes; };
    for (int y = 0; y < height; ++y)
        if (row_at(y)[0] > 4) return false;
    const std::size_t n = row_bytes - 1;
    const std::vector<std::uint8_t> none(n, 0);
    const auto unfilter = [&](int y, std::size_t from, std::size_t to) {
        std::uint8_t* row = row_at(y);
        return unfilter_part(row[0], row + 1, row + 1, y == 0 ? none.data() : row_at(y - 1) + 1,
                             from, to, bpp);
    };

    // For each row, how many of its parts are done.
    const std::size_t part_bytes = wave_part_pixels * bpp;
    const auto parts = static_cast<std::uint32_t>((n + part_bytes - 1) / part_bytes);
    if (parts < fewest_parts_for_a_wave) workers = 0;
    // More workers than a row has parts would only wait.
    workers = std::min(workers, parts / 2);
    std::vector<RowProgress> done(workers > 1 ? static_cast<std::size_t>(height) : 0);
    std::atomic<int> next_row{0};
    std::atomic<bool> stopping{false};
    // Waits until row `y` has `count` parts done; false when the wave is
    // stopped instead. Going to sleep, a thread first says so and then
    // looks once more, and the worker first adds its part and then looks
    // whether anyone sleeps (both in one order for all threads): so either
    // the sleeper sees the part or the worker sees the sleeper. A stopped
    // wave marks every row done, to wake its sleepers, after it says that
    // it stops: so a count of a stopped wave is never taken for done.
    const auto wait_for = [&](int y, std::uint32_t count) {
        RowProgress& row = done[static_cast<std::size_t>(y)];
        for (int spins = 0; spins < spins_before_sleeping; ++spins) {
            if (row.parts.load(std::memory_order_acquire) >= count) return !stopping.load();
            pause();
        }
        for (;;) {
            row.slept_on.store(true);
            const std::uint32_t seen = row.parts.load();
            if (seen >= count) return !stopping.load();
            if (stopping.load()) return false;
            row.parts.wait(seen);
        }
    };
    const auto add_part = [](RowProgress& row, std::uint32_t count) {
        row.parts.store(count);
        if (row.slept_on.load()) row.parts.notify_all();
    };
    const auto work = [&] {
        for (int y = next_row++; y < height; y = next_row++) {
            RowProgress& row = done[static_cast<std::size_t>(y)];
            for (std::uint32_t part = 0; part < parts; ++part) {
                if (y > 0 && !wait_for(y - 1, part + 1)) return;
                unfilter(y, part * part_bytes, std::min(n, (part + 1) * part_bytes));
                add_part(row, part + 1);
            }
        }
    };

    std::vector<std::thread> threads;
    for (unsigned i = 0; i < workers && workers > 1; ++i) {
        try {
            threads.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // the rows are shared among those there are
        }
    }
    if (threads.empty()) {
        for (int y = 0; y < height; ++y) {
            unfilter(y, 0, n);
            row_ready(y);
        }
        return true;
    }
    try {
        for (int y = 0; y < height; ++y) {
            wait_for(y, parts);
            row_ready(y);
        }
    } catch (...) {
        stopping = true;
        for (RowProgress& row : done) add_part(row, parts);
        for (std::thread& thread : threads) thread.join();
        throw;
    }
    for (std::thread& thread : threads) thread.join();
    return true;
}

}  // namespace zadiriz
