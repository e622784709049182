// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/program_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <string>

#include "files/picture_file.h"
#include "host/window_loader.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script_file.h"
#include "platform/platform.h"
#include "platform/png_writer.h"
#include "platform/text_dump.h"
#include "shell/program.h"
#include "shell/recovery_file.h"

namespace zadiriz {

namespace fs = std::filesystem;

namespace {

bool write_text_file(const std::string& path, const std::string& text) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && done == text.size();
}

int write_dumps(const CommandLine& options, const ScreenState& screen, TextOut& errors) {
    int status = 0;
    if (options.dump_pic) {
        const auto bytes = picture_file_bytes(screen.video);
        if (!write_text_file(*options.dump_pic, std::string(bytes.begin(), bytes.end()))) {
            errors << "zadiriz: cannot write the picture dump " << *options.dump_pic << '\n';
            status = 1;
        }
    }
    if (options.dump_png) {
        IndexedFrame frame;
        render_frame(screen, BlinkPhase{}, frame);
        std::string error;
        if (!write_indexed_png(*options.dump_png, frame, error)) {
            errors << "zadiriz: cannot write the PNG dump " << *options.dump_png << ": " << error
                   << '\n';
            status = 1;
        }
    }
    if (options.dump_text && !write_text_file(*options.dump_text, screen_text_utf8(screen))) {
        errors << "zadiriz: cannot write the text dump " << *options.dump_text << '\n';
        status = 1;
    }
    return status;
}

}  // namespace

fs::path find_data_folder() {
    std::error_code error;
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
    if (options.keys_file || options.headless) {
        std::vector<ScriptItem> script;
        if (options.keys_file) {
            std::string why;
            const std::optional<std::string> text = read_key_script_file(*options.keys_file, why);
            if (!text) {
                errors << "zadiriz: cannot read the key script " << *options.keys_file << ": "
                       << why << '\n';
                status = 2;
                return nullptr;
            }
            try {
                script = parse_key_script(
                    *text, *options.keys_file == "-" ? "<stdin>" : *options.keys_file);
            } catch (const KeyScriptError& error) {
                errors << "zadiriz: " << error.what() << '\n';
                status = 2;
                return nullptr;
            }
        }
        return std::make_unique<HeadlessBackend>(std::move(script));
    }
    WindowOptions window;
    window.scale = options.scale;
    window.fullscreen = options.fullscreen;
    window.mute = options.mute;
    window.no_grab = options.no_grab;
    window.screenshot_folder =
        drives.folder_of(drives.current_drive()).value_or(fs::current_path());
    std::string error;
    auto backend = open_window_backend(window, error);
    if (!backend) {
        errors << "zadiriz: " << error << '\n';
        status = 1;
    }
    return backend;
}

void show_start_failure(Backend& backend, Drives& drives, const std::string& why,
                        const std::atomic<int>* ending_signal) {
    Platform::Options platform_options;
    platform_options.ending_signal = ending_signal;
    Platform platform(backend, drives, platform_options);
    // The reason names a host file, which may hold any bytes: the screen
    // shows the printable ones.
    std::string shown = why;
    for (char& c : shown)
        if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') c = '?';
    platform.set_text_mode();
    platform.set_text_colours(14, 1, 0);
    platform.clear_screen();
    int row = 10;
    for (std::size_t at = 0; at < shown.size() && row < 20; at += text_columns - 2, ++row) {
        platform.locate(row, 2);
        platform.print(std::string_view(shown).substr(at, text_columns - 2));
    }
    platform.locate(row + 2, 24);
    platform.print("PRESS ANY KEY TO RETURN TO SYSTEM");
    platform.set_close_request_handler([&platform] { platform.terminate(); });
    try {
        platform.wait_key();
    } catch (const ProgramEnded&) {
    } catch (const ProgramSignalled&) {
    } catch (const InputExhausted&) {
    }
    platform.set_close_request_handler(nullptr);
    platform.finish();
}

int run_program(const CommandLine& options, Backend& backend, Drives& drives, TextOut& errors,
                const std::function<void(Program&)>& attach,
                const std::atomic<int>* ending_signal) {
    std::optional<TextOut> tone_log;
    Platform::Options platform_options;
    platform_options.monochrome = options.monochrome;
    platform_options.ending_signal = ending_signal;
    if (options.tone_log) {
        const int fd =
            ::open(options.tone_log->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
        if (fd < 0) {
            errors << "zadiriz: cannot open the tone log " << *options.tone_log << '\n';
            return 1;
        }
        platform_options.tone_log = &tone_log.emplace(fd, true);
    }
    Platform platform(backend, drives, platform_options);
    Program program(platform);
    // Started with a picture: the setup dialog offers it, under the name
    // the program knows it by.
    if (options.picture_name) {
        program.picture.name = *options.picture_name;
        program.picture.start_name =
            options.picture_name->substr(0, options.picture_name->find('.'));
    }
    if (attach) attach(program);
    try {
        program.run();
    } catch (const ProgramSignalled&) {
        if (const auto kept = keep_unsaved_drawing(program)) {
            const char drive = kept->drive;
            const auto folder = drives.folder_of(drive);
            if (kept->failure != 0)
                errors << "zadiriz: the unsaved drawing is lost: no file could be written in "
                       << (folder ? folder->string() : std::string(1, drive) + ":") << '\n';
            else
                errors << "zadiriz: the unsaved drawing is kept in "
                       << (folder ? (*folder / kept->name).string() : kept->name) << '\n';
        }
        write_dumps(options, platform.screen(), errors);
        throw;
    }
    return write_dumps(options, platform.screen(), errors);
}

}  // namespace zadiriz
