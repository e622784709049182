// SPDX-License-Identifier: GPL-2.0-or-later
// The directory command (Alt+D): the picture and pattern files of a drive
// and its free space on the text screen, then back to the drawing.
#include "files/directory_listing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "interaction/commands.h"
#include "interaction/kept_screen.h"

namespace zadiriz {

namespace {

constexpr int listing_foreground = 15;
constexpr int listing_background = 4;
constexpr int free_space_foreground = 10;
constexpr int key_prompt_foreground = 30;  // yellow, blinking
constexpr int entry_width = 13;            // 12 characters and a blank
constexpr int bytes_per_sector = 512;
// Rows of entries on one screen: below them stay the empty row, the
// free-space row and the key prompt on row 25.
constexpr int listing_rows = 22;

// Pictures, patterns and any other extension that begins with P.
bool listed(const std::string& name) {
    const auto dot = name.find('.');
    return dot != std::string::npos && dot + 1 < name.size() && name[dot + 1] == 'P';
}

// The blinking prompt on row 25, then any key.
void wait_for_any_key(const DrawingTools& s) {
    s.text_screen.set_text_colours(key_prompt_foreground, std::nullopt, std::nullopt);
    (void)s.speaker.tone(970, 5);
    s.band.print(27, "PRESS ANY KEY TO CONTINUE");
    s.text_screen.set_text_colours(listing_foreground, std::nullopt, std::nullopt);
    s.keys.wait_key();
}

// A list longer than one screen is shown a screen at a time, each ended by
// the key prompt, so that no row runs into the prompt.
void list_drive(const DriveTools& s, char letter) {
    FileList files = s.drives.list_files(letter, "");
    if (files.failure == 0) {
        std::erase_if(files.names, [](const std::string& name) { return !listed(name); });
        if (files.names.empty()) files.failure = failure_codes::file_not_found;
    }
    if (files.failure != 0) {
        // Prints the message on this screen and goes on.
        (void)s.failures.report(files.failure, FailureSite::directory_listing);
        return;
    }
    int rows = 0;
    for (std::size_t i = 0; i < files.names.size(); ++i) {
        s.text_screen.print(directory_entry(files.names[i]));
        if (s.text_screen.current_column() + entry_width < text_columns) {
            s.text_screen.print(" ");
            continue;
        }
        s.text_screen.new_line();
        if (++rows == listing_rows && i + 1 < files.names.size()) {
            wait_for_any_key(s);
            s.text_screen.clear_screen();
            rows = 0;
        }
    }
    if (s.text_screen.current_column() != 1) s.text_screen.new_line();
}

void show_free_space(const DriveTools& s, char letter) {
    s.text_screen.set_text_colours(free_space_foreground, std::nullopt, std::nullopt);
    s.text_screen.new_line();
    s.text_screen.print(std::string("DIRECTORY FOR DRIVE ") + letter + ":");
    // A drive whose folder cannot be asked shows no free space.
    const FreeSpace space = s.drives.disk_free_space(letter - 'A' + 1);
    const double free_bytes =
        space.failure != 0 ? 0.0
                           : static_cast<double>(static_cast<float>(space.sectors_per_cluster) *
                                                 static_cast<float>(bytes_per_sector) *
                                                 static_cast<float>(space.free_clusters));
    s.text_screen.print("      " + single_precision_print(free_bytes) + "  BYTES FREE");
}

}  // namespace

std::string single_precision_print(double value) {
    std::string sign = value < 0 ? "-" : " ";
    const double magnitude = std::fabs(value);
    char digits[32];
    // Seven significant digits decide between the two forms, so 9999999.5
    // is already 1E+07.
    std::snprintf(digits, sizeof digits, "%.6E", magnitude);
    const double rounded = std::strtod(digits, nullptr);
    if (rounded < 1e7) {
        std::snprintf(digits, sizeof digits, "%.7G", magnitude);
        return sign + digits + " ";
    }
    // d.dddddd without its trailing zeros, then E+nn.
    std::string text(digits);
    const auto e = text.find('E');
    std::string mantissa = text.substr(0, e);
    while (mantissa.back() == '0') mantissa.pop_back();
    if (mantissa.back() == '.') mantissa.pop_back();
    const int exponent = std::atoi(text.c_str() + e + 1);
    std::snprintf(digits, sizeof digits, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return sign + mantissa + digits + " ";
}

std::string directory_entry(const std::string& name) {
    const auto dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::string entry = stem.substr(0, 8);
    entry.resize(8, ' ');
    entry += dot == std::string::npos ? ' ' : '.';
    entry += extension.substr(0, 3);
    entry.resize(12, ' ');
    return entry;
}

ResumePoint directory_command(const FileCommands& s) {
    std::string answer;
    do {
        s.band.beep_and_clear();
        s.band.print(1, "DIRECTORY FOR DRIVE ");
        answer = s.input.read_status_line(1);
    } while (answer.empty());
    if (is_escape(answer)) {
        s.band.beep_and_reset();
        return ResumePoint::show_readout;
    }
    const char letter = answer[0];
    {
        const CursorHidden hidden(s.cursor);
        const ScreenState kept = s.text_screen.screen();

        s.text_screen.set_text_mode();
        s.text_screen.set_text_colours(listing_foreground, listing_background, listing_background);
        s.text_screen.clear_screen();
        if (s.drives.check_drive(letter - 'A') == 0) {
            s.text_screen.print(std::string(1, letter) + ":  IS NOT A VALID DRIVE!!");
            s.text_screen.new_line();
        } else {
            list_drive(s, letter);
            show_free_space(s, letter);
        }

        wait_for_any_key(s);

        return_to_graphics(s.text_screen, s.canvas, kept);
    }
    s.band.beep_and_reset();
    return ResumePoint::show_readout;
}

}  // namespace zadiriz
