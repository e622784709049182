// SPDX-License-Identifier: GPL-2.0-or-later
#include "help/help_viewer.h"

#include <string>
#include <string_view>

#include "interaction/commands.h"
#include "interaction/kept_screen.h"
#include "platform/item_reader.h"

namespace zadiriz {

namespace {

constexpr int page_count = 8;
constexpr int body_first_row = 4;
constexpr int body_last_row = 24;
constexpr int footer_row = 25;
constexpr std::size_t key_column_width = 9;

// A drive that is not ready may be mended while the message shows, so the
// page is read again; after this many failures in a row the viewer gives
// up as for a missing file, instead of beeping for ever.
constexpr int disk_attempts = 3;

namespace colour {
constexpr int title = 15;
constexpr int subtitle = 12;
constexpr int key_column = 10;
constexpr int description = 14;
constexpr int footer = 12;
constexpr int background = 1;
}  // namespace colour

std::string help_file_name(int page) { return "RIR-" + std::to_string(page) + ".HLP"; }

// Nothing is ever written past the 80th column, so no line of a page can
// wrap onto the next row or scroll the screen.
std::string_view fitted(std::string_view text) { return text.substr(0, text_columns); }

void blank_page(const DrawingTools& s) {
    s.text_screen.set_text_colours(colour::title, std::nullopt, std::nullopt);
    s.text_screen.clear_screen();
    s.text_screen.locate(1, 1, false);
}

void show_body_line(const DrawingTools& s, int row, std::string_view line) {
    const std::string_view shown = fitted(line);
    s.text_screen.locate(row, 1, false);
    s.text_screen.set_text_colours(colour::key_column, std::nullopt, std::nullopt);
    s.text_screen.print(shown.substr(0, key_column_width));
    if (shown.size() > key_column_width) {
        s.text_screen.set_text_colours(colour::description, std::nullopt, std::nullopt);
        s.text_screen.print(shown.substr(key_column_width));
    }
}

enum class PageOutcome { shown, disk_failed, leave_help };

PageOutcome page_failed(FailureOutcome outcome) {
    return outcome == FailureOutcome::leave_help ? PageOutcome::leave_help
                                                 : PageOutcome::disk_failed;
}

// Reads the page's file and shows it. A file that cannot be opened or
// whose title and subtitle cannot be read goes to the failure handler,
// which either reports a disk failure (and the page is tried again) or
// shows its own screen, after which the viewer is left.
PageOutcome show_page(const DriveTools& s, int page) {
    // Far more than a screen's worth; a bigger file is cut.
    constexpr std::size_t max_help_file_bytes = 64 * 1024;
    const FileRead file = s.drives.read_data_file(help_file_name(page), max_help_file_bytes);
    if (file.failure != 0)
        return page_failed(s.failures.report(file.failure, FailureSite::help_open));
    ItemReader reader(file.bytes);
    std::string title, subtitle;
    for (std::string* text : {&title, &subtitle}) {
        const FailureOutcome outcome =
            s.failures.check(reader.read_text(*text), FailureSite::help_open);
        // A field the reader refused that the handler let go on is shown as read.
        if (outcome == FailureOutcome::leave_help) return PageOutcome::leave_help;
    }

    s.text_screen.print(fitted(title));
    s.text_screen.new_line();
    s.text_screen.set_text_colours(colour::subtitle, std::nullopt, std::nullopt);
    s.text_screen.print(fitted(subtitle));
    s.text_screen.new_line();
    s.text_screen.locate(body_first_row, 1, false);

    // The last field is the footer. Body lines beyond the screen's rows are
    // read but not shown; a file of two fields has neither body nor footer.
    std::string field;
    int row = body_first_row;
    while (!reader.at_end()) {
        (void)reader.read_text(field);
        if (reader.at_end()) {
            s.text_screen.locate(footer_row, 1, false);
            s.text_screen.set_text_colours(colour::footer, std::nullopt, std::nullopt);
            s.text_screen.print(fitted(field));
            break;
        }
        if (row <= body_last_row) show_body_line(s, row++, field);
    }
    return PageOutcome::shown;
}

// Waits on a shown page: false for Esc, true after paging.
bool page_keys(const DrawingTools& s, int& page) {
    for (;;) {
        const Key key = s.keys.wait_key();
        if (key.extended()) continue;
        if (key.character == chars::escape) return false;
        if (key.character == '-') {
            page = page == 1 ? page_count : page - 1;
            return true;
        }
        if (key.character == '+') {
            page = page == page_count ? 1 : page + 1;
            return true;
        }
    }
}

}  // namespace

void show_help(const DriveTools& s, int first_page) {
    int page = first_page < 1 || first_page > page_count ? 1 : first_page;
    const ScreenState kept = s.text_screen.screen();
    s.text_screen.set_text_mode();
    s.text_screen.set_text_colours(colour::title, colour::background, std::nullopt);
    blank_page(s);
    int failures = 0;
    for (;;) {
        const PageOutcome outcome = show_page(s, page);
        if (outcome == PageOutcome::leave_help) break;
        if (outcome == PageOutcome::shown) {
            failures = 0;
            if (!page_keys(s, page)) break;
        } else if (++failures == disk_attempts) {
            // Reported on the help screen like any unreadable file, after
            // which the viewer is left.
            if (s.failures.report(failure_codes::file_not_found, FailureSite::help_open) ==
                FailureOutcome::leave_help)
                break;
        }
        blank_page(s);
    }

    return_to_graphics(s.text_screen, s.canvas, kept);
    s.sounds.click();
}

void show_help_over_undo(const DriveTools& s, int first_page) {
    const CursorHidden hidden(s.cursor);
    s.history.mark();
    show_help(s, first_page);
}

ResumePoint help_command(const DriveTools& s) {
    show_help(s, 1);
    return ResumePoint::wait_key;
}

}  // namespace zadiriz
