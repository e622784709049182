#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# How the window shows the picture on a virtual X server with no window
# manager: every pixel of a picture of one-pixel stripes the same size at
# the first size, at --scale 2 and in full screen; full screen (F11) fills
# the display even with no window manager to grant it, and a second F11
# puts the window back; the bars around the picture show the border
# colour; --scale is clamped to the display.
#
# Usage: window_scaling_test.sh PATH/TO/zadiriz
# Exit status 77 (skipped) when Xvfb, xdotool or python3 is missing.
set -u

program=${1:?usage: window_scaling_test.sh PATH/TO/zadiriz}
source "$(dirname "$0")/window_common.bash"

start_xvfb
mkdir "$work/c"
check stripes-picture "$work/c/STRIPES.PIC"

# start OPTIONS...: the program on drive C with the stripes loaded, its
# window in $window.
start() {
    start_window "$work/c" --mute "$@"
    xdotool key space
    sleep 0.3
    xdotool type --delay 40 STRIPES
    # Load it, keep the name, continue; Esc leaves the first help page.
    xdotool key --delay 150 Return Return Return Return
    sleep 1
    xdotool key Escape
    sleep 1
}

geometry() { xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }'; }

# geometry_becomes WIDTHxHEIGHT: at most 5 s.
geometry_becomes() {
    for _ in $(seq 50); do
        [ "$(geometry)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# even WIDTH HEIGHT WHAT: the stripes measured, given 3 s to appear.
even() {
    for _ in $(seq 6); do
        check stripes "$window" "$1" "$2" >/dev/null && return 0
        sleep 0.5
    done
    check stripes "$window" "$1" "$2"
    fail "uneven pixels $3"
}

# ---- The first size: the largest 4:3 within 80% of 1280 by 1024 --------
start
[ "$(geometry)" = 1024x768 ] || fail "the first window is $(geometry), not 1024x768"
even 1024 768 "at the first size"

# ---- Full screen with no window manager, and back ------------------------
# Alt+C: a blue background, which is the border on the graphics screen.
xdotool key alt+c
xdotool key F11
geometry_becomes 1280x1024 || fail "F11 left the window at $(geometry), not the display's 1280x1024"
even 1280 1024 "in full screen"
check window "$window" 1280 1024 640,10=0000AA 640,1015=0000AA 640,500=AA5500 ||
    fail "the bars above and below the full-screen picture do not show the border colour"
xdotool key F11
geometry_becomes 1024x768 || fail "a second F11 left the window at $(geometry), not 1024x768"
even 1024 768 "after full screen"
stop 5

# ---- --scale 2, and --scale clamped to the display --------------------
start --scale 2
[ "$(geometry)" = 640x480 ] || fail "--scale 2 gives $(geometry), not 640x480"
even 640 480 "at --scale 2"
stop 5
start --scale 9
[ "$(geometry)" = 1280x960 ] || fail "--scale 9 gives $(geometry), not the clamped 1280x960"
stop 5

if [ "$failures" -gt 0 ]; then
    sed 's/^/  program: /' "$work/stderr"
    exit 1
fi
echo "window scaling test passed"
