// SPDX-License-Identifier: GPL-2.0-or-later
// zadiriz on the web page: drive C is the browser's storage (mounted and
// filled by the page before main starts), the font and help files come
// packed with the page, and the first argument, when given, is a key script
// the page fetched (?keys=NAME) to be typed before the keyboard.
#include <emscripten.h>
#include <unistd.h>

#include "files/picture_file.h"
#include "formats/picture_format.h"
#include "host/program_host.h"
#include "platform/headless/key_script.h"
#include "platform/headless/key_script_file.h"
#include "platform/web/web_backend.h"
#include "shell/program.h"

using namespace zadiriz;

namespace {

constexpr const char* drive_folder = "/drive";
constexpr const char* data_folder = "/data";

// clang-format off
EM_JS(void, page_say, (const char* text), { Module.page.say(UTF8ToString(text)); });
EM_JS(void, page_ended, (), { Module.page.ended(); });
// Reads the browser's storage afresh into the drive's folder.
EM_ASYNC_JS(void, page_refresh_drive, (), { await Module.page.refreshDrive(); });
// clang-format on

std::vector<ScriptItem> read_script(const char* path) {
    std::string error;
    const std::optional<std::string> text = read_key_script_file(path, error);
    if (!text) {
        page_say(("The key script " + std::string(path) + " " + error).c_str());
        return {};
    }
    try {
        return parse_key_script(*text, path);
    } catch (const KeyScriptError& error) {
        page_say(error.what());
        return {};
    }
}

// The picture's own name, without the drive it was saved to.
std::string file_name_of(const std::string& picture_name) {
    const auto colon = picture_name.find(':');
    return colon == std::string::npos ? picture_name : picture_name.substr(colon + 1);
}

}  // namespace

int main(int argc, char** argv) {
    Drives drives;
    drives.mount('C', drive_folder);
    drives.set_data_folder(data_folder);
    // Other tabs of the page share drive C: what they saved is seen here.
    drives.before_scan = [](const std::filesystem::path&) { page_refresh_drive(); };

    WebBackend backend(argc > 1 ? read_script(argv[1]) : std::vector<ScriptItem>{});
    // The page asks for no dumps, no tone log and no monochrome display.
    const CommandLine options;
    TextOut errors(STDERR_FILENO);
    run_program(options, backend, drives, errors, [&backend](Program& program) {
        backend.set_hooks(WebPageHooks{
            [&program] { return program.drawing_changed_since_saved(); },
            [&program] {
                return std::pair{file_name_of(program.picture.name),
                                 picture_file_bytes(program.picture_to_keep())};
            },
        });
    });
    // The program is gone: the page asks nothing more of it.
    backend.set_hooks({});
    page_ended();
    return 0;
}
