// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/undo_history.h"

#include <algorithm>
#include <cassert>

namespace zadiriz {

namespace {

// A step's records, each a kind byte and a count byte (1 to 255), then for
// a repeat the one byte repeated and for a literal the count bytes.
enum RecordKind : std::uint8_t { unchanged = 0, repeated = 1, literal = 2 };

constexpr std::size_t half_bytes = UndoHistory::drawing_area_bytes / 2;
constexpr std::size_t longest_record = 255;
// Shorter runs go into literals: a run record then never costs more than
// the bytes it covers plus the literal header it splits off, which keeps
// every step within largest_step_bytes.
constexpr std::size_t shortest_run = 5;

// The drawing area's bytes in video memory: the even rows, then the odd.
std::size_t video_index(std::size_t area_index) {
    return area_index < half_bytes ? area_index : odd_rows_offset + (area_index - half_bytes);
}

}  // namespace

UndoHistory::UndoHistory(std::size_t memory_limit_bytes) : memory_limit_(memory_limit_bytes) {}

UndoHistory::Step UndoHistory::encode_difference(const VideoMemory& before,
                                                 const VideoMemory& after) {
    std::array<std::uint8_t, drawing_area_bytes> difference{};
    for (std::size_t i = 0; i < drawing_area_bytes; ++i) {
        const std::size_t at = video_index(i);
        difference[i] = static_cast<std::uint8_t>(before[at] ^ after[at]);
    }

    // Coded in room for the largest step, then kept at its own size: grown
    // a byte at a time, a step would hold up to twice the memory it counts
    // against the history's bound.
    Step step;
    step.reserve(largest_step_bytes);
    std::size_t literal_start = 0;
    std::size_t literal_length = 0;
    const auto flush_literal = [&] {
        while (literal_length > 0) {
            const std::size_t count = std::min(literal_length, longest_record);
            step.push_back(literal);
            step.push_back(static_cast<std::uint8_t>(count));
            step.insert(step.end(), difference.begin() + static_cast<std::ptrdiff_t>(literal_start),
                        difference.begin() + static_cast<std::ptrdiff_t>(literal_start + count));
            literal_start += count;
            literal_length -= count;
        }
    };

    std::size_t i = 0;
    while (i < drawing_area_bytes) {
        std::size_t run = 1;
        while (i + run < drawing_area_bytes && run < longest_record &&
               difference[i + run] == difference[i])
            ++run;
        if (run < shortest_run) {
            if (literal_length == 0) literal_start = i;
            literal_length += run;
            i += run;
            continue;
        }
        flush_literal();
        if (difference[i] == 0) {
            step.push_back(unchanged);
            step.push_back(static_cast<std::uint8_t>(run));
        } else {
            step.push_back(repeated);
            step.push_back(static_cast<std::uint8_t>(run));
            step.push_back(difference[i]);
        }
        i += run;
    }
    flush_literal();
    assert(step.size() <= largest_step_bytes);
    return Step(step.begin(), step.end());
}

void UndoHistory::apply(const Step& step, VideoMemory& picture) {
    std::size_t area_index = 0;
    std::size_t at = 0;
    while (at + 1 < step.size()) {
        const std::uint8_t kind = step[at];
        const std::size_t count = step[at + 1];
        at += 2;
        switch (kind) {
            case unchanged: area_index += count; break;
            case repeated: {
                const std::uint8_t value = step[at++];
                for (std::size_t k = 0; k < count; ++k) picture[video_index(area_index++)] ^= value;
                break;
            }
            default:
                for (std::size_t k = 0; k < count; ++k)
                    picture[video_index(area_index++)] ^= step[at++];
                break;
        }
    }
}

bool UndoHistory::record(const VideoMemory& before, const VideoMemory& after) {
    bool differs = false;
    for (std::size_t i = 0; i < drawing_area_bytes && !differs; ++i)
        differs = before[video_index(i)] != after[video_index(i)];
    if (!differs) return false;

    while (steps_.size() > next_step_) {
        memory_bytes_ -= steps_.back().size();
        steps_.pop_back();
    }
    Step step = encode_difference(before, after);
    memory_bytes_ += step.size();
    steps_.push_back(std::move(step));
    ++next_step_;
    while (memory_bytes_ > memory_limit_ && steps_.size() > 1) {
        memory_bytes_ -= steps_.front().size();
        steps_.pop_front();
        --next_step_;
    }
    return true;
}

bool UndoHistory::undo(VideoMemory& picture) {
    if (next_step_ == 0) return false;
    --next_step_;
    apply(steps_[next_step_], picture);
    return true;
}

bool UndoHistory::redo(VideoMemory& picture) {
    if (next_step_ == steps_.size()) return false;
    apply(steps_[next_step_], picture);
    ++next_step_;
    return true;
}

void UndoHistory::clear() {
    steps_.clear();
    next_step_ = 0;
    memory_bytes_ = 0;
}

}  // namespace zadiriz
