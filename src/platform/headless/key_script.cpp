// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/headless/key_script.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace zadiriz {

// Turns script text into a flat list of keys and waits in one pass. parse_key_script handles plain
// characters, comments and the tokens with a number itself, strips a repeat count from any other
// token and has keys_of look up the name. The offset `i`, `line` and `line_start` must move
// together, because `fail` works out the reported position from them. A malformed token leaves by
// KeyScriptError, so a caller gets the whole list or none of it.
KeyScriptError::KeyScriptError(const std::string& source, int line_number, int column_number,
                               const std::string& what)
    : std::runtime_error(source + ":" + std::to_string(line_number) + ":" +
                         std::to_string(column_number) + ": " + what),
      line(line_number),
      column(column_number) {}

namespace {

// Changes ASCII letters only, whatever the locale. The length stays the same, so an offset found
// in the lowered text also fits the original.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

// Takes plain digits only, so a sign, a space or an empty text gives no value. Nine digits reach
// at most 999999999, which fits a 32-bit int.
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
    using pc_keyboard::Modifier;
    Modifier modifier = Modifier::none;
    std::string name = lower(token);
    for (const auto& [prefix, mod] :
         {std::pair{"shift+", Modifier::shift}, std::pair{"ctrl+", Modifier::ctrl},
          std::pair{"alt+", Modifier::alt}}) {
        // One modifier is taken at most. Anything left after it, a second prefix included, is
        // looked up as part of the name.
        if (name.starts_with(prefix)) {
            modifier = mod;
            name = name.substr(std::string_view(prefix).size());
            break;
        }
    }
    std::optional<Key> key;
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        const char c = name[0];
        // The character comes from `token` because `name` is already lowered: <A> must give A and
        // <a> must give a.
        if (modifier == Modifier::none)
            return {Key::plain(static_cast<std::uint8_t>(token.back()))};
        if (c >= 'a' && c <= 'z') {
            key = pc_keyboard::letter_key(c).with(modifier);
        } else if (modifier != Modifier::shift) {
            // Only digits get here, with Ctrl or Alt. A digit with Shift skips both branches,
            // leaves `key` empty and becomes the error below.
            const pc_keyboard::TypingKey* typing = pc_keyboard::typing_key(c);
            key = modifier == Modifier::ctrl ? typing->ctrl : typing->alt;
        }
        if (!key) {
            error = "a key the PC keyboard has (no " + std::string(token) + ")";
            return {};
        }
        return {*key};
    }
    // Without Ctrl this sets no key, so <Break> and <Alt+Break> end in the error at the bottom.
    if (name == "break") {
        if (modifier == Modifier::ctrl)
            return {pc_keyboard::ctrl_break.begin(), pc_keyboard::ctrl_break.end()};
    } else if (name.size() >= 2 && name[0] == 'f') {
        // Names of two or more characters that begin with f stay in this branch, so <F11> leaves
        // `key` empty and is an error without named_key being asked.
        if (const auto n = parse_number(std::string_view(name).substr(1)); n && *n >= 1 && *n <= 10)
            key = pc_keyboard::function_key(*n).with(modifier);
    } else if (const pc_keyboard::KeyCodes* codes = pc_keyboard::named_key(name)) {
        key = codes->with(modifier);
    }
    if (key) return {*key};
    error = "a key name such as <Enter>, <F1>, <Alt+H> or <Ctrl+Home> (not <" + std::string(token) +
            ">)";
    return {};
}

}  // namespace

std::vector<ScriptItem> parse_key_script(std::string_view text, const std::string& source) {
    std::vector<ScriptItem> items;
    // Without repeats, a script holds at most a key for each character.
    items.reserve(std::min(text.size(), max_script_items));
    int line = 1;
    std::size_t line_start = 0;
    std::size_t i = 0;
    auto fail = [&](std::size_t at, const std::string& what) {
        // Columns count bytes from 1: offset 12 on a line that starts at offset 10 is column 3.
        throw KeyScriptError(source, line, static_cast<int>(at - line_start) + 1, what);
    };
    // Where the item being added was written, for the error past the limit.
    std::size_t token_start = 0;
    auto add = [&](const ScriptItem& item) {
        // Tested before the item is added, so a script of exactly the limit is accepted.
        if (items.size() >= max_script_items)
            fail(token_start,
                 "at most " + std::to_string(max_script_items) + " keys and waits in one script");
        items.push_back(item);
    };
    while (i < text.size()) {
        if (i == line_start && text[i] == '#') {
            while (i < text.size() && text[i] != '\n') ++i;
            // The line end is left in place, so the next round counts the line.
            continue;
        }
        const char c = text[i];
        token_start = i;
        if (c == '\n') {
            ++line;
            line_start = ++i;
            continue;
        }
        // Skipped wherever it stands, so files with CR LF line ends give the same keys.
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c != '<') {
            // The cast keeps bytes above 127 in the range 128 to 255 where char is signed.
            add({ScriptItem::Kind::key, pc_keyboard::character(static_cast<unsigned char>(c)), 0});
            ++i;
            continue;
        }
        const std::size_t open = i;
        // Stopping at a line end too keeps an unclosed < from swallowing the lines after it. A >
        // outside a token is an ordinary key.
        const std::size_t close = text.find_first_of(">\n", open + 1);
        if (close == std::string_view::npos || text[close] != '>')
            fail(open, "a closing > on the same line");
        std::string_view token = text.substr(open + 1, close - open - 1);
        // Moved past the token before it is interpreted, so the branches below can simply
        // continue.
        i = close + 1;
        if (token.empty()) fail(open + 1, "a key name between < and >");
        const std::string lowered = lower(token);
        if (lowered == "lt") {
            add({ScriptItem::Kind::key, pc_keyboard::character('<'), 0});
            continue;
        }
        auto number_after = [&](std::size_t prefix, int high) {
            // `prefix` both skips the keyword and places the error: in <Wait:x> at the start of a
            // line, the fault is reported at column 7, where the x is.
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
            add({ScriptItem::Kind::key, pc_keyboard::code(number_after(5, 255)), 0});
            continue;
        }
        if (lowered.starts_with("char:")) {
            add({ScriptItem::Kind::key, pc_keyboard::character(number_after(5, 255)), 0});
            continue;
        }
        int repeat = 1;
        // <Right*10> becomes the name "Right" and the count 10.
        if (const auto star = token.find('*'); star != std::string_view::npos) {
            const auto n = parse_number(token.substr(star + 1));
            if (!n || *n > 100000) fail(open + 1 + star + 1, "a repeat count from 0 to 100000");
            repeat = *n;
            token = token.substr(0, star);
        }
        std::string error;
        const std::vector<Key> keys = keys_of(token, error);
        // An empty list is how keys_of reports failure. The test comes before the loop, so a bad
        // name is refused even with a count of 0, while a good one then adds nothing.
        if (keys.empty()) fail(open + 1, error);
        // The whole sequence is repeated, not each key by itself, so the two keys of
        // <Ctrl+Break*2> alternate.
        for (int n = 0; n < repeat; ++n)
            for (const Key& key : keys) add({ScriptItem::Kind::key, key, 0});
    }
    return items;
}

}  // namespace zadiriz
