#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window back-end on a virtual X server: the window opens at 4:3, blinks
# without burning the processor, takes keys by position (cursor block,
# keypad, Ctrl and Alt combinations, F-keys), writes Print Screen pictures
# without overwriting, scales sharply into black bars when resized, ends on
# a close request, and sounds clean tones. Without a display it says so.
#
# Usage: window_test.sh PATH/TO/zadiriz
# Exit status 77 (skipped) when Xvfb, xdotool or python3 is missing.
set -u

program=${1:?usage: window_test.sh PATH/TO/zadiriz}
source "$(dirname "$0")/window_common.bash"

# ---- Without a display: one line that says so, exit status 1 ----------
# DISPLAY unset, or set to nothing, which names no display either; also
# from a working folder that has been removed.
for display in unset empty unset-in-a-removed-folder; do
    if [ "$display" = unset-in-a-removed-folder ]; then
        mkdir "$work/removed"
        (cd "$work/removed" && rmdir "$work/removed" &&
            env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$program" \
                --mute >"$work/stdout" 2>"$work/stderr")
    elif [ "$display" = unset ]; then
        (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 20 "$program" \
            --mute >"$work/stdout" 2>"$work/stderr")
    else
        (cd "$work" && env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY= timeout 20 "$program" \
            --mute >"$work/stdout" 2>"$work/stderr")
    fi
    status=$?
    [ "$status" -eq 1 ] || fail "exit status $status with DISPLAY $display, not 1"
    [ "$(cat "$work/stderr")" = "zadiriz: cannot open a window (no display); try --headless" ] ||
        fail "with DISPLAY $display, standard error should say there is no display: $(cat "$work/stderr")"
done

# ---- The virtual X server, on a display it picks itself -----------------
start_xvfb

# ---- Helpers: reading the PNG files and the window's pixels ---------------
png_size() { python3 -c 'import struct, sys; print("%dx%d" % struct.unpack(">II", open(sys.argv[1], "rb").read()[16:24]))' "$1"; }

cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null; }

# ---- Start the program ------------------------------------------------------
start_window "$work/c" --mute

# The largest 4:3 size within 80% of a 1280 by 1024 screen.
geometry=$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')
[ "$geometry" = 1024x768 ] || fail "window is $geometry, not 1024x768"

# "PRESS ANY KEY" blinks in the bottom text row (window rows 737..767).
check blink "$window" 200 742 600 20 || fail "blinking"

# ---- Idle at the first question, with the text cursor blinking ---------
xdotool key space
sleep 1
ticks_per_second=$(getconf CLK_TCK)
before=$(cpu_ticks "$program_pid")
sleep 10
after=$(cpu_ticks "$program_pid")
[ -n "$before" ] && [ -n "$after" ] || give_up "the program ended while idle"
idle=$(awk -v t=$((after - before)) -v hz="$ticks_per_second" 'BEGIN { printf "%.1f", 100 * t / hz / 10 }')
echo "idle cpu: $idle% of a core"
awk -v p="$idle" 'BEGIN { exit !(p > 5) }' && fail "idle program uses $idle% of a core"

# ---- Typed text and the text screen's picture -----------------------------
xdotool type --delay 40 'aZ1'
sleep 0.5
first=$(print_screen "$work/c") || give_up "Print Screen wrote no picture"
[ "$(basename "$first")" = ZADIRIZ-001.PNG ] || fail "the first picture is called $(basename "$first")"
check png "$first" 640x200 12,5 000000,0000AA,00AA00,00AAAA,AA0000,AA00AA,AA5500,AAAAAA,555555,5555FF,55FF55,55FFFF,FF5555,FF55FF,FFFF55,FFFFFF ||
    fail "the text screen's picture"

# The rest of the start-up questions (the program's own dialogue: this
# name, do not load it, no other name to save under, continue), then Esc
# out of the help pages, until the graphics screen is up.
xdotool key --delay 100 Return n Return Return
reached=
for _ in 1 2 3 4; do
    sleep 1
    probe=$(print_screen "$work/c") || give_up "Print Screen wrote no picture"
    if [ "$(png_size "$probe")" = 320x200 ]; then
        reached=1
        break
    fi
    xdotool key Escape
done
[ -n "$reached" ] || give_up "the graphics screen did not come up (has the start-up dialogue changed?)"

# ---- Command keys and the graphics screen's pictures ---------------------
# Cursor block and the keypad's digits (cursor keys whatever Num Lock):
# five right and three down, then one more each way on the keypad.
xdotool key --delay 40 Right Right Right Right Right Down Down Down KP_6 KP_2
sleep 1
second=$(print_screen "$work/c") || give_up "Print Screen wrote no picture"
check png "$second" 320x200 6,5 000000,00AA00,AA0000,AA5500 6,4=lit 0,0=dark 5,3=dark ||
    fail "the first graphics picture"
kept=$(cksum <"$second")

# Ctrl+PgDn centres the cursor, Alt+C gives the next background colour,
# F8 switches the palette.
xdotool key --delay 40 ctrl+Next alt+c F8
sleep 1
third=$(print_screen "$work/c") || give_up "Print Screen wrote no picture"
check png "$third" 320x200 6,5 0000AA,00AAAA,AA00AA,AAAAAA 160,100=lit 6,4=dark ||
    fail "the second graphics picture"
[ "$(cksum <"$second")" = "$kept" ] || fail "an earlier picture was overwritten"
count=$(ls "$work/c" | grep -c '^ZADIRIZ-[0-9][0-9][0-9]\.PNG$')
[ "$count" = "$(ls "$work/c" | wc -l)" ] || fail "unexpected files: $(ls "$work/c")"

# ---- The window's own pixels -----------------------------------------------
# 1024 by 768 is exactly 4:3: the picture fills it, blue background.
check window "$window" 1024 768 10,10=0000AA 1014,400=0000AA || fail "the 1024x768 window"
# A wide window: the 666 by 500 picture centred between bars in the border
# colour, which on the graphics screen is the background's. The cursor
# pixel (160,100) lands at about (501,251). Then a tall one.
timeout 10 xdotool windowsize --sync "$window" 1000 500 || fail "cannot resize the window"
sleep 1
check window "$window" 1000 500 50,250=0000AA 950,250=0000AA 400,250=0000AA 180,20=0000AA \
    501,251=AAAAAA || fail "the letterboxed window"
xdotool key alt+c
timeout 10 xdotool windowsize --sync "$window" 480 800 || fail "cannot resize the window"
sleep 1
check window "$window" 480 800 240,40=00AA00 240,760=00AA00 || fail "the bars after Alt+C"

# ---- SIGTERM with nothing drawn: the program ends at once, as the signal
# ends it, and leaves no file.
kill -TERM "$program_pid"
if ! ended 1; then
    fail "the program did not end within a second of SIGTERM"
else
    [ "$status" -eq 143 ] || fail "exit status $status after SIGTERM, not 143"
    ls "$work/c" | grep -qv '^ZADIRIZ-[0-9]*\.PNG$' && fail "SIGTERM left a file: $(ls "$work/c")"
fi

# ---- Sound, through SDL's file-writing audio driver; typed text ------
rm -f "$work/stderr"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" \
    start_window "$work/c" --dump-text "$work/screen.txt"
xdotool key space
sleep 0.5
# Typed text comes from the text events (so it follows the layout); the
# program upper-cases the name it is given.
xdotool type --delay 40 'aZ1'
sleep 0.5
stop 10
grep -q 'DEFAULT.PIC> AZ1$' "$work/screen.txt" ||
    { fail "the typed name is not on the screen:"; cat "$work/screen.txt"; }
if grep -q "no sound device" "$work/stderr"; then
    echo "sound not checked: $(cat "$work/stderr")"
else
    check sound "$work/sound.raw" 48000 || fail "the tone"
fi

if [ "$failures" -gt 0 ]; then
    sed 's/^/  program: /' "$work/stderr"
    exit 1
fi
echo "window test passed"
