// Alt+3: a circle, arc or ellipse around the point where the tool starts.
// The radius is fixed by moving the cursor, then colour, start, stop and
// aspect are asked; the figure is drawn once and confirmed.
#include <cstdlib>
#include <optional>

#include "shell/commands.h"
#include "tools/tool_steps.h"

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
template <typename Ask>
std::optional<double> read_angle(Program& program, Ask ask) {
    for (;;) {
        ask();
        const std::string answer = program.read_status_line(6);
        if (is_escape(answer)) return std::nullopt;
        const double value = numeric_value(answer);
        if (within(value, -angle_limit, angle_limit)) return value;
    }
}

// The radius stage; false on Esc. The cursor shows throughout.
bool define_radius(Program& program) {
    ProgramState& state = program.state;
    program.clear_status_band();
    program.print_at(25, 1, "DEFINE RADIUS");
    program.show_cursor_readout();
    state.active_tool = ActiveTool::circle;
    for (;;) {
        const Key key = program.platform.wait_key();
        if (!key.extended()) {
            if (key.character == chars::enter) break;
            if (key.character == chars::escape) {
                state.active_tool = ActiveTool::none;
                return false;
            }
            continue;
        }
        // Moves, the step rate and every other key alike come back here.
        program.toggle_cursor();
        state.key_code = key.code;
        (void)program.tool_key_handler();
        program.toggle_cursor();
        program.show_cursor_readout();
    }
    state.active_tool = ActiveTool::none;
    return true;
}

struct CircleAnswers {
    double start = 0;
    double stop = 0;
    double aspect = 0;
};

std::optional<CircleAnswers> ask_circle_questions(Program& program) {
    program.reset_status_band();
    program.print_at(25, 23, "CIRCLE COLOR? ");
    const std::string colour = program.read_colour_digit();
    if (is_escape(colour)) return std::nullopt;
    program.state.tool_colour = colour_of(colour);

    CircleAnswers answers;
    const auto start = read_angle(program, [&] {
        program.clear_status_band();
        program.print_at(25, 1, "START POSITION <-6.28 to 6.28> ");
    });
    if (!start) return std::nullopt;
    answers.start = *start;
    const auto stop = read_angle(program, [&] {
        program.check(program.platform.tone(870, 10), FailureSite::tone);
        program.print_at(25, 1, "STOP POSITION  <-6.28 to 6.28> ");
    });
    if (!stop) return std::nullopt;
    // A stop at 0 would make no figure; it means the whole way round.
    answers.stop = *stop == 0 ? 6.28 : *stop;

    for (;;) {
        program.clear_status_band();
        program.print_at(25, 1, "ASPECT   <.001 to 180> ");
        const std::string answer = program.read_status_line(4);
        if (is_escape(answer)) return std::nullopt;
        if (answer.empty()) {
            answers.aspect = 5.0 / 6.0;
            break;
        }
        const double value = numeric_value(answer);
        if (within(value, 0.0011F, 181.0F)) {
            answers.aspect = value;
            break;
        }
    }
    return answers;
}

}  // namespace

ResumePoint circle_tool(Program& program) {
    ProgramState& state = program.state;
    const Point centre{state.cursor_x, state.cursor_y};
    if (define_radius(program)) {
        // Straight above or below the centre the radius is the distance
        // down; anywhere else it is the distance across.
        const int radius = state.cursor_x == centre.x ? std::abs(state.cursor_y - centre.y)
                                                      : std::abs(state.cursor_x - centre.x);
        if (const auto answers = ask_circle_questions(program)) {
            program.toggle_cursor();
            program.take_snapshot();
            program.check(program.platform.draw_arc(centre.x, centre.y, radius, state.tool_colour,
                                                    answers->start, answers->stop, answers->aspect),
                          FailureSite::arc_draw);
            if (!confirmed(program, "CIRCLE OK  (Y/N) ")) program.restore_snapshot();
            program.toggle_cursor();
        }
    }
    program.reset_status_band();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
