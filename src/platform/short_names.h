// SPDX-License-Identifier: GPL-2.0-or-later
// Short names, as the program types them, for the names of a host folder.
// A name that is already a short name (one to eight characters, a dot and
// at most three more, none of them a blank, slash, backslash, star or
// question mark) is known in upper case. Any other name gets an alias, as
// a later DOS gave one: the first six valid characters of the part before
// its last dot in upper case, "~", the lowest number that no other name of
// the folder takes, and the first three valid characters after the last
// dot (HOLIDAY-2024.PIC is HOLIDA~1.PIC). Valid are the characters DOS
// allows in a short name: letters, digits and ! # $ % & ' ( ) - @ ^ _ ` { } ~.
// From ~10 on the six characters shrink, so that an alias stays eight.
//
// Aliases are numbered in the byte order of the long names and never take a
// real short name of the folder, so they do not change while the folder
// does not. A name that begins with a dot is hidden on the host and gets no
// alias (a save's half-written file is such a name); neither does one
// without any valid character before its last dot.
#pragma once

#include <map>
#include <span>
#include <string>
#include <string_view>

namespace zadiriz {

bool is_short_name(std::string_view name);

// For each name of a folder that is not a short name and has an alias:
// name -> alias. `names` are all the names in the folder, in any order.
std::map<std::string, std::string> short_aliases(std::span<const std::string> names);

}  // namespace zadiriz
