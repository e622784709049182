// SPDX-License-Identifier: GPL-2.0-or-later
// The one object the window module exports.
#include "platform/window/window_module.h"

#ifndef ZADIRIZ_VERSION
#define ZADIRIZ_VERSION "0.0"
#endif

extern "C" __attribute__((visibility("default")))
const zadiriz::WindowModule zadiriz_window_module = {
    ZADIRIZ_VERSION,
    sizeof(zadiriz::ScreenState),
    sizeof(zadiriz::WindowOptions),
    &zadiriz::make_window_backend,
};
