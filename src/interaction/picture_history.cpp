// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/picture_history.h"

#include <algorithm>
#include <span>

#include "interaction/typed_input.h"

namespace zadiriz {

// Keeps two separate ways back to an earlier picture. Within a command, mark takes one snapshot of
// the shown screen and take_back restores it; the commit functions wrap this around a question to
// the user. Across commands, begin_command and end_command bracket the work and record a changed
// drawing area in steps_, which undo and redo then apply to the screen.
void PictureHistory::mark() {
    const VideoMemory& video = canvas_.video();
    std::copy_n(video.begin(), shown_half, snapshot_.begin());
    std::copy_n(video.begin() + odd_rows_offset, shown_half, snapshot_.begin() + shown_half);
}

void PictureHistory::take_back() {
    const std::span<const std::uint8_t> snapshot(snapshot_);
    canvas_.write_video(0, snapshot.first(shown_half));
    canvas_.write_video(odd_rows_offset, snapshot.last(shown_half));
}

VideoMemory drawing_area(const VideoMemory& video) {
    VideoMemory area;
    copy_drawing_area(video, area);
    return area;
}

void copy_drawing_area(const VideoMemory& video, VideoMemory& area) {
    area = video;
    // The rows below the drawing area are zeroed, so that a difference there never counts as a
    // change to the drawing.
    fill_box(area, 0, drawing_area_bottom + 1, screen_width - 1, screen_height - 1, 0);
}

void PictureHistory::begin_command(Point cursor, bool mark_shown,
                                   std::span<const std::uint8_t> mark) {
    command_open_ = true;
    copy_drawing_area(canvas_.video(), change_.before);
    change_.cursor_before = cursor;
    change_.mark_before = mark_shown;
    cursor_sprite_.assign(mark.begin(), mark.end());
}

void PictureHistory::end_command(Point cursor, bool mark_shown) {
    // An end without an open command does nothing, so a second call cannot record the same change
    // twice.
    if (!command_open_) return;
    command_open_ = false;
    copy_drawing_area(canvas_.video(), change_.after);
    change_.cursor_after = cursor;
    change_.mark_after = mark_shown;
    // The cursor's mark is XORed in, so taking it out where it showed
    // leaves the drawing, the pixels under the cursor included; XORed in
    // again, it leaves the change as the command left it for
    // on_kept_change. A cursor hidden with F1 has no mark: its pixel is
    // drawing.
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
    // A command that only moves the cursor leaves the same drawing.
    const bool changed = change_.before != change_.after && keep_change();
    toggle_marks();
    if (changed && on_kept_change) on_kept_change(change_);
}

bool PictureHistory::keep_change() { return steps_.record(change_.before, change_.after); }

void PictureHistory::write_drawing_area(const VideoMemory& picture) {
    const std::span<const std::uint8_t> video(picture);
    // Even and odd rows each hold half of the drawing area, so writing this much of each leaves
    // the rows below it alone.
    const std::size_t half = UndoHistory::drawing_area_bytes / 2;
    canvas_.write_video(0, video.subspan(0, half));
    canvas_.write_video(odd_rows_offset, video.subspan(odd_rows_offset, half));
}

bool PictureHistory::undo() {
    VideoMemory picture = canvas_.video();
    // The step is applied to a copy, so when there is none the screen is not written.
    if (!steps_.undo(picture)) return false;
    write_drawing_area(picture);
    return true;
}

bool PictureHistory::redo() {
    VideoMemory picture = canvas_.video();
    if (!steps_.redo(picture)) return false;
    write_drawing_area(picture);
    return true;
}

bool commit_change(PictureHistory& history, TypedInput& input, std::string_view question,
                   const std::function<void()>& act) {
    // There is a single snapshot: if act called mark itself, a refusal would return only to that
    // later picture.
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
    // A failure skips the question and the restore: what act drew so far stays, and the caller
    // gets the outcome to deal with.
    if (const FailureOutcome failed = act(); failed != FailureOutcome::go_on) return failed;
    const bool keep = input.confirmed(question);
    if (!draw_result) {
        if (!keep) history.take_back();
        // Both answers end here as go_on, since a refused change is not a failure.
        return FailureOutcome::go_on;
    }
    // The trial drawing comes off whatever the answer, because draw_result starts from the picture
    // as mark found it.
    history.take_back();
    return keep ? draw_result() : FailureOutcome::go_on;
}

bool commit_change(PictureHistory& history, TypedInput& input, std::string_view question,
                   const std::function<void()>& act, const std::function<void()>& draw_result) {
    history.mark();
    act();
    const bool keep = input.confirmed(question);
    // Restored before draw_result, so that the final drawing does not land on top of what act
    // showed for the question.
    history.take_back();
    if (keep) draw_result();
    return keep;
}

}  // namespace zadiriz
