#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A kill, a logout or a closed terminal (SIGTERM, SIGHUP, SIGINT) with an
# unsaved drawing, headless: the drawing as the command loop left it is kept
# in a new picture file beside the picture's own, named on standard error,
# and the program ends as the signal ends it, at once; where no drive takes
# the file, it goes to the user's state folder. A SIGUSR2 before changes
# nothing. Nothing unsaved: it just ends.
#
# Usage: recovery_test.sh PATH/TO/zadiriz
set -u

program=${1:?usage: recovery_test.sh PATH/TO/zadiriz}
work=$(mktemp -d)
program_pid=
mounted=
trap '[ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null; [ -n "$mounted" ] && umount "$mounted"; rm -rf "$work"' EXIT
# No run may keep anything in the real user's state folder.
export XDG_STATE_HOME=$work/state
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

start='<Space><Enter>n<Enter><Enter><Esc>'
pixel='<F1><Right>'
# What the save command writes for the pixel: the file to expect.
mkdir "$work/saved"
printf '%s' "$start$pixel<F2>n<Enter>" >"$work/save.keys"
"$program" --keys "$work/save.keys" --drive C="$work/saved" >/dev/null 2>&1
[ -f "$work/saved/DEFAULT.PIC" ] || { echo "FAIL: the save command wrote nothing"; exit 1; }

# signalled NAME SIGNALS KEYS [OPTIONS...]: runs KEYS in $work/NAME, which
# then waits; sends each of SIGNALS (such as "USR2 TERM") in turn; the exit
# status lands in $status, standard error in $work/NAME.stderr, how long
# the end took after the last signal in $took.
signalled() {
    local name=$1 signals=$2 keys=$3
    shift 3
    mkdir -p "$work/$name"
    printf '%s<Wait:30000>' "$keys" >"$work/$name.keys"
    "$program" --keys "$work/$name.keys" --drive C="$work/$name" "$@" >/dev/null \
        2>"$work/$name.stderr" &
    program_pid=$!
    sleep 1
    local sent= signal
    for signal in $signals; do
        [ -n "$sent" ] && sleep 0.3
        sent=$(date +%s%N)
        kill -"$signal" "$program_pid"
    done
    wait "$program_pid"
    status=$?
    took=$((($(date +%s%N) - sent) / 1000000))
    program_pid=
}

expect_end() {  # WHAT SIGNAL-NUMBER
    [ "$status" -eq $((128 + $2)) ] || fail "$1: exit status $status, not $((128 + $2))"
    [ "$took" -lt 1000 ] || fail "$1: the program took $took ms to end"
}

# ---- Each signal, in the command loop and inside a command -------------
# Inside the line tool, its preview line is not part of the picture yet.
for case in TERM:15:"" HUP:1:"<F10>1<Enter><Right*30><Down*4>" INT:2:"<Alt+H>"; do
    IFS=: read -r signal number inside <<<"$case"
    signalled "$signal" "$signal" "$start$pixel$inside"
    expect_end "SIG$signal" "$number"
    if ! cmp -s "$work/$signal/DEFAUL~1.PIC" "$work/saved/DEFAULT.PIC"; then
        fail "SIG$signal$inside: DEFAUL~1.PIC is not the picture the save command writes: $(ls "$work/$signal")"
    fi
    [ "$(cat "$work/$signal.stderr")" = "zadiriz: the unsaved drawing is kept in $work/$signal/DEFAUL~1.PIC" ] ||
        fail "SIG$signal: standard error says: $(cat "$work/$signal.stderr")"
done

# ---- A signal the program does not handle changes nothing ---------------
# Each of them would end the program by default, the drawing lost.
signalled USR2 "USR2 USR1 ALRM VTALRM PROF IO PWR RTMIN RTMAX TERM" "$start$pixel"
expect_end "SIGUSR2 and the other signals without meaning, then SIGTERM" 15
cmp -s "$work/USR2/DEFAUL~1.PIC" "$work/saved/DEFAULT.PIC" ||
    fail "SIGUSR2 and the others, then SIGTERM: the drawing is not kept: $(ls "$work/USR2"); said: $(cat "$work/USR2.stderr")"

# ---- A second time: the first file stays, the next name is taken --------
signalled TERM TERM "$start$pixel<Right><F1><Right>"
expect_end "a second SIGTERM" 15
cmp -s "$work/TERM/DEFAUL~1.PIC" "$work/saved/DEFAULT.PIC" || fail "DEFAUL~1.PIC was overwritten"
[ -f "$work/TERM/DEFAUL~2.PIC" ] || fail "the second drawing is not in DEFAUL~2.PIC: $(ls "$work/TERM")"

# ---- The picture's own drive, and a file that loads again --------------
mkdir -p "$work/a"
signalled onA TERM "<Space>A:HOUSE<Enter>n<Enter><Enter><Esc>$pixel" --drive A="$work/a"
expect_end "a picture on drive A" 15
[ -f "$work/a/HOUSE~1.PIC" ] || fail "the drawing of A:HOUSE.PIC is not in A's HOUSE~1.PIC: $(ls "$work/a")"
printf '%s' "<Space>A:HOUSE~1<Enter>y<Enter><Enter><Esc><F2>n<Enter>" >"$work/load.keys"
"$program" --keys "$work/load.keys" --drive A="$work/a" >/dev/null 2>&1
cmp -s "$work/a/HOUSE~1.PIC" "$work/saved/DEFAULT.PIC" || fail "HOUSE~1.PIC did not load as it was kept"

# ---- The drive's folder gone ---------------------------------------------
printf '%s<Wait:30000>' "$start$pixel" >"$work/gone.keys"
# Starts the program with drive C on $work/NAME and any other drives given,
# takes that folder away once the drawing is made, and ends the program with
# SIGTERM; its standard error is in $work/NAME.stderr.
signalled_without_folder() {
    local name=$1 status
    shift
    mkdir -p "$work/$name"
    "$program" --keys "$work/gone.keys" --drive C="$work/$name" "$@" >/dev/null 2>"$work/$name.stderr" &
    program_pid=$!
    sleep 1
    rm -rf "${work:?}/$name"
    kill -TERM "$program_pid"
    wait "$program_pid"
    status=$?
    program_pid=
    [ "$status" -eq 143 ] || fail "$name: exit status $status, not 143"
}

# Alone: kept in the user's state folder, made where it is missing: the
# one XDG_STATE_HOME names, else the one in the home folder.
signalled_without_folder gone
grep -qxF "zadiriz: the unsaved drawing is kept in $XDG_STATE_HOME/zadiriz/DEFAUL~1.PIC" "$work/gone.stderr" ||
    fail "the folder gone: standard error says: $(cat "$work/gone.stderr")"
cmp -s "$XDG_STATE_HOME/zadiriz/DEFAUL~1.PIC" "$work/saved/DEFAULT.PIC" ||
    fail "the folder gone: the state folder does not hold the drawing: $(ls -R "$work/state")"
mkdir "$work/home"
XDG_STATE_HOME= HOME=$work/home signalled_without_folder gone_home
grep -qxF "zadiriz: the unsaved drawing is kept in $work/home/.local/state/zadiriz/DEFAUL~1.PIC" "$work/gone_home.stderr" ||
    fail "the folder gone, no XDG_STATE_HOME: standard error says: $(cat "$work/gone_home.stderr")"
# No state folder to be had either: the loss is said, the end is as usual.
touch "$work/plain-file"
XDG_STATE_HOME=$work/plain-file signalled_without_folder gone_all
grep -qxF "zadiriz: the unsaved drawing is lost: no file could be written in $work/gone_all" "$work/gone_all.stderr" ||
    fail "nowhere to write: standard error says: $(cat "$work/gone_all.stderr")"

# With another drive: the drawing is kept on that one.
mkdir -p "$work/other"
signalled_without_folder gone2 --drive B="$work/other"
[ -f "$work/other/DEFAUL~1.PIC" ] ||
    fail "the folder gone, drive B there: nothing in B's folder: $(ls "$work/other"); said: $(cat "$work/gone2.stderr")"
grep -qxF "zadiriz: the unsaved drawing is kept in $work/other/DEFAUL~1.PIC" "$work/gone2.stderr" ||
    fail "the folder gone, drive B there: standard error says: $(cat "$work/gone2.stderr")"

# ---- A drive that takes no file: read-only, or too full for the picture ----
# Root may write whatever the modes say, so a read-only drive is a read-only
# mount; without root, a folder without write permission.
for kind in read-only full; do
    folder=$work/$kind
    mkdir -p "$folder"
    if [ "$(id -u)" -eq 0 ]; then
        # A picture file is 16392 bytes: 16 KiB do not hold it.
        mount -t tmpfs -o size=16k tmpfs "$folder" 2>/dev/null || {
            echo "$kind drive not checked: cannot mount a small file system here"
            continue
        }
        mounted=$folder
        [ "$kind" = read-only ] && mount -o remount,ro "$folder"
    elif [ "$kind" = read-only ]; then
        chmod a-w "$folder"
    else
        echo "full drive not checked: mounting a small file system needs root"
        continue
    fi
    before=$(ls "$work/state/zadiriz" | wc -l)
    signalled "$kind" TERM "$start$pixel"
    expect_end "a $kind drive" 15
    kept=$work/state/zadiriz/DEFAUL~$((before + 1)).PIC
    grep -qxF "zadiriz: the unsaved drawing is kept in $kept" "$work/$kind.stderr" ||
        fail "a $kind drive: standard error says: $(cat "$work/$kind.stderr")"
    cmp -s "$kept" "$work/saved/DEFAULT.PIC" || fail "a $kind drive: $kept is not the drawing"
    [ -z "$(ls -A "$folder")" ] || fail "a $kind drive: the drive holds $(ls -A "$folder")"
    if [ -n "$mounted" ]; then
        umount "$mounted"
        mounted=
    fi
    chmod u+w "$folder"
done

# ---- Nothing unsaved: no file --------------------------------------------
signalled clean TERM "$start<Right*3>"
expect_end "nothing drawn" 15
[ -z "$(ls "$work/clean")" ] || fail "with nothing drawn the program left $(ls "$work/clean")"
[ ! -s "$work/clean.stderr" ] || fail "with nothing drawn the program said: $(cat "$work/clean.stderr")"

[ "$failures" -eq 0 ] || exit 1
echo "recovery test passed"
