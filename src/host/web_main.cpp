// SPDX-License-Identifier: GPL-2.0-or-later
// zadiriz on the web page: drive C is the browser's storage (mounted and
// filled by the page before main starts), the font and help files come
// packed with the page, and the first argument, when given, is a key script
// the page fetched (?keys=NAME) to be typed before the keyboard.
#include <emscripten.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>

#include "convert/colour_mapping.h"
#include "convert/screen_fit.h"
#include "convert/unshown_bytes.h"
#include "files/picture_file.h"
#include "formats/colour_tag.h"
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

// The palette and background among whose four colours, as the screen shows
// them, lies every pixel of the page's RGBA image, if there are such.
std::optional<ScreenColours> screen_colours_of(const std::uint32_t* rgba, std::size_t pixels) {
    for (int palette = 0; palette < 2; ++palette) {
        for (int background = 0; background < 16; ++background) {
            std::array<std::uint32_t, 4> shown = shown_colours({palette, background});
            // As the page's ImageData holds them: R, G, B, A bytes.
            for (std::uint32_t& rgb : shown)
                rgb = 0xFF000000u | (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
            bool all = true;
            for (std::size_t i = 0; i < pixels && all; ++i)
                all = std::find(shown.begin(), shown.end(), rgba[i]) != shown.end();
            if (all) return ScreenColours{palette, background};
        }
    }
    return std::nullopt;
}

// A dropped image, decoded by the browser, as the converter makes a picture
// of it: a screen's own image (320 by 200 in the four colours of one
// palette and background) value for value, any other fitted to the screen
// and mapped to the colours that suit it best, with diffusion. The picture
// carries its colours in its tag, unless the image brings what the picture
// held beyond the screen (`unshown`, from its private chunk): then that,
// byte for byte.
VideoMemory picture_of_image(int width, int height, const std::uint8_t* rgba, double pixel_aspect,
                             std::span<const std::uint8_t> unshown, ScreenColours& colours) {
    VideoMemory video{};
    const auto pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    std::vector<std::uint32_t> words(pixels);
    std::memcpy(words.data(), rgba, pixels * 4);
    const std::optional<ScreenColours> exact = width == screen_width && height == screen_height
                                                   ? screen_colours_of(words.data(), pixels)
                                                   : std::nullopt;
    if (exact) {
        colours = *exact;
        const std::array<std::uint32_t, 4> shown = shown_colours(colours);
        for (int y = 0; y < screen_height; ++y) {
            for (int x = 0; x < screen_width; ++x) {
                const std::uint8_t* pixel = rgba + (y * screen_width + x) * 4;
                const std::uint32_t rgb =
                    std::uint32_t{pixel[0]} << 16 | std::uint32_t{pixel[1]} << 8 | pixel[2];
                const auto value = std::find(shown.begin(), shown.end(), rgb) - shown.begin();
                set_pixel(video, x, y, static_cast<int>(value));
            }
        }
        if (unshown.size() == 2 * unshown_bytes) {
            put_unshown_bytes(video, unshown);
            // A picture without a tag stays so, byte for byte.
            if (!read_colour_tag(video)) return video;
        }
    } else {
        ScreenFitter fitter;
        PngHeader header;
        header.width = width;
        header.height = height;
        header.pixel_aspect = pixel_aspect;
        header.channels = 4;
        fitter.begin(header);
        for (int y = 0; y < height; ++y)
            fitter.row(y, rgba + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4);
        const MappedScreen mapped =
            map_to_screen(fitter.finish(), fitter.placement(), Dither::diffusion);
        colours = mapped.colours;
        for (int y = 0; y < screen_height; ++y)
            for (int x = 0; x < screen_width; ++x)
                set_pixel(video, x, y,
                          mapped.values[static_cast<std::size_t>(y * screen_width + x)]);
    }
    write_colour_tag(video, {colours.palette, colours.background});
    return video;
}

}  // namespace

// The page's converter: a buffer from malloc that the page frees, holding
// the palette, the background and then the picture file's bytes.
extern "C" EMSCRIPTEN_KEEPALIVE std::uint8_t* zadiriz_convert_image(int width, int height,
                                                                    const std::uint8_t* rgba,
                                                                    double pixel_aspect,
                                                                    const std::uint8_t* unshown,
                                                                    int unshown_size, int* size) {
    ScreenColours colours;
    const std::vector<std::uint8_t> file = picture_file_bytes(
        picture_of_image(width, height, rgba, pixel_aspect,
                         {unshown, static_cast<std::size_t>(std::max(unshown_size, 0))}, colours));
    auto* out = static_cast<std::uint8_t*>(std::malloc(file.size() + 2));
    if (!out) return nullptr;
    out[0] = static_cast<std::uint8_t>(colours.palette);
    out[1] = static_cast<std::uint8_t>(colours.background);
    std::memcpy(out + 2, file.data(), file.size());
    *size = static_cast<int>(file.size() + 2);
    return out;
}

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
