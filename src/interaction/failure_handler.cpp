// SPDX-License-Identifier: GPL-2.0-or-later
// The one failure handler. Its rows are tried in order; the first whose code
// and site match decides what is shown and where the program goes on.
#include "interaction/failure_handler.h"

#include <array>
#include <optional>
#include <string>

#include "interaction/screen_text.h"

namespace zadiriz {

namespace {

using namespace failure_codes;

// What a row may use.
struct RowContext {
    Platform& platform;
    StatusBand& band;
    Sounds& sounds;
};

using RowAction = FailureOutcome (*)(const RowContext&);

struct FailureRow {
    // Empty means any code / any site.
    std::array<int, 2> codes;
    std::optional<FailureSite> site;
    RowAction act;
    // A second site the row also matches.
    std::optional<FailureSite> also_site = std::nullopt;
};

void status_message(const RowContext& c, std::string_view text) {
    c.band.beep_and_clear();
    // A text screen (help, the directory) has no status band; its last row
    // stands in for it, cleared so the message is not read as part of it.
    if (c.platform.screen().mode == ScreenMode::text)
        c.band.print(1, std::string(text_columns, ' '));
    c.band.print(1, text);
}

FailureOutcome disk_row(const RowContext& c, std::string_view message) {
    status_message(c, message);
    c.platform.message_pause();
    return FailureOutcome::disk_failed;
}

// The standard numeric print: a blank for the sign, the digits, a blank.
std::string numeric_print(int value) {
    return (value < 0 ? "-" : " ") + std::to_string(value < 0 ? -value : value) + " ";
}

const std::array<FailureRow, 14> failure_table = {{
    // 1: the directory finds no matching file.
    {{},
     FailureSite::directory_listing,
     [](const RowContext& p) {
         p.platform.print("NO  [Picture  or  Pattern]  FILES FOUND!!");
         p.platform.new_line();
         return FailureOutcome::go_on;
     }},
    // A glyph string the interpreter refuses: the text goes on, with what
    // was drawn of the glyph kept.
    {{illegal_function_call, 0},
     FailureSite::glyph_draw,
     [](const RowContext& p) {
         status_message(p, "ERROR IN FONT FILE !");
         p.platform.message_pause();
         return FailureOutcome::go_on;
     }},
    // 2: an image placed where it does not fit, and every other code 5.
    {{illegal_function_call, 0},
     std::nullopt,
     [](const RowContext& p) {
         status_message(p, "NOT ENOUGH ROOM FOR PATTERN TO FIT!!");
         p.platform.message_pause();
         p.band.beep_and_reset();
         p.band.show_cursor_readout();
         return FailureOutcome::end_at_key_wait;
     }},
    // 3: the start-up load; back to the setup dialog without a message.
    {{},
     FailureSite::startup_load,
     [](const RowContext& p) {
         p.platform.set_text_mode();
         p.platform.set_text_colours(14, 1, 1);
         p.platform.clear_screen();
         p.sounds.click();
         return FailureOutcome::restart_setup;
     }},
    // 4: the load command.
    {{},
     FailureSite::picture_load,
     [](const RowContext& p) {
         status_message(p, ".PIC FILE NOT FOUND!");
         p.platform.message_pause();
         return FailureOutcome::ask_again;
     }},
    // 5 to 9: disk failures a user can mend; the command is told so.
    {{disk_full, 0}, std::nullopt, [](const RowContext& p) { return disk_row(p, "DISK FULL!!"); }},
    {{device_unavailable, 0},
     std::nullopt,
     [](const RowContext& p) { return disk_row(p, "DEVICE NOT AVAILABLE!!"); }},
    {{write_protected, 0},
     std::nullopt,
     [](const RowContext& p) { return disk_row(p, "DISK WRITE PROTECTED!!"); }},
    {{disk_not_ready, 0},
     std::nullopt,
     [](const RowContext& p) { return disk_row(p, "DISK NOT READY!!"); }},
    {{too_many_files, path_not_found},
     std::nullopt,
     [](const RowContext& p) { return disk_row(p, "DEVICE NOT AVAILABLE!!"); }},
    // 10: a help file that cannot be opened, shown on the help screen.
    {{},
     FailureSite::help_open,
     [](const RowContext& p) {
         print_at(p.platform, 12, 1, "HELP FILE NOT FOUND!");
         p.platform.new_line();
         p.sounds.click();
         print_at(p.platform, 14, 1, "HELP FILES MUST BE ON DEFAULT DRIVE!!");
         print_at(p.platform, 18, 1, "PRESS ANY KEY TO RESUME");
         p.platform.wait_key();
         return FailureOutcome::leave_help;
     }},
    // 11: a pattern file that cannot be read.
    {{},
     FailureSite::pattern_load,
     [](const RowContext& p) {
         status_message(p, "PATTERN NOT FOUND!");
         p.platform.message_pause();
         p.band.beep_and_reset();
         return FailureOutcome::end_command;
     }},
    // 12: a missing font file.
    {{file_not_found, 0},
     FailureSite::font_open,
     [](const RowContext& p) {
         status_message(p, "FONT FILE NOT FOUND!");
         p.platform.message_pause();
         return FailureOutcome::ask_again;
     }},
    // 13: a font file with too few entries (the width or the glyph read).
    {{input_past_end, 0},
     FailureSite::font_width_read,
     [](const RowContext& p) {
         status_message(p, "ERROR IN FONT FILE !");
         p.platform.message_pause();
         return FailureOutcome::ask_again;
     },
     FailureSite::font_glyph_read},
}};

bool row_matches(const FailureRow& row, int code, FailureSite site) {
    const bool any_code = row.codes[0] == 0;
    if (!any_code && code != row.codes[0] && code != row.codes[1]) return false;
    return !row.site || *row.site == site || (row.also_site && *row.also_site == site);
}

}  // namespace

FailureOutcome FailureHandler::report(int code, FailureSite site) {
    if (!installed_) fatal_exit(code, site);
    const RowContext context{platform_, band_, sounds_};
    for (const FailureRow& row : failure_table) {
        if (!row_matches(row, code, site)) continue;
        return row.act(context);
    }
    // Row 14: anything else.
    fatal_exit(code, site);
}

void FailureHandler::fatal_exit(int code, FailureSite site) {
    platform_.set_text_mode();
    platform_.set_text_colours(14, 1, 0);
    platform_.clear_screen();
    print_at(platform_, 12, 1,
             "ERROR" + numeric_print(code) + " IN LINE" + numeric_print(site_number(site)));
    platform_.new_line();
    print_at(platform_, 15, 24, "PRESS ANY KEY TO RETURN TO SYSTEM");
    platform_.new_line();
    platform_.wait_key();
    platform_.clear_screen();
    platform_.terminate();
}

void end_program(Platform& platform) {
    platform.set_text_mode();
    platform.set_text_colours(14, 1, 0);
    platform.clear_screen();
    platform.terminate();
}

}  // namespace zadiriz
