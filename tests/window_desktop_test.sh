#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The window among the desktop's habits, on a virtual X server: with --mute
# the tones of a drawing take no time; the title names the picture, marked
# with a star until it is saved; Print Screen names its file in the
# title for a moment, with a click, or says there that it could not write
# it; Alt+F4 closes the window; SIGTERM keeps a drawing in a picture file
# and ends at once; the mouse moves the drawing cursor as the cursor keys
# would; and under a window manager (openbox) Alt+Tab, quick or slow,
# switches away even while the window holds the keyboard, which it takes
# again when it has the focus back; the desktop's other keys (Super+F2,
# Super+E, Ctrl+Alt+arrows, Alt+Space, Alt+Esc) reach the desktop and no
# Super key reaches the program; a repeated close leaves the close question
# standing; and a window of --scale N fits on the screen with its frame.
#
# Usage: window_desktop_test.sh PATH/TO/zadiriz
# Exit status 77 (skipped) when Xvfb, xdotool, python3 or openbox is missing.
set -u

program=${1:?usage: window_desktop_test.sh PATH/TO/zadiriz}
source "$(dirname "$0")/window_common.bash"
if ! command -v openbox >/dev/null 2>&1; then
    echo "skipped: openbox is not installed"
    exit 77
fi

start_xvfb

# ---- --mute: the tones of ten lines take no time -----------------------
line='<F10>1<Enter><Right*20><Down*5><Enter>y<Enter>'
lines=$line$line$line$line$line$line$line$line$line$line
printf '%s' "<Space><Enter>n<Enter><Enter><Esc>$lines" >"$work/lines.keys"
"$program" --keys "$work/lines.keys" --drive C="$work" --tone-log "$work/tones" \
    --dump-png "$work/lines.png" >/dev/null 2>&1 || give_up "the headless run of the lines failed"
tone_seconds=$(awk '{ t += $2 } END { printf "%.1f", t / 18.2 }' "$work/tones")
echo "the ten lines sound $tone_seconds s of tones"
start_window "$work/mute" --mute
enter_command_loop
keys=
for _ in $(seq 10); do
    keys="$keys F10 1 Return $(printf 'Right %.0s' $(seq 20))$(printf 'Down %.0s' $(seq 5))Return y Return"
done
# shellcheck disable=SC2086
xdotool key --delay 5 $keys
# From the last key sent: were the tones to take their time, the program
# would still be seconds behind: half the tones' time tells the two apart
# even on a loaded machine.
began=$(date +%s.%N)
# Done when the last line's question has gone and the legend is back: the
# window shows what the headless run ends with.
done_at=
for _ in $(seq 100); do
    xdotool key Print
    sleep 0.05
    shot=$(ls -t "$work/mute" | head -n1)
    if [ -n "$shot" ] && check png-complete "$work/mute/$shot" &&
        check same-picture "$work/mute/$shot" "$work/lines.png" >/dev/null; then
        done_at=$(date +%s.%N)
        break
    fi
done
[ -n "$done_at" ] || fail "the ten lines never showed as they do headless"
if [ -n "$done_at" ]; then
    took=$(awk -v a="$began" -v b="$done_at" 'BEGIN { printf "%.1f", b - a }')
    echo "with --mute the ten lines ended $took s after the last key"
    awk -v took="$took" -v tones="$tone_seconds" 'BEGIN { exit !(took > tones / 2) }' &&
        fail "with --mute the lines ended $took s after the last key: the tones' $tone_seconds s"
fi

# ---- The title: the picture's name, marked while it is unsaved ----------
# title_becomes TEXT: the window's title, at most 2 s, in $title.
title_becomes() {
    for _ in $(seq 20); do
        title=$(xdotool getwindowname "$window")
        [ "$title" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# (Once the note of the Print Screens above has gone.)
before=$(ls "$work/mute" | wc -l)
sleep 5
title_becomes "DEFAULT.PIC* - ZADIRIZ" || fail "after the lines the title is '$title'"

# ---- Print Screen: the file's name in the title, for a moment ------------
xdotool key Print
number=$(printf '%03d' $((before + 1)))
title_becomes "ZADIRIZ - ZADIRIZ-$number.PNG" ||
    fail "after Print Screen the title is '$title', not 'ZADIRIZ - ZADIRIZ-$number.PNG'"
sleep 5
title=$(xdotool getwindowname "$window")
[ "$title" = "DEFAULT.PIC* - ZADIRIZ" ] ||
    fail "five seconds after Print Screen the title is '$title', not the picture's"
# Saved (F2, no new name, go on drawing): the mark goes.
xdotool key --delay 150 F2 n Return y Return
title_becomes "DEFAULT.PIC - ZADIRIZ" || fail "after a save the title is '$title'"
# Where no file can be written, the title says so: standard error is not
# where a desktop user looks.
rm -rf "$work/mute"
xdotool key Print
for _ in $(seq 20); do
    title=$(xdotool getwindowname "$window")
    [ "$title" != "DEFAULT.PIC - ZADIRIZ" ] && break
    sleep 0.1
done
case $title in
    "ZADIRIZ - cannot write the screen picture: "*) ;;
    *) fail "after a Print Screen that could not be written the title is '$title'" ;;
esac
stop

# On a full disk the name is taken and the picture cannot follow: no empty
# file is left behind. A small file system of its own needs root to mount.
mkdir "$work/full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=4k tmpfs "$work/full" 2>/dev/null; then
    dd if=/dev/zero of="$work/full/filler" bs=1k count=64 2>/dev/null
    start_window "$work/full" --mute
    xdotool key Print
    sleep 2
    stop
    cd "$work" || exit 1
    left=$(ls "$work/full" | grep -v '^filler$')
    umount "$work/full"
    [ -z "$left" ] || fail "a Print Screen on a full disk left $left"
else
    echo "full disk not checked: cannot mount a small file system here"
fi

# ---- Alt+F4 with nothing drawn: the window closes at once ---------------
start_window "$work/close" --mute
xdotool key alt+F4
if ! ended 5; then
    fail "Alt+F4 did not close the window"
    stop
else
    [ "$status" -eq 0 ] || fail "exit status $status after Alt+F4"
fi

# ---- SIGTERM with a line drawn: kept in a picture file, ended at once ----
start_window "$work/kill" --mute
enter_command_loop
xdotool key --delay 30 F10 1 Return Right Right Right Return y Return
sleep 1.5
kill -TERM "$program_pid"
if ! ended 5; then
    fail "SIGTERM did not end the program"
    stop
else
    [ "$status" -eq 143 ] || fail "exit status $status after SIGTERM, not 143"
    [ -s "$work/kill/DEFAUL~1.PIC" ] || fail "SIGTERM kept no DEFAUL~1.PIC: $(ls "$work/kill")"
    grep -q "kept in $work/kill/DEFAUL~1.PIC" "$work/stderr" ||
        fail "SIGTERM did not name the file: $(cat "$work/stderr")"
fi

# ---- The mouse: a click and a drag move the drawing cursor ---------------
# at X Y: the window point of picture pixel (X, Y) in the 1024 by 768 window.
at() { echo $(($1 * 1024 / 320 + 1)) $(($2 * 768 / 200 + 1)); }
start='<Space><Enter>n<Enter><Enter><Esc>'
reference clicked "$start<F7>10<Enter><Right*10><Down*5>"
reference dragged "$start<F7>10<Enter><Right*10><Down*5><F10>1<Enter><Right*4><Down*3><Enter>y<Enter>"
folder=$work/mouse
start_window "$folder" --mute
enter_command_loop
xdotool key --delay 100 F7 1 0 Return
# A click on the status band does nothing; one on the picture moves there,
# whatever the step.
read -r x y <<<"$(at 100 195)"
xdotool mousemove --window "$window" "$x" "$y" click 1
read -r x y <<<"$(at 100 50)"
xdotool mousemove --window "$window" "$x" "$y" click 1
shows clicked || fail "a click did not put the cursor where the cursor keys would"
# The line follows a drag as it follows the cursor keys.
xdotool key --delay 50 F10 1 Return
xdotool mousedown 1
for step in 1 2 3 4; do
    read -r x y <<<"$(at $((100 + 10 * step)) $((50 + 15 * step / 2)))"
    xdotool mousemove --window "$window" "$x" "$y"
    sleep 0.1
done
xdotool mouseup 1
xdotool key --delay 50 Return y Return
shows dragged || fail "a drag did not draw the line the cursor keys draw"
stop

# ---- Tones through SDL's file-writing audio driver -------------------------
# Two beeps in a row (Ctrl+Z twice with nothing to undo) join into one tone
# of twice the length, then Print Screen clicks.
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" start_window "$work/sound"
enter_command_loop
xdotool key ctrl+z ctrl+z
sleep 1
xdotool key Print
sleep 1
stop
if grep -q "no sound device" "$work/stderr"; then
    echo "tones not checked: $(cat "$work/stderr")"
else
    lengths=$(check tones "$work/sound.raw" 48000)
    case " $lengths" in
        *" 55") ;;
        *) fail "Print Screen gave no click of 55 ms: tones of $lengths ms" ;;
    esac
    check joined "$work/sound.raw" 48000 549 || fail "two beeps in a row did not join"
fi

# ---- Alt+Tab under a window manager ---------------------------------------
# Alt+Tab is the desktop's one binding here: the test binds the others
# itself, to see them arrive.
cat >"$work/openbox.xml" <<'END'
<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <keyboard>
    <keybind key="A-Tab"><action name="NextWindow"/></keybind>
  </keyboard>
</openbox_config>
END
openbox --sm-disable --config-file "$work/openbox.xml" >"$work/openbox.log" 2>&1 &
desktop_pid=$!
sleep 1
# Another window to switch to, which leaves the desktop its keys.
cd "$work" || exit 1
"$program" --drive C="$work" --mute --no-grab >/dev/null 2>&1 &
other_pid=$!
other=$(window_of "$other_pid")
[ -n "$other" ] || give_up "the second window did not appear"
start_window "$work/tab" --mute
[ "$(xdotool getactivewindow)" = "$window" ] || fail "the window did not get the focus"
# alt_tab: Alt+Tab as a person presses it, Alt held down around Tab.
alt_tab() {
    xdotool keydown alt
    sleep 0.2
    xdotool key Tab
    sleep 0.5
    xdotool keyup alt
    sleep 1
}
alt_tab
active=$(xdotool getactivewindow)
[ "$active" = "$other" ] || fail "Alt+Tab did not switch to the other window (active $active)"
# And back: the window holds the keyboard again, so the desktop's Alt+Tab
# reaches it first and is passed on.
alt_tab
[ "$(xdotool getactivewindow)" = "$window" ] || fail "Alt+Tab did not switch back"
# active_becomes WINDOW: the active window, at most 2 s, in $active.
active_becomes() {
    for _ in $(seq 40); do
        active=$(xdotool getactivewindow 2>/dev/null)
        [ "$active" = "$1" ] && return 0
        sleep 0.05
    done
    return 1
}
# Quick Alt+Tabs, Alt let go at once: every one switches, to the other
# window and back to this one, which holds the keyboard again each time.
for round in $(seq 5); do
    xdotool key alt+Tab
    active_becomes "$other" || { fail "quick Alt+Tab $((2 * round - 1)) did not switch away"; break; }
    sleep 0.1
    xdotool key alt+Tab
    active_becomes "$window" || { fail "quick Alt+Tab $((2 * round)) did not switch back"; break; }
    sleep 0.2
done
# The desktop's own keys reach it through the grab, each handed on and the
# keyboard taken back for the next; the program, still at its title
# screen, sees none of them, nor a Super key the desktop does not bind.
# Ctrl+F7, then, is the program's: with the keyboard back, the desktop
# never sees it.
desktop_keys='super+F2 super+e ctrl+alt+Left alt+space alt+Escape'
# shellcheck disable=SC2086
python3 "$checker" desktop-keys 30 $desktop_keys ctrl+F7 >"$work/desktop" &
keys_pid=$!
for _ in $(seq 50); do
    grep -q ready "$work/desktop" && break
    sleep 0.1
done
for key in $desktop_keys super+F6; do
    xdotool key "$key"
    sleep 0.4
done
reference title ""
folder=$work/tab
shows title || fail "a desktop key reached the program"
xdotool key ctrl+F7
sleep 0.4
reached=$(grep -c '^key' "$work/desktop")
[ "$reached" -eq 5 ] ||
    fail "of the desktop's five keys, $reached reached it: $(grep '^key' "$work/desktop" | tr '\n' ' ')"
kill "$keys_pid" 2>/dev/null
wait "$keys_pid" 2>/dev/null
stop
kill "$other_pid" 2>/dev/null
wait "$other_pid" 2>/dev/null

# ---- A repeated close under a window manager: the question stays --------
# Alt+F4 twice and the window manager's close, 0.7 s apart, with a line
# drawn: the program goes on asking, and its answer Y saves.
start_window "$work/twice" --mute
enter_command_loop
xdotool key --delay 30 F10 1 Return Right Right Right Return y Return
sleep 1
xdotool key alt+F4
sleep 0.7
xdotool key alt+F4
sleep 0.7
check close "$window" || fail "cannot send the close request"
sleep 1
if ! kill -0 "$program_pid" 2>/dev/null; then
    fail "a repeated close ended the program with the drawing unsaved"
    ended 1
else
    xdotool key y
    if ! ended 10; then
        fail "Y after a repeated close did not end the program"
        stop
    else
        [ "$status" -eq 0 ] || fail "exit status $status after Y, not 0"
    fi
    [ -s "$work/twice/DEFAULT.PIC" ] || fail "Y after a repeated close saved nothing: $(ls "$work/twice")"
fi

# ---- --scale under a window manager: the frame fits on the screen too ----
# 4 times 320 by 240 fills the 1280 by 1024 screen's width: the frame the
# window manager adds would push the window's edges off it.
start_window "$work/frame" --mute --scale 4
on_screen=
for _ in $(seq 30); do
    check on-screen "$window" >"$work/frame.txt" && { on_screen=yes; break; }
    sleep 0.1
done
[ -n "$on_screen" ] || fail "--scale 4: $(cat "$work/frame.txt")"
stop

if [ "$failures" -gt 0 ]; then
    sed 's/^/  program: /' "$work/stderr"
    exit 1
fi
echo "window desktop test passed"
