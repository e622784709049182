// zadiriz: the host program. Parses the command line, mounts the drives,
// picks the back-end, runs the program and writes the dumps.
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "convert/conversion.h"
#include "files/picture_file.h"
#include "platform/command_line.h"
#include "platform/frame.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/key_script_file.h"
#include "platform/png_writer.h"
#include "platform/text_dump.h"
#include "platform/window/window_backend.h"
#include "shell/program.h"

#ifndef ZADIRIZ_VERSION
#define ZADIRIZ_VERSION "0.0"
#endif

namespace fs = std::filesystem;
using namespace zadiriz;

namespace {

// Installed: <prefix>/bin/zadiriz finds <prefix>/share/zadiriz. From the
// build tree: the source tree's data folder.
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

bool write_text_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    return static_cast<bool>(out);
}

int write_dumps(const CommandLine& options, const ScreenState& screen) {
    int status = 0;
    if (options.dump_pic) {
        const auto bytes = picture_file_bytes(screen.video);
        if (!write_text_file(*options.dump_pic, std::string(bytes.begin(), bytes.end()))) {
            std::cerr << "zadiriz: cannot write the picture dump " << *options.dump_pic << '\n';
            status = 1;
        }
    }
    if (options.dump_png) {
        IndexedFrame frame;
        render_frame(screen, BlinkPhase{}, frame);
        std::string error;
        if (!write_indexed_png(*options.dump_png, frame, error)) {
            std::cerr << "zadiriz: cannot write the PNG dump " << *options.dump_png << ": " << error
                      << '\n';
            status = 1;
        }
    }
    if (options.dump_text && !write_text_file(*options.dump_text, screen_text_utf8(screen))) {
        std::cerr << "zadiriz: cannot write the text dump " << *options.dump_text << '\n';
        status = 1;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    // A file-size limit (ulimit -f) would otherwise kill the program in the
    // middle of a save; ignored, the write fails with EFBIG, a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    const CommandLineResult parsed =
        parse_command_line(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        std::cerr << "zadiriz: " << parsed.error << '\n';
        return 2;
    }
    const CommandLine& options = parsed.options;
    if (options.help) {
        std::cout << usage_text();
        return 0;
    }
    if (options.version) {
        std::cout << "zadiriz " << ZADIRIZ_VERSION << '\n';
        return 0;
    }

    if (options.conversion) return run_conversion(*options.conversion, std::cout, std::cerr);

    Drives drives;
    for (const auto& [letter, folder] : options.drives) drives.mount(letter, folder);
    // Started with a picture: its folder is drive C, and the setup dialog
    // offers its name.
    std::string start_name;
    if (options.picture_file) {
        const fs::path picture = fs::absolute(*options.picture_file);
        drives.mount('C', picture.parent_path());
        start_name = picture.stem().string();
        for (char& c : start_name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    drives.set_data_folder(find_data_folder());

    std::unique_ptr<Backend> backend;
    if (options.keys_file || options.headless) {
        std::vector<ScriptItem> script;
        if (options.keys_file) {
            std::string why;
            const std::optional<std::string> text = read_key_script_file(*options.keys_file, why);
            if (!text) {
                std::cerr << "zadiriz: cannot read the key script " << *options.keys_file << ": "
                          << why << '\n';
                return 2;
            }
            try {
                script = parse_key_script(
                    *text, *options.keys_file == "-" ? "<stdin>" : *options.keys_file);
            } catch (const KeyScriptError& error) {
                std::cerr << "zadiriz: " << error.what() << '\n';
                return 2;
            }
        }
        backend = std::make_unique<HeadlessBackend>(std::move(script));
    } else {
        WindowOptions window;
        window.scale = options.scale;
        window.fullscreen = options.fullscreen;
        window.mute = options.mute;
        window.no_grab = options.no_grab;
        window.screenshot_folder =
            drives.folder_of(drives.current_drive()).value_or(fs::current_path());
        std::string error;
        backend = make_window_backend(window, error);
        if (!backend) {
            std::cerr << "zadiriz: " << error << '\n';
            return 1;
        }
    }

    std::ofstream tone_log;
    Platform::Options platform_options;
    platform_options.monochrome = options.monochrome;
    if (options.tone_log) {
        tone_log.open(*options.tone_log, std::ios::app);
        if (!tone_log) {
            std::cerr << "zadiriz: cannot open the tone log " << *options.tone_log << '\n';
            return 1;
        }
        platform_options.tone_log = &tone_log;
    }
    Platform platform(*backend, drives, platform_options);
    Program program(platform);
    if (!start_name.empty()) program.picture.start_name = start_name;
    program.run();
    return write_dumps(options, platform.screen());
}
