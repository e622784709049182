// SPDX-License-Identifier: GPL-2.0-or-later
// Alt+3: a circle, arc or ellipse around the point where the tool starts.
// The radius is fixed by moving the cursor, then colour, start, stop and
// aspect are asked; the figure is drawn once and confirmed.
#include <cstdlib>
#include <optional>

#include "interaction/commands.h"
#include "interaction/tool_steps.h"

namespace zadiriz {

namespace {

// Typed numbers are single precision, so the limits are compared as such:
// 6.281 typed is 6.281 here.
bool within(double value, float lowest, float highest) {
    const float typed = static_cast<float>(value);
    return typed >= lowest && typed <= highest;
}

constexpr float angle_limit = 6.281F;

// Asks one of the two angle questions until it is answered within
// -6.281..6.281; nothing on Esc.
std::optional<double> read_angle(const DrawingTools& s, const std::function<void()>& ask) {
    return ask_until_taken(s, ask, 6, [](const std::string& answer) -> std::optional<double> {
        const double value = numeric_value(answer);
        if (!within(value, -angle_limit, angle_limit)) return std::nullopt;
        return value;
    });
}

// The radius stage; false on Esc. The cursor shows throughout: moves, the
// step rate and every other key alike come back to it.
bool define_radius(const DrawingTools& s) {
    s.band.beep_and_clear();
    s.band.print(1, "DEFINE RADIUS");
    s.band.show_cursor_readout();
    return follow_cursor_until_enter(s, cursor_only_steps(s)) == LoopEnd::enter;
}

struct CircleAnswers {
    int colour = 0;
    double start = 0;
    double stop = 0;
    double aspect = 0;
};

std::optional<CircleAnswers> ask_circle_questions(const DrawingTools& s) {
    s.band.beep_and_reset();
    s.band.print(23, "CIRCLE COLOR? ");
    const std::string colour = s.input.read_colour_digit();
    if (is_escape(colour)) return std::nullopt;

    CircleAnswers answers;
    answers.colour = colour_of(colour);
    const auto start = read_angle(s, [&] {
        s.band.beep_and_clear();
        s.band.print(1, "START POSITION <-6.28 to 6.28> ");
    });
    if (!start) return std::nullopt;
    answers.start = *start;
    const auto stop = read_angle(s, [&] {
        (void)s.speaker.tone(870, 10);  // always within the speaker's range
        s.band.print(1, "STOP POSITION  <-6.28 to 6.28> ");
    });
    if (!stop) return std::nullopt;
    // A stop at 0 would make no figure; it means the whole way round.
    answers.stop = *stop == 0 ? 6.28 : *stop;

    const auto aspect = ask_until_taken(s, on_cleared_band(s, "ASPECT   <.001 to 180> "), 4,
                                        [](const std::string& answer) -> std::optional<double> {
                                            if (answer.empty()) return 5.0 / 6.0;
                                            const double value = numeric_value(answer);
                                            if (!within(value, 0.0011F, 181.0F))
                                                return std::nullopt;
                                            return value;
                                        });
    if (!aspect) return std::nullopt;
    answers.aspect = *aspect;
    return answers;
}

}  // namespace

ResumePoint circle_tool(const DrawingTools& s) {
    const Point centre{s.cursor.x(), s.cursor.y()};
    if (define_radius(s)) {
        // Straight above or below the centre the radius is the distance
        // down; anywhere else it is the distance across.
        const int radius = s.cursor.x() == centre.x ? std::abs(s.cursor.y() - centre.y)
                                                    : std::abs(s.cursor.x() - centre.x);
        if (const auto answers = ask_circle_questions(s)) {
            CursorHidden hidden(s.cursor);
            if (commit_failable_change(s.history, s.input, "CIRCLE OK  (Y/N) ", [&] {
                    return s.failures.check(
                        s.canvas.draw_arc(centre.x, centre.y, radius, answers->colour,
                                          answers->start, answers->stop, answers->aspect),
                        FailureSite::arc_draw);
                }) != FailureOutcome::go_on) {
                hidden.leave_hidden();
                s.sounds.click();
                return ResumePoint::wait_key;
            }
        }
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
