#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The README's picture of the window: the tour's drawing loaded into the
# program's window under a window manager on a virtual X server, captured
# with its frame.
#   tools/make_window_picture.sh [BUILD_FOLDER]   writes docs/window.png
# Needs Xvfb, openbox, xdotool and ImageMagick's import.
set -eu
cd "$(dirname "$0")/.."
build=${1:-build}
program=$PWD/$build/zadiriz
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null; rm -rf "$work"' EXIT

"$program" --keys docs/tour.keys --dump-pic "$work/TOUR.PIC" >/dev/null
Xvfb -displayfd 3 -screen 0 900x700x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
openbox --sm-disable >/dev/null 2>&1 &
sleep 1
(cd "$work" && "$program" --mute --scale 2 TOUR.PIC >/dev/null 2>&1) &
window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ZADIRIZ$' | head -n1)
sleep 1
xdotool windowfocus --sync "$window"
# The title, the offered name, load it, keep the name, go on, leave help.
xdotool key --delay 300 space Return Return Return Return
sleep 1
xdotool key Escape
sleep 1
# The window with its frame: the frame window is the parent of the program's.
frame=$(xwininfo -tree -id "$window" | awk '/Parent window id/ { print $4 }')
import -window "$frame" "$work/window.png"
convert "$work/window.png" -strip docs/window.png
echo "wrote docs/window.png"
