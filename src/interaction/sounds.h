// SPDX-License-Identifier: GPL-2.0-or-later
// The two sounds every command makes, both at 870 Hz: a beep when a
// question or a message comes (the status band's clearing routines beep
// too, and say so in their names), and a click when a key is taken.
#pragma once

#include "platform/platform.h"

namespace zadiriz {

class Sounds {
  public:
    explicit Sounds(Platform& platform) : platform_(platform) {}

    void beep() { (void)platform_.tone(870, 5); }
    void click() { (void)platform_.tone(870, 1); }

  private:
    Platform& platform_;
};

}  // namespace zadiriz
