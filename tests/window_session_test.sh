#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A session in the window on a virtual X server, as a person has it: the
# program waits in the command loop without using the processor; Ctrl+F
# keys and Alt letters that a desktop binds for itself still reach it; and
# closing the window (Alt+F4 or the window manager's close) with a drawing
# on it asks first, on the program's own status band, then goes back,
# closes without saving or saves; started on a picture it cannot open, the
# window says why until a key. Every picture of a drawing the window shows
# is checked against a headless run of the same keys, pixel for pixel.
#
# Usage: window_session_test.sh PATH/TO/zadiriz
# Exit status 77 (skipped) when Xvfb, xdotool or python3 is missing.
set -u

program=${1:?usage: window_session_test.sh PATH/TO/zadiriz}
source "$(dirname "$0")/window_common.bash"

start_xvfb

# ---- Expected pictures: the same keys, headless ---------------------------
# The title, the setup dialogue's default answers, Esc out of the first
# help page: the command loop on a blank picture.
start='<Space><Enter>n<Enter><Enter><Esc>'
line='<F10>1<Enter><Right*20><Down*5><Enter>y<Enter>'
reference loop "$start"
reference block "$start<Ctrl+F7>"
reference erase "$start<Alt+E>"
reference help "$start<Alt+H>"
reference print "$start<Ctrl+F2>"
reference line "$start$line"
reference line_block "$start$line<Ctrl+F7>"
reference saved "$start$line<F2>n<Enter>"
[ -f "$work/saved/DEFAULT.PIC" ] || give_up "the headless save wrote no DEFAULT.PIC"

# ---- Helpers ---------------------------------------------------------------
# start_program FOLDER: the program on drive FOLDER, its window focused, in
# the command loop.
start_program() {
    folder=$1
    start_window "$folder" --mute
    enter_command_loop
    shows loop || give_up "the command loop did not come up (has the setup dialogue changed?)"
}

# Draws the line of $line, as keys.
draw_line() {
    xdotool key --delay 30 F10 1 Return
    for _ in $(seq 20); do xdotool key Right; done
    for _ in $(seq 5); do xdotool key Down; done
    xdotool key --delay 30 Return y Return
}

# asks_on_screen: the close question stands on the program's own status
# band (the drawing above it as it was), at most 5 s.
asks_on_screen() { screen_passes same-drawing-other-band "$work/line.png"; }

# ---- A desktop that binds some of the program's keys for itself -------
bound='ctrl+F7 alt+e alt+h ctrl+F2'
# shellcheck disable=SC2086
python3 "$checker" desktop-keys 300 $bound >"$work/desktop" &
desktop_pid=$!
for _ in $(seq 50); do
    grep -q ready "$work/desktop" && break
    sleep 0.1
done
grep -q ready "$work/desktop" || give_up "the desktop's key bindings were not made"
# With no program holding the keyboard, the desktop takes its key.
xdotool key ctrl+F7
for _ in $(seq 50); do
    grep -q '^key' "$work/desktop" && break
    sleep 0.1
done
grep -q '^key' "$work/desktop" || give_up "the desktop's binding did not take Ctrl+F7"
taken_by_desktop=$(grep -c '^key' "$work/desktop")

start_program "$work/c"

# ---- Idle in the command loop: the graphics screen waits for a key ------
# Processor time of all the program's threads in nanoseconds, from the
# scheduler's figures; in clock ticks turned into nanoseconds where the
# kernel keeps none.
cpu_ns() {
    local ns
    ns=$(cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { if (NR) printf "%.0f", s }')
    [ -n "$ns" ] && { echo "$ns"; return; }
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.0f", ($14 + $15) * 1e9 / hz }' "/proc/$1/stat" 2>/dev/null
}
before=$(cpu_ns "$program_pid")
sleep 10
after=$(cpu_ns "$program_pid")
[ -n "$before" ] && [ -n "$after" ] && kill -0 "$program_pid" 2>/dev/null ||
    give_up "the program ended while idle"
idle=$(awk -v a="$after" -v b="$before" 'BEGIN { printf "%.3f", 100 * (a - b) / 1e9 / 10 }')
echo "idle cpu in the command loop: $idle% of a core ($((after - before)) ns in 10 s)"
awk -v p="$idle" 'BEGIN { exit !(p > 5) }' && fail "the idle command loop uses $idle% of a core"

# ---- Bound keys reach the program, which holds the keyboard -------------
# Each opens its command; Esc leaves it for the command loop again.
for case in ctrl+F7=block alt+e=erase alt+h=help ctrl+F2=print; do
    key=${case%=*}
    xdotool key "$key"
    shows "${case#*=}" || fail "$key did not show what it shows headless"
    xdotool key Escape
    shows loop || fail "Esc after $key did not go back to the command loop"
done
[ "$(grep -c '^key' "$work/desktop")" -eq "$taken_by_desktop" ] ||
    fail "the desktop took keys meant for the program: $(grep '^key' "$work/desktop" | tail -n +2)"

# ---- Closing with a drawing on the picture: go back, then discard ------
# The question is the program's own, on its status band, answered by keys.
# Alt+F4 asks it as the window manager's close button does.
draw_line
shows line || fail "the line is not the headless one"
xdotool key alt+F4
asks_on_screen || give_up "Alt+F4 with a drawing did not ask on the program's screen"
# Keys that are no answer leave the question standing; Esc goes back.
xdotool key x Right
sleep 0.3
asks_on_screen || fail "a key that is no answer took the question away"
xdotool key Escape
shows line || fail "Esc did not put the drawing back as it was"
kill -0 "$program_pid" 2>/dev/null || give_up "going back ended the program"
# The program goes on with the drawing, and holds the keyboard still.
xdotool key ctrl+F7
shows line_block || fail "after going back the program did not go on with Ctrl+F7"
xdotool key Escape
shows line || fail "after going back Esc did not leave the block"
[ "$(grep -c '^key' "$work/desktop")" -eq "$taken_by_desktop" ] ||
    fail "after going back the desktop took Ctrl+F7"

# The window manager's close, then N: closed without saving.
check close "$window" || fail "cannot send the close request"
asks_on_screen || give_up "the second close asked nothing"
xdotool key n
if ! ended 10; then
    fail "N did not end the program"
else
    [ "$status" -eq 0 ] || fail "exit status $status after N, not 0"
fi
[ ! -e "$work/c/DEFAULT.PIC" ] || fail "closing without saving wrote DEFAULT.PIC"

# ---- Closing and saving --------------------------------------------------
start_program "$work/c2"
draw_line
shows line || fail "the second line is not the headless one"
check close "$window" || fail "cannot send the close request"
asks_on_screen || give_up "closing the second window asked nothing"
xdotool key y
if ! ended 10; then
    fail "Y did not end the program"
else
    [ "$status" -eq 0 ] || fail "exit status $status after Y, not 0"
fi
# What the save command writes for the same drawing: no status band, no
# cursor.
if [ ! -f "$work/c2/DEFAULT.PIC" ]; then
    fail "Y wrote no DEFAULT.PIC: $(ls "$work/c2")"
elif ! cmp -s "$work/c2/DEFAULT.PIC" "$work/saved/DEFAULT.PIC"; then
    fail "the saved DEFAULT.PIC differs from the save command's: $(cmp "$work/c2/DEFAULT.PIC" "$work/saved/DEFAULT.PIC")"
fi

# ---- A picture the program cannot open ----------------------------------
# Started from a desktop there is no terminal: the window says why, in
# yellow on blue, until a key; standard error has the same line.
mkdir -p "$work/bad/holiday.pic"
start_window "$work/bad" holiday.pic --mute
if shot=$(print_screen "$work/bad"); then
    # The message on row 10 from column 2, the key prompt on row 13 from
    # column 24: the top rows of the quote and of the P.
    check indices "$shot" 10,72=1 11,72=14 12,72=14 13,72=1 184,96=14 189,96=14 190,96=1 ||
        fail "the reason is not on the screen"
else
    fail "Print Screen wrote nothing while the reason was shown"
fi
xdotool key x
if ! ended 10; then
    fail "a key did not end the program that could not open its picture"
else
    [ "$status" -eq 2 ] || fail "exit status $status for a folder as the picture, not 2"
fi
grep -qx "zadiriz: 'holiday.pic' is a folder, not a picture" "$work/stderr" ||
    fail "standard error does not say why: $(cat "$work/stderr")"

kill "$desktop_pid" 2>/dev/null
wait "$desktop_pid" 2>/dev/null
desktop_pid=
if [ "$failures" -gt 0 ]; then
    sed 's/^/  program: /' "$work/stderr"
    exit 1
fi
echo "window session test passed"
