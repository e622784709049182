// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform/short_names.h"

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace zadiriz {

namespace {

// Builds the aliases in two passes over a folder's names. The first puts the names that are
// already short into a set of taken names and gathers the others; the second goes through those in
// sorted order and tries numbers until an alias enters the set. Real names and aliases share that
// set, so the first pass must finish before any number is given out.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

bool valid_in_alias(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
    return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// The first `most` valid characters of `part`, in upper case.
std::string valid_upper(std::string_view part, std::size_t most) {
    std::string out;
    for (const char c : part) {
        if (out.size() == most) break;
        if (valid_in_alias(c)) out.push_back(upper(c));
    }
    return out;
}

// Six digits and "~" still leave one character of the stem within eight.
constexpr int most_alias_number = 999999;

}  // namespace

bool is_short_name(std::string_view name) {
    const auto dot = name.find('.');
    const std::string_view stem = name.substr(0, dot);
    const std::string_view ext = dot == std::string_view::npos ? "" : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || ext.size() > 3) return false;
    // The split is at the first dot, so a second one lands here: A.B.C fails, while "ABC." passes
    // with an empty extension.
    if (ext.find('.') != std::string_view::npos) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 32 && u < 127 && c != '/' && c != '\\' && c != '*' && c != '?';
    });
}

std::map<std::string, std::string> short_aliases(std::span<const std::string> names) {
    std::set<std::string> taken;
    std::vector<std::string> long_names;
    for (const std::string& name : names) {
        if (is_short_name(name)) {
            std::string known = name;
            for (char& c : known) c = upper(c);
            taken.insert(std::move(known));
        } else if (!name.empty() && name[0] != '.') {
            long_names.push_back(name);
        }
    }
    std::sort(long_names.begin(), long_names.end());
    // A repeated name would otherwise use up a second number.
    long_names.erase(std::unique(long_names.begin(), long_names.end()), long_names.end());

    std::map<std::string, std::string> aliases;
    // Where the search for each stem and extension goes on: every number
    // below it is taken already, and stays taken.
    std::map<std::pair<std::string, std::string>, int> next_number;
    for (const std::string& name : long_names) {
        const auto dot = name.rfind('.');
        const std::string stem = valid_upper(std::string_view(name).substr(0, dot), 6);
        if (stem.empty()) continue;
        const std::string ext =
            dot == std::string::npos ? "" : valid_upper(std::string_view(name).substr(dot + 1), 3);
        // A reference into the map, so the increments below carry over to the next name with this
        // stem and extension.
        int& number = next_number.try_emplace({stem, ext}, 1).first->second;
        for (; number <= most_alias_number; ++number) {
            const std::string digits = std::to_string(number);
            // With number 12, HOLIDA is cut to HOLID~12. HOLIDB is cut to the same, which is why
            // the set is still asked.
            std::string alias = stem.substr(0, std::min(stem.size(), 7 - digits.size()));
            alias += '~';
            alias += digits;
            if (!ext.empty()) alias += "." + ext;
            if (taken.insert(alias).second) {
                aliases.emplace(name, std::move(alias));
                // The break skips the loop's own increment.
                ++number;
                break;
            }
        }
    }
    return aliases;
}

}  // namespace zadiriz
