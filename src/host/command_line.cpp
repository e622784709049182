// SPDX-License-Identifier: GPL-2.0-or-later
#include "host/command_line.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <string_view>

#include "host/backends.h"
#include "platform/drives.h"

namespace zadiriz {

namespace {

// One line of --help: the option with its value, then what it does.
std::string usage_line(std::string_view option, std::string_view meaning) {
    std::string line = "  ";
    line += option;
    // Two blanks plus 19 characters put the meaning in column 22, where the fixed lines of
    // usage_text have theirs. "--mono" would get 13 blanks; an option of 19 characters or more
    // gets a single one, so the two never run together.
    line.append(option.size() < 19 ? 19 - option.size() : 1, ' ');
    line += meaning;
    return line + '\n';
}

std::string backend_usage(bool choosing) {
    std::string text;
    for (const BackendEntry* entry : registered_backends()) {
        for (const BackendOption& option : entry->options) {
            // usage_text calls this once with true and once with false, so an option appears in
            // exactly one of the two groups.
            if (option.chooses != choosing) continue;
            std::string left(option.name);
            if (!option.value_name.empty()) left += ' ' + std::string(option.value_name);
            text += usage_line(left, option.meaning);
        }
    }
    return text;
}

// The conversions make their PNG the window's --scale times 320 by 240;
// every other back-end option is for a program run only.
constexpr std::string_view conversion_shares = "--scale";

}  // namespace

// The options that choose a back-end come first, then the host's own, then
// those that tune a back-end.
std::string usage_text() {
    return "usage: zadiriz [options]\n" + backend_usage(true) +
           "  --drive L=DIR      mount the folder DIR as drive letter L (may be repeated)\n"
           "  --mono             answer the adapter query as a monochrome display\n"
           "  --dump-pic FILE    at the end, write the video memory as a picture file\n"
           "  --dump-png FILE    at the end, write the screen as shown as PNG\n"
           "  --dump-text FILE   at the end, write the screen's characters as text\n"
           "  --tone-log FILE    append FREQUENCY TICKS for every tone started\n" +
           backend_usage(false) +
           "  --help, --version  print this text or the version\n"
           "  FILE.PIC           start with that picture: its folder is drive C\n"
           "\n"
           "usage: zadiriz --convert IN OUT [--palette 0|1] [--background N] [--scale N]\n"
           "                                [--dither none|ordered|diffusion]\n"
           "       zadiriz --thumbnail IN.PIC OUT.PNG SIZE\n"
           "  --convert IN OUT   a .PIC to a .PNG or a .PNG to a .PIC, then exit\n"
           "  --palette 0|1      the palette (0 green, red, brown; 1 cyan, magenta, white)\n"
           "  --background N     the background colour, 0 to 15\n"
           "  --scale N          a PNG N times 320 by 240\n"
           "  --dither MODE      how a PNG's in-between colours are made (default diffusion)\n"
           "  --thumbnail IN OUT SIZE  a PNG of the picture at most SIZE pixels wide\n";
}

namespace {

// A whole number from `low` to `high`, or nothing.
std::optional<int> whole_number(const std::string& text, int low, int high) {
    int number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // from_chars stops at the first character that is no digit, so "16x" parses as 16 but is
    // refused because `end` falls short of the text's end. Empty text, a leading blank or plus
    // sign, and a number too big for int are refused as well.
    if (error != std::errc() || end != text.data() + text.size() || number < low || number > high)
        return std::nullopt;
    return number;
}

// The options of a conversion make sense only with one, and a conversion
// runs nothing else.
std::string check_conversion(const CommandLine& options, bool conversion_options) {
    if (!options.conversion) {
        return conversion_options
                   ? "--palette, --background and --dither go with --convert or --thumbnail"
                   : "";
    }
    // A conversion may carry --scale and no other back-end setting: "--convert a.pic b.png --scale
    // 2" passes, while any second back-end option makes this true.
    const bool backend_options =
        std::any_of(options.backend_settings.begin(), options.backend_settings.end(),
                    [](const auto& setting) { return setting.first != conversion_shares; });
    if (backend_options || !options.drives.empty() || options.monochrome || options.dump_pic ||
        options.dump_png || options.dump_text || options.tone_log || options.picture_file)
        return "--convert and --thumbnail run alone, without the options of a program run";
    return "";
}

// The picture to start with: a file whose name ends in .PIC in any case,
// under the short name or alias the program knows it by in its folder.
// Gives that name, or says why the program cannot open the file at all.
std::string check_picture_file(CommandLine& options) {
    const std::string& path = *options.picture_file;
    const std::filesystem::path file(path);
    std::error_code error;
    // The overload with an error code does not throw. For a missing file it gives a status that is
    // neither folder nor regular file, so the second message below covers that case.
    const auto status = std::filesystem::status(file, error);
    if (std::filesystem::is_directory(status)) return "'" + path + "' is a folder, not a picture";
    if (!std::filesystem::is_regular_file(status))
        return "'" + path + "' is not a picture file that exists";
    const std::string name = file.filename().string();
    // More than four characters are required, so a file named just ".PIC" gets an empty extension
    // and is refused here.
    std::string extension = name.size() > 4 ? name.substr(name.size() - 4) : "";
    // toupper is undefined for negative values other than EOF, and a plain char above 127 may be
    // negative, hence the cast to unsigned char first.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension != ".PIC") return "the program opens pictures ending in .PIC, not '" + name + "'";
    // The path is made absolute first because a bare "A.PIC" has an empty parent path; this way
    // its folder is the current one.
    const auto known = name_in_folder(std::filesystem::absolute(file, error).parent_path(), name);
    if (!known)
        return "the program cannot give '" + name +
               "' a short name: it needs a letter or digit before .PIC and no dot in front; "
               "rename it";
    options.picture_name = *known;
    return "";
}

}  // namespace

// Walks the arguments once and stops at the first error. Rules that join several options wait
// until after the loop, so the options may come in any order. A problem with the picture file goes
// to picture_error and leaves `error` empty.
CommandLineResult parse_command_line(const std::vector<std::string>& arguments) {
    CommandLineResult result;
    CommandLine& options = result.options;
    bool conversion_options = false;
    // These three are held aside because "--palette 1 --convert a b" reaches the palette while
    // options.conversion is still empty; they are moved into the request after the loop.
    std::optional<int> palette;
    std::optional<int> background;
    std::optional<Dither> dither;
    // Callers leave the loop on false, with the error already set. They fill in the request's
    // fields only after true, so a second conversion never overwrites the first.
    const auto start_conversion = [&](ConversionRequest::Kind kind) {
        if (options.conversion) {
            result.error = "one --convert or --thumbnail at a time";
            return false;
        }
        options.conversion = ConversionRequest{};
        options.conversion->kind = kind;
        return true;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string name = arguments[i];
        std::optional<std::string> inline_value;
        // Splits at the first equals sign only: "--drive=C=pics" becomes the name "--drive" and
        // the value "C=pics". An argument without the two dashes stays whole, so a picture's file
        // name may contain an equals sign.
        if (const auto equals = name.find('=');
            name.starts_with("--") && equals != std::string::npos) {
            inline_value = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        // Taking the next argument moves `i` on, so the loop doesn't read the value as an option
        // of its own. That argument is taken whatever it looks like, even with leading dashes.
        // When none is left, the error is set here and the caller need only stop.
        auto value = [&]() -> std::optional<std::string> {
            if (inline_value) return inline_value;
            if (i + 1 < arguments.size()) return arguments[++i];
            result.error = "option " + name + " needs a value";
            return std::nullopt;
        };
        // On a refused inline value the target keeps what it held, which lets the back-end branch
        // tell from `given` whether to store the option.
        auto flag = [&](bool& target) {
            if (inline_value) {
                result.error = "option " + name + " takes no value";
                return;
            }
            target = true;
        };
        // Back-end options are looked up before the host's own, so a back-end that declared a name
        // used below would take it over.
        if (const BackendOption* own = backend_option(name).second) {
            if (own->value_name.empty()) {
                bool given = false;
                flag(given);
                if (given) options.backend_settings[name] = "";
            } else if (const auto text = value()) {
                // The option's check, where it has one, returns the error text, and an empty text
                // means accepted. Only then is the value stored; a repeated option replaces its
                // earlier value.
                if (own->check) result.error = own->check(*text);
                if (result.error.empty()) options.backend_settings[name] = *text;
            }
        } else if (name == "--drive") {
            const auto drive = value();
            if (!drive) break;
            // The size is tested first, so reading the second character stays in range. Three
            // characters is the shortest form, as in "C=D"; "C=" has no folder and is refused.
            if (drive->size() < 3 || (*drive)[1] != '=') {
                result.error =
                    "--drive wants L=DIR, a drive letter and a folder (not '" + *drive + "')";
                break;
            }
            char letter = (*drive)[0];
            // Lower-case ASCII letters lie 32 above the capitals: 'c' is 99 and becomes 67, 'C'.
            // The message below quotes the character as typed.
            if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
            if (letter < 'A' || letter > 'Z') {
                result.error =
                    "--drive: '" + std::string(1, (*drive)[0]) + "' is not a drive letter A to Z";
                break;
            }
            const std::string folder = drive->substr(2);
            std::error_code error;
            if (!std::filesystem::is_directory(folder, error)) {
                result.error = "--drive: folder '" + folder + "' does not exist";
                break;
            }
            // Drives are kept in the order given, and a letter given twice stays as two entries.
            options.drives.emplace_back(letter, folder);
        } else if (name == "--mono") {
            flag(options.monochrome);
        } else if (name == "--dump-pic") {
            // Without a value this stays empty and `error` is set; the test at the end of the loop
            // body then stops the parse.
            options.dump_pic = value();
        } else if (name == "--dump-png") {
            options.dump_png = value();
        } else if (name == "--dump-text") {
            options.dump_text = value();
        } else if (name == "--tone-log") {
            options.tone_log = value();
        } else if (name == "--convert") {
            const auto input = value();
            // The second value is asked for only when the first was found, so a missing input
            // reports its error once and `output` alone tells whether both are there.
            const auto output = input ? value() : std::nullopt;
            if (!output || !start_conversion(ConversionRequest::Kind::convert)) break;
            options.conversion->input = *input;
            options.conversion->output = *output;
        } else if (name == "--thumbnail") {
            const auto input = value();
            const auto output = input ? value() : std::nullopt;
            const auto size_text = output ? value() : std::nullopt;
            if (!size_text) break;
            // Checked before start_conversion, so a bad size is reported even when a conversion
            // was already given.
            const auto size = whole_number(*size_text, 1, max_thumbnail_size);
            if (!size) {
                result.error = "--thumbnail wants a size from 1 to " +
                               std::to_string(max_thumbnail_size) + " (not '" + *size_text + "')";
                break;
            }
            if (!start_conversion(ConversionRequest::Kind::thumbnail)) break;
            options.conversion->input = *input;
            options.conversion->output = *output;
            options.conversion->thumbnail_size = *size;
        } else if (name == "--palette") {
            const auto text = value();
            if (!text) break;
            palette = whole_number(*text, 0, 1);
            if (!palette) result.error = "--palette wants 0 or 1 (not '" + *text + "')";
            // Remembered apart from the value so that check_conversion can refuse these options
            // when no conversion was asked for.
            conversion_options = true;
        } else if (name == "--background") {
            const auto text = value();
            if (!text) break;
            background = whole_number(*text, 0, 15);
            if (!background)
                result.error = "--background wants a colour from 0 to 15 (not '" + *text + "')";
            conversion_options = true;
        } else if (name == "--dither") {
            const auto text = value();
            if (!text) break;
            if (*text == "none") {
                dither = Dither::none;
            } else if (*text == "ordered") {
                dither = Dither::ordered;
            } else if (*text == "diffusion") {
                dither = Dither::diffusion;
            } else {
                result.error = "--dither wants none, ordered or diffusion (not '" + *text + "')";
            }
            conversion_options = true;
        } else if (!name.starts_with("-") && !inline_value) {
            if (options.picture_file) {
                result.error = "one picture file at a time (not '" + name + "' as well)";
                break;
            }
            options.picture_file = name;
        } else if (name == "--help" || name == "-h") {
            // Parsing goes on after the flag, so a bad option further along still ends in an
            // error.
            flag(options.help);
        } else if (name == "--version") {
            flag(options.version);
        } else {
            // Quotes the whole argument, including an equals sign and value that were cut from
            // `name`.
            result.error = "unknown option '" + arguments[i] + "' (try --help)";
        }
        // Catches the branches that set an error without leaving the loop themselves, so a later
        // argument cannot overwrite the first message.
        if (!result.error.empty()) break;
    }
    if (result.error.empty()) result.error = check_conversion(options, conversion_options);
    if (result.error.empty() && options.picture_file && !options.conversion)
        result.picture_error = check_picture_file(options);
    if (result.error.empty() && options.conversion) {
        options.conversion->palette = palette;
        options.conversion->background = background;
        options.conversion->dither = dither;
        // --scale arrives among the back-end settings as text and is turned into a number here.
        // Text that is no whole number from 1 to 16 gives 0; without the option the request keeps
        // its initial scale.
        if (const auto scale = options.backend_settings.find(conversion_shares);
            scale != options.backend_settings.end())
            options.conversion->scale = whole_number(scale->second, 1, 16).value_or(0);
    }
    return result;
}

}  // namespace zadiriz
