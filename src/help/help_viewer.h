// SPDX-License-Identifier: GPL-2.0-or-later
// The help viewer: pages of the help files on the text screen.
#pragma once

namespace zadiriz {

struct Services;

// Shows help file RIR-<first_page>.HLP (page 1 when out of range) and lets
// the user page through the eight files; returns with the graphics screen,
// the picture and the colours as they were.
void show_help(const Services& s, int first_page);

}  // namespace zadiriz
