#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# How the window shows the picture on a virtual X server with no window
# manager: every pixel of a picture of one-pixel stripes the same size at
# the first size, at --scale 2 and in full screen; full screen (F11) fills
# the display even with no window manager to grant it, and a second F11
# puts the window back; the bars around the picture show the border
# colour; --scale is clamped to the display. The text screen is drawn with
# whole pixels at the first sizes of 1280 by 1024, 1280 by 720 (also when
# the window is made larger than the screen) and 1920 by 1080 screens.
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

# sharp_title WHAT: the title screen, its text drawn with whole pixels (the
# text screen is 640 pixels across: below 1280 it has no whole factor).
sharp_title() {
    local shot
    shot=$(print_screen "$work/c") || { fail "Print Screen wrote no picture $1"; return; }
    for _ in 1 2 3; do
        check whole-pixels "$window" "$shot" >"$work/sharp.txt" && return 0
        sleep 0.5
    done
    fail "the title screen is not sharp $1: $(cat "$work/sharp.txt")"
}

# ---- The first size: the largest 4:3 within 80% of 1280 by 1024 --------
start_window "$work/c" --mute
sharp_title "at the first size"
stop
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

# ---- A 1280 by 720 screen: 80% (640 by 480 would be too small) ----------
# --scale 3 just fits, --scale 9 is clamped to the largest size that
# fits; a window made larger than the screen keeps the picture on it.
start_xvfb 1280x720
start_window "$work/c" --mute
[ "$(geometry)" = 768x576 ] || fail "on 1280x720 the first window is $(geometry), not 768x576"
sharp_title "at 768x576"
timeout 10 xdotool windowsize --sync "$window" 1600 1200 || fail "cannot resize the window"
sleep 0.5
sharp_title "in a window larger than the screen"
stop
for scale in 3 9; do
    start_window "$work/c" --mute --scale $scale
    [ "$(geometry)" = 960x720 ] || fail "on 1280x720 --scale $scale gives $(geometry), not 960x720"
    stop
done

# ---- A 1920 by 1080 screen: 1280 by 960, twice the text screen ----------
start_xvfb 1920x1080
start_window "$work/c" --mute
[ "$(geometry)" = 1280x960 ] || fail "on 1920x1080 the first window is $(geometry), not 1280x960"
sharp_title "at 1280x960"
stop

if [ "$failures" -gt 0 ]; then
    sed 's/^/  program: /' "$work/stderr"
    exit 1
fi
echo "window scaling test passed"
