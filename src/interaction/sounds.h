// SPDX-License-Identifier: GPL-2.0-or-later
// The two sounds every command makes, both at 870 Hz: a beep when a
// question or a message comes (the status band's clearing routines beep
// too, and say so in their names), and a click when a key is taken.
#pragma once

#include "platform/facets.h"

namespace zadiriz {

class Sounds {
  public:
    explicit Sounds(Speaker& speaker) : speaker_(speaker) {}

    void beep() { (void)speaker_.tone(870, 5); }
    void click() { (void)speaker_.tone(870, 1); }

  private:
    Speaker& speaker_;
};

}  // namespace zadiriz
