// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/picture_history.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "interaction/typed_input.h"

namespace zadiriz {

void PictureHistory::mark() {
    const VideoMemory& video = platform_.video();
    std::copy_n(video.begin(), shown_half, snapshot_.begin());
    std::copy_n(video.begin() + odd_rows_offset, shown_half, snapshot_.begin() + shown_half);
}

void PictureHistory::take_back() {
    const std::span<const std::uint8_t> snapshot(snapshot_);
    platform_.write_video(0, snapshot.first(shown_half));
    platform_.write_video(odd_rows_offset, snapshot.last(shown_half));
}

VideoMemory drawing_area(const VideoMemory& video) {
    VideoMemory area;
    copy_drawing_area(video, area);
    return area;
}

void copy_drawing_area(const VideoMemory& video, VideoMemory& area) {
    area = video;
    fill_box(area, 0, drawing_area_bottom + 1, screen_width - 1, screen_height - 1, 0);
}

namespace {

// The first offset in [from, to) where the two differ, or `to`; block by
// block, since a command most often changes a few bytes or none.
int first_difference(const VideoMemory& a, const VideoMemory& b, int from, int to) {
    constexpr int block = 64;
    for (; from < to; from += block) {
        const int length = std::min(block, to - from);
        if (std::memcmp(a.data() + from, b.data() + from, static_cast<std::size_t>(length)) == 0)
            continue;
        for (int i = from;; ++i)
            if (a[static_cast<std::size_t>(i)] != b[static_cast<std::size_t>(i)]) return i;
    }
    return to;
}

}  // namespace

bool drawing_area_is(const VideoMemory& video, const VideoMemory& area,
                     std::span<const Point> left_out) {
    // The band's rows are blank in `area`; every other byte, shown or not,
    // is compared, but for the pixels left out.
    static_assert(drawing_area_bottom % 2 == 1, "the band starts on an even row");
    const auto same = [&](int from, int to) {
        for (int at = first_difference(video, area, from, to); at < to;
             at = first_difference(video, area, at + 1, to)) {
            int mask = 0;
            for (const Point p : left_out)
                if (on_screen(p.x, p.y) && video_offset(p.x, p.y) == at)
                    mask |= 3 << pixel_shift(p.x);
            const auto i = static_cast<std::size_t>(at);
            if (((video[i] ^ area[i]) & ~mask) != 0) return false;
        }
        return true;
    };
    const int even_rows_end = bytes_per_row * (screen_height / 2);
    return same(0, video_offset(0, drawing_area_bottom + 1)) &&
           same(even_rows_end, video_offset(0, drawing_area_bottom + 2)) &&
           same(odd_rows_offset + even_rows_end, video_memory_size);
}

void PictureHistory::begin_command(Point cursor, bool mark_shown,
                                   std::span<const std::uint8_t> mark) {
    command_open_ = true;
    copy_drawing_area(platform_.video(), change_.before);
    change_.cursor_before = cursor;
    change_.mark_before = mark_shown;
    cursor_sprite_.assign(mark.begin(), mark.end());
}

void PictureHistory::end_command(Point cursor, bool mark_shown) {
    if (!command_open_) return;
    command_open_ = false;
    // The cursor's pixel at either end holds its mark, which is no drawing.
    const Point ends[] = {change_.cursor_before, cursor};
    if (drawing_area_is(platform_.video(), change_.before, ends)) return;
    copy_drawing_area(platform_.video(), change_.after);
    change_.cursor_after = ends[1];
    change_.mark_after = mark_shown;
    keep_change();
}

void PictureHistory::keep_change() {
    // The cursor's mark is XORed in, so taking it out where it showed
    // leaves the drawing; XORed in again, it leaves the change as the
    // command left it for on_kept_change. A cursor hidden with F1 has no
    // mark: its pixel is drawing.
    const auto toggle_marks = [this] {
        if (cursor_sprite_.empty()) return;
        if (change_.mark_before)
            (void)put_block(change_.before, change_.cursor_before.x, change_.cursor_before.y,
                            cursor_sprite_, BlockAction::exclusive_or);
        if (change_.mark_after)
            (void)put_block(change_.after, change_.cursor_after.x, change_.cursor_after.y,
                            cursor_sprite_, BlockAction::exclusive_or);
    };
    toggle_marks();
    steps_.record(change_.before, change_.after);
    toggle_marks();
    if (on_kept_change) on_kept_change(change_);
}

void PictureHistory::write_drawing_area(const VideoMemory& picture) {
    const std::span<const std::uint8_t> video(picture);
    const std::size_t half = UndoHistory::drawing_area_bytes / 2;
    platform_.write_video(0, video.subspan(0, half));
    platform_.write_video(odd_rows_offset, video.subspan(odd_rows_offset, half));
}

bool PictureHistory::undo() {
    VideoMemory picture = platform_.video();
    if (!steps_.undo(picture)) return false;
    write_drawing_area(picture);
    return true;
}

bool PictureHistory::redo() {
    VideoMemory picture = platform_.video();
    if (!steps_.redo(picture)) return false;
    write_drawing_area(picture);
    return true;
}

bool commit_change(PictureHistory& history, TypedInput& input, std::string_view question,
                   const std::function<void()>& act) {
    history.mark();
    act();
    const bool keep = input.confirmed(question);
    if (!keep) history.take_back();
    return keep;
}

FailureOutcome commit_failable_change(PictureHistory& history, TypedInput& input,
                                      std::string_view question,
                                      const std::function<FailureOutcome()>& act,
                                      const std::function<FailureOutcome()>& draw_result) {
    history.mark();
    if (const FailureOutcome failed = act(); failed != FailureOutcome::go_on) return failed;
    const bool keep = input.confirmed(question);
    if (!draw_result) {
        if (!keep) history.take_back();
        return FailureOutcome::go_on;
    }
    history.take_back();
    return keep ? draw_result() : FailureOutcome::go_on;
}

bool commit_change(PictureHistory& history, TypedInput& input, std::string_view question,
                   const std::function<void()>& act, const std::function<void()>& draw_result) {
    history.mark();
    act();
    const bool keep = input.confirmed(question);
    history.take_back();
    if (keep) draw_result();
    return keep;
}

}  // namespace zadiriz
