// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/picture_history.h"

#include <algorithm>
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
    VideoMemory area = video;
    fill_box(area, 0, drawing_area_bottom + 1, screen_width - 1, screen_height - 1, 0);
    return area;
}

namespace {

// The cursor's pixel at either end holds its mark, which is no drawing.
bool drawing_differs(const KeptChange& change) {
    VideoMemory before = change.before;
    VideoMemory after = change.after;
    for (const Point p : {change.cursor_before, change.cursor_after}) {
        if (!on_screen(p.x, p.y)) continue;
        set_pixel(before, p.x, p.y, 0);
        set_pixel(after, p.x, p.y, 0);
    }
    return before != after;
}

}  // namespace

void PictureHistory::begin_command(const Cursor& cursor) {
    command_open_ = true;
    command_start_ = drawing_area(platform_.video());
    cursor_at_start_ = cursor.position();
    cursor_sprite_ = cursor.sprite;
}

void PictureHistory::end_command(const Cursor& cursor) {
    if (!command_open_) return;
    command_open_ = false;
    KeptChange change;
    change.after = drawing_area(platform_.video());
    if (change.after == command_start_) return;
    change.before = command_start_;
    change.cursor_before = cursor_at_start_;
    change.cursor_after = cursor.position();
    if (drawing_differs(change)) keep_change(change);
}

void PictureHistory::keep_change(const KeptChange& change) {
    VideoMemory before = change.before;
    VideoMemory after = change.after;
    // The cursor's mark is XORed in, so taking it out where the cursor stood
    // leaves the drawing whether the mark showed or not.
    if (!cursor_sprite_.empty()) {
        (void)put_block(before, change.cursor_before.x, change.cursor_before.y, cursor_sprite_,
                        BlockAction::exclusive_or);
        (void)put_block(after, change.cursor_after.x, change.cursor_after.y, cursor_sprite_,
                        BlockAction::exclusive_or);
    }
    steps_.record(before, after);
    if (on_kept_change) on_kept_change(change);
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
