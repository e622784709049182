#include "platform/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace zadiriz {

KeyScriptError::KeyScriptError(const std::string& source, int line_number, int column_number,
                               const std::string& what)
    : std::runtime_error(source + ":" + std::to_string(line_number) + ":" +
                         std::to_string(column_number) + ": " + what),
      line(line_number),
      column(column_number) {}

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

enum class Modifier { none, shift, ctrl, alt };

struct NamedKey {
    const char* name;
    Key plain;
    // Extended codes with Shift, Ctrl, Alt; 0 where the PC keyboard has none.
    int shift_code, ctrl_code, alt_code;
};

constexpr Key ext(int code) { return Key::extended_code(static_cast<std::uint8_t>(code)); }
constexpr Key chr(int c) { return Key::plain(static_cast<std::uint8_t>(c)); }

// Ctrl and Alt with these give a character rather than a code where
// ctrl_code is negative (its absolute value is the character).
constexpr std::array<NamedKey, 16> named_keys = {{
    {"enter", chr(13), 0, -10, 0},
    {"esc", chr(27), 0, 0, 0},
    {"tab", chr(9), 15, 0, 0},
    {"backspace", chr(8), 0, -127, 14},
    {"space", chr(32), 0, 0, 0},
    {"up", ext(72), 0, 141, 152},
    {"down", ext(80), 0, 145, 160},
    {"left", ext(75), 0, 115, 155},
    {"right", ext(77), 0, 116, 157},
    {"home", ext(71), 0, 119, 151},
    {"end", ext(79), 0, 117, 159},
    {"pgup", ext(73), 0, 132, 153},
    {"pgdn", ext(81), 0, 118, 161},
    {"ins", ext(82), 0, 146, 162},
    {"del", ext(83), 0, 147, 163},
    {"break", chr(0), 0, 0, 0},
}};

// Digits only: a sign would let a negative count or code pass as none.
std::optional<int> parse_number(std::string_view digits) {
    if (digits.empty() || digits.size() > 9) return std::nullopt;
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// The keys one name stands for (Ctrl+Break gives two), or an error text.
std::vector<Key> keys_of(std::string_view token, std::string& error) {
    Modifier modifier = Modifier::none;
    std::string name = lower(token);
    for (const auto& [prefix, mod] :
         {std::pair{"shift+", Modifier::shift}, std::pair{"ctrl+", Modifier::ctrl},
          std::pair{"alt+", Modifier::alt}}) {
        if (name.starts_with(prefix)) {
            modifier = mod;
            name = name.substr(std::string_view(prefix).size());
            break;
        }
    }
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        const char c = name[0];
        const bool letter = c >= 'a' && c <= 'z';
        switch (modifier) {
            case Modifier::none: return {chr(static_cast<unsigned char>(token.back()))};
            case Modifier::shift:
                if (letter) return {chr(c - 32)};
                break;
            case Modifier::ctrl:
                if (letter) return {chr(c - 'a' + 1)};
                break;
            case Modifier::alt:
                if (letter) return {ext(alt_letter_code(c))};
                return {ext(c == '0' ? 129 : 120 + (c - '1'))};
        }
        error = "a key the PC keyboard has (no " + std::string(token) + ")";
        return {};
    }
    if (name.size() >= 2 && name[0] == 'f') {
        if (const auto n = parse_number(std::string_view(name).substr(1));
            n && *n >= 1 && *n <= 10) {
            constexpr int bases[] = {59, 84, 94, 104};
            return {ext(bases[static_cast<int>(modifier)] + *n - 1)};
        }
    }
    for (const NamedKey& key : named_keys) {
        if (name != key.name) continue;
        if (name == "break") {
            if (modifier == Modifier::ctrl) return {chr(3), ext(0)};
            break;
        }
        int code = 0;
        switch (modifier) {
            case Modifier::none: return {key.plain};
            case Modifier::shift:
                if (key.shift_code) return {ext(key.shift_code)};
                return {key.plain};
            case Modifier::ctrl: code = key.ctrl_code; break;
            case Modifier::alt: code = key.alt_code; break;
        }
        if (code > 0) return {ext(code)};
        if (code < 0) return {chr(-code)};
        break;
    }
    error = "a key name such as <Enter>, <F1>, <Alt+H> or <Ctrl+Home> (not <" + std::string(token) +
            ">)";
    return {};
}

}  // namespace

std::vector<ScriptItem> parse_key_script(std::string_view text, const std::string& source) {
    std::vector<ScriptItem> items;
    int line = 1;
    std::size_t line_start = 0;
    std::size_t i = 0;
    auto fail = [&](std::size_t at, const std::string& what) {
        throw KeyScriptError(source, line, static_cast<int>(at - line_start) + 1, what);
    };
    // Where the item being added was written, for the error past the limit.
    std::size_t token_start = 0;
    auto add = [&](const ScriptItem& item) {
        if (items.size() >= max_script_items)
            fail(token_start,
                 "at most " + std::to_string(max_script_items) + " keys and waits in one script");
        items.push_back(item);
    };
    while (i < text.size()) {
        if (i == line_start && text[i] == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            continue;
        }
        const char c = text[i];
        token_start = i;
        if (c == '\n') {
            ++line;
            line_start = ++i;
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c != '<') {
            add({ScriptItem::Kind::key, chr(static_cast<unsigned char>(c)), 0});
            ++i;
            continue;
        }
        const std::size_t open = i;
        const std::size_t close = text.find_first_of(">\n", open + 1);
        if (close == std::string_view::npos || text[close] != '>')
            fail(open, "a closing > on the same line");
        std::string_view token = text.substr(open + 1, close - open - 1);
        i = close + 1;
        if (token.empty()) fail(open + 1, "a key name between < and >");
        const std::string lowered = lower(token);
        if (lowered == "lt") {
            add({ScriptItem::Kind::key, chr('<'), 0});
            continue;
        }
        auto number_after = [&](std::size_t prefix, int high) {
            const auto n = parse_number(token.substr(prefix));
            if (!n || *n < 0 || *n > high)
                fail(open + 1 + prefix, "a number from 0 to " + std::to_string(high));
            return *n;
        };
        if (lowered.starts_with("wait:")) {
            add({ScriptItem::Kind::wait, {}, number_after(5, 600000)});
            continue;
        }
        if (lowered.starts_with("code:")) {
            add({ScriptItem::Kind::key, ext(number_after(5, 255)), 0});
            continue;
        }
        if (lowered.starts_with("char:")) {
            add({ScriptItem::Kind::key, chr(number_after(5, 255)), 0});
            continue;
        }
        int repeat = 1;
        if (const auto star = token.find('*'); star != std::string_view::npos) {
            const auto n = parse_number(token.substr(star + 1));
            if (!n || *n > 100000) fail(open + 1 + star + 1, "a repeat count from 0 to 100000");
            repeat = *n;
            token = token.substr(0, star);
        }
        std::string error;
        const std::vector<Key> keys = keys_of(token, error);
        if (keys.empty()) fail(open + 1, error);
        for (int n = 0; n < repeat; ++n)
            for (const Key& key : keys) add({ScriptItem::Kind::key, key, 0});
    }
    return items;
}

}  // namespace zadiriz
