// The one failure handler. Its rows are tried in order; the first whose code
// and site match decides what is shown and where the program goes on.
#include <array>
#include <optional>
#include <string>

#include "shell/program.h"

namespace zadiriz {

namespace {

using namespace failure_codes;

// How a row ends: go on with the next step, or unwind to a resume point.
struct RowOutcome {
    std::optional<FailureResume> resume;
};

using RowAction = RowOutcome (*)(Program&);

struct FailureRow {
    // Empty means any code / any site.
    std::array<int, 2> codes;
    std::optional<FailureSite> site;
    RowAction act;
    // A second site the row also matches.
    std::optional<FailureSite> also_site = std::nullopt;
};

void status_message(Program& program, std::string_view text) {
    program.clear_status_band();
    // A text screen (help, the directory) has no status band; its last row
    // stands in for it, cleared so the message is not read as part of it.
    if (program.platform.screen().mode == ScreenMode::text)
        program.print_at(25, 1, std::string(text_columns, ' '));
    program.print_at(25, 1, text);
}

RowOutcome disk_row(Program& program, std::string_view message) {
    status_message(program, message);
    program.platform.message_pause();
    program.state.disk_failed = 1;
    return {};
}

// The standard numeric print: a blank for the sign, the digits, a blank.
std::string numeric_print(int value) {
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

const std::array<FailureRow, 13> failure_table = {{
    // 1: the directory finds no matching file.
    {{},
     FailureSite::directory_listing,
     [](Program& p) {
         p.platform.print("NO  [Picture  or  Pattern]  FILES FOUND!!");
         p.platform.new_line();
         return RowOutcome{};
     }},
    // 2: an image placed where it does not fit, and every other code 5.
    {{illegal_function_call, 0},
     std::nullopt,
     [](Program& p) {
         status_message(p, "NOT ENOUGH ROOM FOR PATTERN TO FIT!!");
         p.platform.message_pause();
         p.reset_status_band();
         p.show_cursor_readout();
         return RowOutcome{FailureResume::pattern_stamp_end};
     }},
    // 3: the start-up load; back to the setup dialog without a message.
    {{},
     FailureSite::startup_load,
     [](Program& p) {
         p.platform.set_text_mode();
         p.platform.set_text_colours(14, 1, 1);
         p.platform.clear_screen();
         p.click();
         return RowOutcome{FailureResume::setup_dialog_restart};
     }},
    // 4: the load command.
    {{},
     FailureSite::picture_load,
     [](Program& p) {
         status_message(p, ".PIC FILE NOT FOUND!");
         p.platform.message_pause();
         p.toggle_cursor();
         return RowOutcome{FailureResume::load_command_start};
     }},
    // 5 to 9: disk failures a user can mend; the command tests disk_failed.
    {{disk_full, 0}, std::nullopt, [](Program& p) { return disk_row(p, "DISK FULL!!"); }},
    {{device_unavailable, 0},
     std::nullopt,
     [](Program& p) { return disk_row(p, "DEVICE NOT AVAILABLE!!"); }},
    {{write_protected, 0},
     std::nullopt,
     [](Program& p) { return disk_row(p, "DISK WRITE PROTECTED!!"); }},
    {{disk_not_ready, 0}, std::nullopt, [](Program& p) { return disk_row(p, "DISK NOT READY!!"); }},
    {{too_many_files, path_not_found},
     std::nullopt,
     [](Program& p) { return disk_row(p, "DEVICE NOT AVAILABLE!!"); }},
    // 10: a help file that cannot be opened, shown on the help screen.
    {{},
     FailureSite::help_open,
     [](Program& p) {
         p.print_at(12, 1, "HELP FILE NOT FOUND!");
         p.platform.new_line();
         p.click();
         p.print_at(14, 1, "HELP FILES MUST BE ON DEFAULT DRIVE!!");
         p.print_at(18, 1, "PRESS ANY KEY TO RESUME");
         p.platform.wait_key();
         return RowOutcome{FailureResume::help_exit};
     }},
    // 11: a pattern file that cannot be read.
    {{},
     FailureSite::pattern_load,
     [](Program& p) {
         status_message(p, "PATTERN NOT FOUND!");
         p.platform.message_pause();
         p.reset_status_band();
         return RowOutcome{FailureResume::command_loop_readout};
     }},
    // 12: a missing font file.
    {{file_not_found, 0},
     FailureSite::font_open,
     [](Program& p) {
         status_message(p, "FONT FILE NOT FOUND!");
         p.platform.message_pause();
         return RowOutcome{FailureResume::font_question};
     }},
    // 13: a font file with too few entries (the width or the glyph read).
    {{input_past_end, 0},
     FailureSite::font_width_read,
     [](Program& p) {
         status_message(p, "ERROR IN FONT FILE !");
         p.platform.message_pause();
         return RowOutcome{FailureResume::font_question};
     },
     FailureSite::font_glyph_read},
}};

bool row_matches(const FailureRow& row, int code, FailureSite site) {
    const bool any_code = row.codes[0] == 0;
    if (!any_code && code != row.codes[0] && code != row.codes[1]) return false;
    return !row.site || *row.site == site || (row.also_site && *row.also_site == site);
}

}  // namespace

void Program::fail(int code, FailureSite site) {
    if (!state.failure_handler_installed) fatal_exit(code, site);
    for (const FailureRow& row : failure_table) {
        if (!row_matches(row, code, site)) continue;
        const RowOutcome outcome = row.act(*this);
        if (outcome.resume) throw CommandUnwind{*outcome.resume};
        return;
    }
    // Row 14: anything else.
    fatal_exit(code, site);
}

void Program::fatal_exit(int code, FailureSite site) {
    platform.set_text_mode();
    platform.set_text_colours(14, 1, 0);
    platform.clear_screen();
    print_at(12, 1, "ERROR" + numeric_print(code) + " IN LINE" + numeric_print(site_number(site)));
    platform.new_line();
    print_at(15, 24, "PRESS ANY KEY TO RETURN TO SYSTEM");
    platform.new_line();
    platform.wait_key();
    platform.clear_screen();
    platform.terminate();
}

void Program::end_program() {
    platform.set_text_mode();
    platform.set_text_colours(14, 1, 0);
    platform.clear_screen();
    platform.terminate();
}

}  // namespace zadiriz
