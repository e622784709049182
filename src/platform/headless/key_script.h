// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts: text files of keys for headless runs.
//
//   abc          types a, b and c; line ends are not keys
//   # ...        a line whose first character is # is a comment
//   <Enter>      one named key, optionally with Shift+, Ctrl+ or Alt+
//   <Right*10>   a key ten times
//   <Code:N>     the extended key with code N
//   <Char:N>     the single character N
//   <lt>         types <
//   <Wait:MS>    lets MS milliseconds of real time pass with no key
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys.h"

namespace zadiriz {

struct ScriptItem {
    // Small, since a script holds its repeats counted out.
    enum class Kind : std::uint8_t { key, wait };
    Kind kind = Kind::key;
    Key key{};
    int wait_ms = 0;
    friend bool operator==(const ScriptItem&, const ScriptItem&) = default;
};

struct KeyScriptError : std::runtime_error {
    KeyScriptError(const std::string& source, int line, int column, const std::string& what);
    int line;
    int column;
};

// The most keys and waits one script may hold, repeats counted out. A few
// bytes of repeats could otherwise ask for more memory than the host has.
inline constexpr std::size_t max_script_items = 1'000'000;

// Throws KeyScriptError naming source, line and column (both from 1) and
// what was expected at the first malformed token, or at the token that
// takes the script past max_script_items.
std::vector<ScriptItem> parse_key_script(std::string_view text, const std::string& source);

}  // namespace zadiriz
