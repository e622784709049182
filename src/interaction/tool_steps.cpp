// SPDX-License-Identifier: GPL-2.0-or-later
#include "interaction/tool_steps.h"

#include "interaction/file_names.h"

namespace zadiriz {

int colour_of(const std::string& digit) { return round_to_whole(numeric_value(digit)); }

std::function<void()> on_cleared_band(const DrawingTools& s, std::string_view question) {
    // The function returned keeps a reference to s and a view of the question's characters, so
    // both must outlive it.
    return [&s, question] {
        s.band.beep_and_clear();
        s.band.print(1, question);
    };
}

std::optional<std::size_t> ask_choice(const DrawingTools& s, std::string_view question,
                                      std::string_view letters) {
    return ask_until_taken(s, on_cleared_band(s, question), 1,
                           [letters](const std::string& answer) -> std::optional<std::size_t> {
                               // Enter alone gives an empty answer and index 0, tested first
                               // because answer[0] needs a character. Typed letters arrive in
                               // capitals, so `letters` must hold capitals: with "AB", a typed b
                               // gives 1.
                               const std::size_t at = answer.empty() ? 0 : letters.find(answer[0]);
                               if (at == std::string_view::npos) return std::nullopt;
                               return at;
                           });
}

std::optional<std::string> ask_file_name(const DrawingTools& s, std::string_view question) {
    for (;;) {
        on_cleared_band(s, question)();
        const FileNameAnswer answer = parse_file_name(s.input);
        if (answer.outcome == FileNameAnswer::Outcome::escaped) return std::nullopt;
        // Any other outcome goes round again and puts the question up afresh.
        if (answer.outcome == FileNameAnswer::Outcome::accepted) return answer.base_name;
    }
}

std::optional<int> ask_colour(const DrawingTools& s, std::string_view question) {
    s.band.beep_and_clear_prompt_field();
    s.band.print(23, question);
    const std::string answer = s.input.read_colour_digit();
    if (is_escape(answer)) return std::nullopt;
    return colour_of(answer);
}

LoopEnd follow_cursor_until_enter(const DrawingTools& s, const FollowSteps& steps) {
    for (;;) {
        const CursorInput input = s.keys.wait_key_or_pointer();
        const Key* key = std::get_if<Key>(&input);
        // A null key means the input came from the pointer; testing that first keeps the null
        // pointer from being read.
        if (key == nullptr || key->extended()) {
            steps.before();
            // A failed `before` ends the loop with the key not yet followed, so the cursor has not
            // moved.
            if (steps.failed()) return LoopEnd::failed;
            // The key is followed before `after` runs, since its result is the argument; `after`
            // therefore draws at the new cursor position.
            steps.after(follow_cursor_key(s, input));
            if (steps.failed()) return LoopEnd::failed;
        } else if (key->character == chars::enter) {
            if (steps.enter_taken()) return LoopEnd::enter;
        } else if (key->character == chars::escape) {
            return LoopEnd::escape;
        }
    }
}

FollowSteps cursor_only_steps(const DrawingTools& s) {
    return {[&s] { s.cursor.toggle(); },
            [&s](bool) {
                s.cursor.toggle();
                s.band.show_cursor_readout();
            }};
}

FailureOutcome run_rubber_band(const DrawingTools& s,
                               const std::function<FailureOutcome(int colour)>& draw_figure,
                               int colour, RedrawAfter redraw) {
    FailureOutcome outcome = FailureOutcome::go_on;
    // The erasing pass must come before the cursor moves, because the figure is drawn to where the
    // cursor stands. Both steps store their result in `outcome`, which `failed` reads after each.
    FollowSteps steps{[&] { outcome = draw_figure(0); },
                      [&](bool followed) {
                          // Here `outcome` is still go_on from the erasing pass, as a failure
                          // there would have ended the loop.
                          if (!followed && redraw == RedrawAfter::moves) return;
                          outcome = draw_figure(colour);
                          if (outcome == FailureOutcome::go_on) s.band.show_cursor_readout();
                      }};
    steps.failed = [&] { return outcome != FailureOutcome::go_on; };
    (void)follow_cursor_until_enter(s, steps);
    // Enter and Esc both come back as go_on; it is left to the caller to ask whether the figure
    // stays.
    return outcome;
}

void commit_rubber_band_figure(const DrawingTools& s, std::string_view question, int colour,
                               const std::function<void(int colour)>& draw_figure) {
    // Erasing in colour 0 also blanks picture pixels that the band crossed. The form with a
    // separate result function puts the snapshot back first, so the kept figure is drawn on an
    // undamaged picture.
    commit_change(
        s.history, s.input, question,
        [&] {
            (void)run_rubber_band(
                s,
                [&](int figure_colour) {
                    draw_figure(figure_colour);
                    return FailureOutcome::go_on;
                },
                colour, RedrawAfter::moves);
        },
        [&] { draw_figure(colour); });
}

void mark_without_cursor(const DrawingTools& s) {
    // The cursor must stay hidden until the snapshot is taken, so this object has to live across
    // the call to mark.
    const CursorHidden hidden(s.cursor);
    s.history.mark();
}

bool commit_drawing(const DrawingTools& s, std::string_view question,
                    const std::function<void()>& act) {
    mark_without_cursor(s);
    act();
    const bool keep = s.input.confirmed(question);
    if (!keep) {
        // Off first, so the cursor knows its mark is gone with the drawing;
        // the snapshot covers whatever the toggle left.
        s.cursor.toggle();
        // The snapshot holds no cursor mark, so the second toggle draws it afresh on the restored
        // picture.
        s.history.take_back();
        s.cursor.toggle();
    }
    return keep;
}

ResumePoint finish_at_anchor(const DrawingTools& s, Point anchor) {
    s.band.beep_and_reset();
    s.cursor.place(anchor);
    // toggle flips the mark, so a tool must arrive here with it off for the cursor to show at the
    // anchor.
    s.cursor.toggle();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
