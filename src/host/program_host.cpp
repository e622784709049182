// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/program_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <span>
#include <string>

#include "files/picture_file.h"
#include "host/backends.h"
#include "platform/file_replacing.h"
#include "platform/frame.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/text_dump.h"
#include "shell/program.h"
#include "shell/recovery_file.h"

namespace zadiriz {

namespace fs = std::filesystem;

namespace {

// One line for each dump that cannot be written; 1 when there was one.
int write_dumps(const CommandLine& options, const ScreenState& screen, TextOut& errors) {
    int status = 0;
    // A failed dump adds its line to errors and sets status, and the next dump is still tried.
    // Nothing sets status back to 0, so one failure among three still gives 1.
    const auto write = [&](const std::string& what, const std::string& path,
                           std::span<const std::uint8_t> bytes) {
        const std::string why = write_output_file(path, bytes);
        if (why.empty()) return;
        errors << "zadiriz: cannot write the " << what << ' ' << printable_name(path) << ": " << why
               << '\n';
        status = 1;
    };
    if (options.dump_pic)
        write("picture dump", *options.dump_pic, picture_file_bytes(screen.video));
    if (options.dump_png) {
        IndexedFrame frame;
        // The blink phase is a default one, not the phase at the moment the run ended, so the
        // image does not depend on when that was.
        render_frame(screen, BlinkPhase{}, frame);
        std::string error;
        if (!write_indexed_png(*options.dump_png, frame, error)) {
            errors << "zadiriz: cannot write the PNG dump " << printable_name(*options.dump_png)
                   << ": " << error << '\n';
            status = 1;
        }
    }
    if (options.dump_text) {
        const std::string text = screen_text_utf8(screen);
        write("text dump", *options.dump_text,
              std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    return status;
}

// The end of a run: the tone log's last lines and the dumps. A log that
// lost a line is reported as a dump that cannot be written is.
int finish_run(const CommandLine& options, const ScreenState& screen,
               std::optional<TextOut>& tone_log, TextOut& errors) {
    int status = 0;
    if (tone_log) {
        // Flushed before error() is asked, so that a failure on the last buffered lines is counted
        // too.
        tone_log->flush();
        if (const int error = tone_log->error()) {
            errors << "zadiriz: cannot write the tone log " << printable_name(*options.tone_log)
                   << ": " << std::strerror(error) << '\n';
            status = 1;
        }
    }
    // Both sides are 0 or 1 and are joined with a bitwise or: the dumps are written even when the
    // log failed, and 1 | 0 still gives 1.
    return write_dumps(options, screen, errors) | status;
}

}  // namespace

fs::path find_data_folder() {
    std::error_code error;
    // The link names the running binary: /usr/bin/zadiriz gives /usr, then /usr/share/zadiriz.
    // With the error_code overloads a failure falls through to the next place instead of throwing.
    const fs::path exe = fs::read_symlink("/proc/self/exe", error);
    if (!error) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "zadiriz";
        if (fs::is_directory(installed, error)) return installed;
    }
#ifdef ZADIRIZ_SOURCE_DATA_DIR
    if (fs::is_directory(ZADIRIZ_SOURCE_DATA_DIR, error)) return ZADIRIZ_SOURCE_DATA_DIR;
#endif
    return {};
}

void mount_drives(const CommandLine& options, Drives& drives) {
    for (const auto& [letter, folder] : options.drives) drives.mount(letter, folder);
    // Started with a picture: its folder is drive C.
    if (options.picture_file) drives.mount('C', fs::absolute(*options.picture_file).parent_path());
    drives.set_data_folder(find_data_folder());
}

std::unique_ptr<Backend> open_backend(const CommandLine& options, const Drives& drives,
                                      TextOut& errors, int& status) {
    BackendOpening opening =
        chosen_backend(options.backend_settings).open(options.backend_settings, drives);
    if (!opening.backend) {
        errors << "zadiriz: " << opening.error << '\n';
        // Written only on failure: after a success the caller's status is as it was, so the
        // returned pointer is what tells the two apart.
        status = opening.status;
    }
    return std::move(opening.backend);
}

void show_start_failure(Backend& backend, Drives& drives, const std::string& why,
                        const std::atomic<int>* ending_signal) {
    Platform::Options platform_options;
    platform_options.ending_signal = ending_signal;
    Platform platform(backend, drives, platform_options);
    // The reason names a host file, which may hold any bytes: the screen
    // shows the printable ones.
    std::string shown = why;
    // Works byte by byte, so a letter that takes two bytes in UTF-8 shows as two question marks.
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') c = '?';
    platform.set_text_mode();
    platform.set_text_colours(14, 1, 0);
    platform.clear_screen();
    int row = 10;
    // Each row takes text_columns - 2 characters from column 2. Rows 10 to 19 are used and
    // anything longer is cut. The loop leaves row one past the last line: a reason of one line
    // ends with row 11, and the prompt below goes to row 13.
    for (std::size_t at = 0; at < shown.size() && row < 20; at += text_columns - 2, ++row) {
        platform.locate(row, 2);
        platform.print(std::string_view(shown).substr(at, text_columns - 2));
    }
    platform.locate(row + 2, 24);
    platform.print("PRESS ANY KEY TO RETURN TO SYSTEM");
    platform.set_close_request_handler([&platform] { platform.terminate(); });
    // A key, a close request, a signal or the end of the input all just end the wait. They are
    // caught here so that finish() below is reached; a caller that must end by the signal has to
    // look at ending_signal itself.
    try {
        platform.wait_key();
    } catch (const ProgramEnded&) {
    } catch (const ProgramSignalled&) {
    } catch (const InputExhausted&) {
    }
    // The handler holds a reference to the local platform, so it is taken away before the back-end
    // is finished and platform goes out of scope.
    platform.set_close_request_handler(nullptr);
    platform.finish();
}

int run_program(const CommandLine& options, Backend& backend, Drives& drives, TextOut& errors,
                const std::function<void(Program&)>& attach,
                const std::atomic<int>* ending_signal) {
    // Declared before platform, which gets a pointer to the log inside it: locals are destroyed in
    // reverse order, so the log outlives its user. It stays empty when no log is asked for.
    std::optional<TextOut> tone_log;
    Platform::Options platform_options;
    platform_options.monochrome = options.monochrome;
    platform_options.ending_signal = ending_signal;
    if (options.tone_log) {
        std::string why;
        // Opened before the platform and the program exist, so a log that cannot be opened ends
        // the run with 1 before anything is drawn.
        const int fd = open_output_in_place(*options.tone_log, true, why);
        if (fd < 0) {
            errors << "zadiriz: cannot open the tone log " << printable_name(*options.tone_log)
                   << ": " << why << '\n';
            return 1;
        }
        platform_options.tone_log = &tone_log.emplace(fd, true);
    }
    Platform platform(backend, drives, platform_options);
    Program program(platform);
    // Started with a picture: the setup dialog offers it, under the name
    // the program knows it by.
    if (options.picture_name) {
        // HOUSE.PIC gives the start name HOUSE; a name without a dot is taken whole, since find
        // then returns npos.
        program.picture.name = *options.picture_name;
        program.picture.start_name =
            options.picture_name->substr(0, options.picture_name->find('.'));
    }
    if (attach) attach(program);
    try {
        program.run();
    } catch (const ProgramSignalled&) {
        // The stack of run() is unwound by now, but program is declared outside the try and still
        // holds the drawing. It is kept first, before the back-end is finished and before any dump
        // is tried.
        const auto kept = keep_unsaved_drawing(program, user_state_folder());
        // The run was cut short before the program could finish with the
        // back-end itself; finished, a terminal is sane again for the report.
        platform.set_close_request_handler(nullptr);
        platform.finish();
        // Empty when there was nothing to keep, and then nothing is said. Otherwise the failure is
        // tested first, then a folder outside the drives, and last the drive; a drive with no
        // folder is named by its letter or the bare file name.
        if (kept) {
            const char drive = kept->drive;
            const auto folder = drives.folder_of(drive);
            if (kept->failure != 0)
                errors << "zadiriz: the unsaved drawing is lost: no file could be written in "
                       << printable_name(folder ? folder->string() : std::string(1, drive) + ":")
                       << '\n';
            else if (!kept->outside_folder.empty())
                errors << "zadiriz: the unsaved drawing is kept in "
                       << printable_name((kept->outside_folder / kept->name).string()) << '\n';
            else
                errors << "zadiriz: the unsaved drawing is kept in "
                       << printable_name(folder ? (*folder / kept->name).string() : kept->name)
                       << '\n';
        }
        // The status is dropped because the signal decides how the process ends, but failed dumps
        // still get their lines. Rethrowing destroys program, platform and the log before the
        // caller sees the exception.
        finish_run(options, platform.screen(), tone_log, errors);
        throw;
    }
    return finish_run(options, platform.screen(), tone_log, errors);
}

}  // namespace zadiriz
