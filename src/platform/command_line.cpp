/*
 * Turns the program's argument strings into a CommandLineResult: the options read so far, and an
 * error text that stays empty on success. One loop walks the arguments from left to right, splits
 * off a value joined by '=', and matches the name against a chain of known options. Two lambdas
 * share the work of fetching values and setting plain switches. The first error ends the loop, so
 * options set before it remain in the result and later arguments are not looked at.
 */
#include "platform/command_line.h"

#include <charconv>
#include <filesystem>

namespace zadiriz {

std::string usage_text() {
    return "usage: zadiriz [options]\n"
           "  --keys FILE        take the keys from a key script (- for standard input), headless\n"
           "  --headless         no window; the run ends at the first key wait\n"
           "  --drive L=DIR      mount the folder DIR as drive letter L (may be repeated)\n"
           "  --mono             answer the adapter query as a monochrome display\n"
           "  --dump-pic FILE    at the end, write the video memory as a picture file\n"
           "  --dump-png FILE    at the end, write the screen as shown as PNG\n"
           "  --dump-text FILE   at the end, write the screen's characters as text\n"
           "  --tone-log FILE    append FREQUENCY TICKS for every tone started\n"
           "  --scale N          first window size, N times 320 by 240\n"
           "  --fullscreen       start in full screen\n"
           "  --mute             no sound\n"
           "  --no-grab          leave the desktop its keyboard shortcuts\n"
           "  --help, --version  print this text or the version\n";
}

CommandLineResult parse_command_line(const std::vector<std::string>& arguments) {
    CommandLineResult result;
    CommandLine& options = result.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inline_value;
        // Only names with two dashes are split, at the first '=', so --drive=A=/disks gives the
        // name --drive and the value A=/disks.
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            inline_value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // A joined value wins, even an empty one as in --keys=. Otherwise the next argument is
        // taken whatever it looks like, and i moves past it so that the loop does not read it as
        // an option. Calling this twice for one option could swallow a further argument.
        auto value = [&]() -> std::optional<std::string> {
            if (inline_value) return inline_value;
            if (i + 1 < arguments.size()) return arguments[++i];
            result.error = "option " + name + " needs a value";
            return std::nullopt;
        };
        auto flag = [&](bool& target) {
            if (inline_value) {
                result.error = "option " + name + " takes no value";
                return;
            }
            target = true;
        };
        if (name == "--keys") {
            options.keys_file = value();
        } else if (name == "--headless") {
            flag(options.headless);
        } else if (name == "--drive") {
            const auto drive = value();
            if (!drive) break;
            // The shortest value that passes has three characters: letter, '=' and one character
            // of folder.
            if (drive->size() < 3 || (*drive)[1] != '=') {
                result.error =
                    "--drive wants L=DIR, a drive letter and a folder (not '" + *drive + "')";
                break;
            }
            char letter = (*drive)[0];
            if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
            if (letter < 'A' || letter > 'Z') {
                result.error =
                    "--drive: '" + std::string(1, (*drive)[0]) + "' is not a drive letter A to Z";
                break;
            }
            const std::string folder = drive->substr(2);
            std::error_code error;
            // The error_code form does not throw; a folder that cannot be examined is reported
            // like a missing one.
            if (!std::filesystem::is_directory(folder, error)) {
                result.error = "--drive: folder '" + folder + "' does not exist";
                break;
            }
            options.drives.emplace_back(letter, folder);
        } else if (name == "--mono") {
            flag(options.monochrome);
        } else if (name == "--dump-pic") {
            options.dump_pic = value();
        } else if (name == "--dump-png") {
            options.dump_png = value();
        } else if (name == "--dump-text") {
            options.dump_text = value();
        } else if (name == "--tone-log") {
            options.tone_log = value();
        } else if (name == "--scale") {
            const auto text = value();
            if (!text) break;
            int scale = 0;
            const auto [end, error] =
                std::from_chars(text->data(), text->data() + text->size(), scale);
            // "2x" parses as 2 but leaves end at the x, so comparing end with the end of the text
            // is what refuses it. An empty text or a number too large for int sets error instead.
            if (error != std::errc() || end != text->data() + text->size() || scale < 1 ||
                scale > 16) {
                result.error = "--scale wants a whole number from 1 to 16 (not '" + *text + "')";
                break;
            }
            options.scale = scale;
        } else if (name == "--fullscreen") {
            flag(options.fullscreen);
        } else if (name == "--mute") {
            flag(options.mute);
        } else if (name == "--no-grab") {
            flag(options.no_grab);
        } else if (name == "--help" || name == "-h") {
            flag(options.help);
        } else if (name == "--version") {
            flag(options.version);
        } else {
            // Quotes the argument as typed, with any '=' part that was cut from name.
            result.error = "unknown option '" + arguments[i] + "' (try --help)";
        }
        // Catches the errors set inside value() and flag(), which cannot leave the loop
        // themselves.
        if (!result.error.empty()) break;
    }
    return result;
}

}  // namespace zadiriz
