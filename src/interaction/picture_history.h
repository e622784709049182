// SPDX-License-Identifier: GPL-2.0-or-later
// The picture's history. Two things live here:
//
// - A tool's own undo: one snapshot of the shown picture, which the answer N
//   (or Esc) to the tool's closing question puts back. Tools reach it through
//   the commit point, commit_change() below, or commit_drawing()
//   (interaction/tool_steps.h) for the text tool and dot graphics, which
//   draw while the cursor shows. Two previews take back what they drew
//   directly: the outline of the block, and that of the erasure of a part,
//   which is taken back before the erasure is shown for its question.
//
// - The seam for the picture's history across commands. The command loop
//   runs every command as a transaction: begin_command() before the command
//   runs, end_command() once it has returned (or a failure has ended it).
//   When the drawing area (pixel rows 0 to 191, the status band left out)
//   differs between the two, the change was kept, and it passes through the
//   one entry keep_change(). Every kept change passes there:
//   the tools confirmed with Y, the stamps, the text tool, dot graphics, the
//   colour change and the inversions, the grid, a picture loaded. A save, a
//   refused tool, help and the directory leave the drawing area as it was,
//   so they pass nothing. The two pictures are compared with the cursor's
//   mark taken out where it showed: a command that only moves the cursor
//   passes nothing, and one that changes only the pixel under the cursor
//   (a dot, a two-pixel line) is a change like any other.
//
// Behind keep_change() lie the steps of undo and redo (UndoHistory). A step
// is the difference of the drawing area before and after, each with the
// cursor's mark taken out where it showed, so undoing it leaves the
// cursor's mark where it is now, shown or hidden: the picture goes back,
// the cursor stays. Undo and redo are themselves commands of the loop; they
// pass nothing through keep_change.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "interaction/failure_handler.h"
#include "interaction/point.h"
#include "interaction/undo_history.h"
#include "platform/platform.h"

namespace zadiriz {

// A kept change to the drawing area: video memory before and after one
// command, with the status band blank, and where the cursor stood.
struct KeptChange {
    VideoMemory before{};
    VideoMemory after{};
    Point cursor_before;
    Point cursor_after;
    // Whether the cursor's mark showed there (F1 hides it).
    bool mark_before = false;
    bool mark_after = false;
};

class PictureHistory {
  public:
    explicit PictureHistory(DrawingCanvas& canvas) : canvas_(canvas) {}

    // ---- A tool's own undo ------------------------------------------------
    // Takes the snapshot: the shown picture as it stands now.
    void mark();
    // Puts the snapshot back.
    void take_back();

    // ---- Across commands ------------------------------------------------
    // The command loop calls these with the cursor as it shows it (where
    // it stands, whether its mark shows, the mark's image): before a
    // command runs, and once the command has returned and the loop has
    // drawn the cursor again.
    void begin_command(Point cursor, bool mark_shown, std::span<const std::uint8_t> mark);
    void end_command(Point cursor, bool mark_shown);
    // The drawing area as the latest command began, drawing_area() of the
    // video memory then.
    const VideoMemory& command_start() const { return change_.before; }
    // Closes the command's transaction without keeping anything, for a
    // command that itself moves through the history (an undo or a redo).
    void drop_command() { command_open_ = false; }
    // Called by keep_change, after the change is stored as a step.
    std::function<void(const KeptChange&)> on_kept_change;

    // Ctrl+Z and Ctrl+Y: the drawing area one kept change back or forward.
    // False, with nothing changed, at that end of the history.
    bool undo();
    bool redo();

  private:
    static constexpr int shown_half = 8000;  // the shown bytes of each half
    DrawingCanvas& canvas_;
    std::array<std::uint8_t, 2 * shown_half> snapshot_{};
    bool command_open_ = false;
    // The command's change, filled in place as it begins and as it ends: a
    // command runs for every key, cursor moves included, so the screen is
    // copied once at each end and no more.
    KeptChange change_;
    // The cursor's mark, to take it out of the pictures a step compares.
    std::vector<std::uint8_t> cursor_sprite_;
    UndoHistory steps_;
    // The one entry of every kept change to the drawing area: change_,
    // with the cursor's marks taken out. False when it was no change.
    bool keep_change();
    void write_drawing_area(const VideoMemory& picture);
};

// Video memory with the status band (pixel rows 192 to 199) blank.
VideoMemory drawing_area(const VideoMemory& video);
// The same, written over `area`.
void copy_drawing_area(const VideoMemory& video, VideoMemory& area);
class TypedInput;

// The commit point of a change that ends with a yes/no question: takes the
// snapshot, runs `act`, asks `question` (TypedInput::confirmed), and puts
// the snapshot back unless the answer keeps the change. Returns whether it
// was kept. The caller hides and shows the cursor around it as the tool
// needs.
bool commit_change(PictureHistory& history, TypedInput& input, std::string_view question,
                   const std::function<void()>& act);
// The same for a tool whose `act` only previews, drawing and erasing over
// the picture (a rubber band): the snapshot is put back whatever the answer,
// and after a yes `draw_result` draws the result once on it.
bool commit_change(PictureHistory& history, TypedInput& input, std::string_view question,
                   const std::function<void()>& act, const std::function<void()>& draw_result);
// Either of the above for an `act` (and a `draw_result`) that can fail. A
// failure, an outcome other than go_on, ends the change at once, neither
// asked about nor put back (the failure handler has shown why), and is
// returned; go_on once the question has been answered.
FailureOutcome commit_failable_change(PictureHistory& history, TypedInput& input,
                                      std::string_view question,
                                      const std::function<FailureOutcome()>& act,
                                      const std::function<FailureOutcome()>& draw_result = {});

}  // namespace zadiriz
