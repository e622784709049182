// SPDX-License-Identifier: GPL-2.0-or-later
// The tool kit: the steps and answers that the commands have in common.
// The questions asked until an answer is taken, the colour question, the
// one key loop of the tools whose figure follows the cursor (the rubber
// band among them), and the tools' undo snapshot.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "interaction/capabilities.h"

namespace zadiriz {

// The colour of an accepted colour digit; Enter alone is colour 0.
int colour_of(const std::string& digit);

// ---- Questions asked until an answer is taken ------------------------
// `ask` puts the question up; a status line of at most `width` characters
// is read. Esc gives nothing; an answer that `take` refuses (nothing) asks
// again, `ask` included.
template <typename Take>
auto ask_until_taken(const DrawingTools& s, const std::function<void()>& ask, int width, Take take)
    -> decltype(take(std::string{})) {
    for (;;) {
        ask();
        const std::string answer = s.input.read_status_line(width);
        if (is_escape(answer)) return std::nullopt;
        if (auto taken = take(answer)) return taken;
    }
}

// The usual way to put a question up: a beep, the band blanked, the
// question from column 1.
std::function<void()> on_cleared_band(const DrawingTools& s, std::string_view question);

// A one-letter choice: the index in `letters` of the letter typed, Enter
// alone counting as the first; any other answer asks again.
std::optional<std::size_t> ask_choice(const DrawingTools& s, std::string_view question,
                                      std::string_view letters);

// A file name asked on a cleared band until one is accepted (the file-name
// check, interaction/file_names.h): its base name, nothing on Esc.
std::optional<std::string> ask_file_name(const DrawingTools& s, std::string_view question);

// Clears the prompt field, asks `question` at row 25, column 23, beside the
// palette legend, and reads a colour digit. Nothing when the answer was Esc.
std::optional<int> ask_colour(const DrawingTools& s, std::string_view question);

// ---- The key loop of a tool whose figure follows the cursor -----------
enum class LoopEnd { enter, escape, failed };

// What a tool does around each key it hands on to follow_cursor_key.
struct FollowSteps {
    // Before the key is followed: takes the figure or the cursor's mark off.
    std::function<void()> before;
    // After it: draws them again; told whether the key was followed (a move
    // or the step rate) or did nothing.
    std::function<void(bool followed)> after;
    // Enter ends the loop unless this refuses (the tool has said why).
    std::function<bool()> enter_taken = [] { return true; };
    // Whether a failure in before or after ends the loop at once.
    std::function<bool()> failed = [] { return false; };
};

// Reads keys, the mouse's included, until Enter is taken or Esc; every
// other character is ignored and every extended key goes to
// follow_cursor_key between the steps' before and after.
LoopEnd follow_cursor_until_enter(const DrawingTools& s, const FollowSteps& steps);

// The steps of a tool that shows only the cursor: its mark off and on again
// around each key, then the readout.
FollowSteps cursor_only_steps(const DrawingTools& s);

// After which extended keys the rubber band draws its figure again.
enum class RedrawAfter {
    moves,      // a move or the step-rate command; other keys leave it erased
    every_key,  // any extended key: the figure comes back where it was
};

// Reads keys until Enter or Esc. Each extended key erases the figure
// (draw_figure with colour 0) and goes to follow_cursor_key; where the
// figure is redrawn it is drawn in `colour` and the readout follows.
// Other characters are ignored. Nothing is drawn before the first key. A
// drawing that fails ends the band at once with its outcome.
FailureOutcome run_rubber_band(const DrawingTools& s,
                               const std::function<FailureOutcome(int colour)>& draw_figure,
                               int colour, RedrawAfter redraw);

// The rubber band of a figure whose drawing cannot fail (the line, the
// box), as one commit point: the band in `colour` until Enter or Esc, then
// `question`; a yes draws the figure where the cursor stands and keeps it.
void commit_rubber_band_figure(const DrawingTools& s, std::string_view question, int colour,
                               const std::function<void(int colour)>& draw_figure);

// The tool's undo snapshot (PictureHistory::mark), taken of the picture
// without the cursor's mark in it, so that putting it back cannot leave a
// mark behind as drawing.
void mark_without_cursor(const DrawingTools& s);

// The commit point of the tools that draw while the cursor shows (dot
// graphics, text): the snapshot taken without the cursor's mark, `act`,
// then `question` (TypedInput::confirmed). A refusal puts the snapshot back
// and shows the cursor again where it now stands. Whatever `act` marks
// anew (help, a new font) is what a refusal puts back.
bool commit_drawing(const DrawingTools& s, std::string_view question,
                    const std::function<void()>& act);

// The common end of the tools that bring the cursor back to where they
// started: the legend back on a cleared band, the cursor shown at the
// anchor; the command loop then shows the readout.
ResumePoint finish_at_anchor(const DrawingTools& s, Point anchor);

}  // namespace zadiriz
