# SPDX-License-Identifier: GPL-2.0-or-later
# What the window tests share: the tools they need, a work folder that is
# cleaned up with every process they start, failure reporting, and a
# virtual X server on a display it picks itself. Sourced, not run.

checker=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/window_check.py
for tool in Xvfb xdotool python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "skipped: $tool is not installed"
        exit 77
    fi
done
# The window is a module beside the program; a build without SDL2 has none.
if [ ! -e "$(dirname "$program")/zadiriz-window.so" ]; then
    echo "skipped: the program was built without its window"
    exit 77
fi

work=$(mktemp -d)
# A drawing kept at an ending signal never lands in the real user's folders.
export XDG_STATE_HOME=$work/state
xvfb_pid=
program_pid=
desktop_pid=
cleanup() {
    [ -n "$program_pid" ] && kill -9 "$program_pid" 2>/dev/null
    [ -n "$desktop_pid" ] && kill "$desktop_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Stops at once: what follows would only fail for the same reason.
give_up() {
    echo "FAIL: $*"
    [ -f "$work/stderr" ] && sed 's/^/  program: /' "$work/stderr"
    exit 1
}

# start_xvfb [WIDTHxHEIGHT]: 1280x1024 when not given; a server started
# before is stopped first.
start_xvfb() {
    if [ -n "$xvfb_pid" ]; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 "${1:-1280x1024}x24" -nolisten tcp 3>"$work/display" \
        2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        [ -s "$work/display" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -s "$work/display" ] || { cat "$work/xvfb.log"; give_up "Xvfb did not start"; }
    export DISPLAY=:$(head -n1 "$work/display" | tr -d '[:space:]')
}

check() { python3 "$checker" "$@"; }

# window_of PID: the visible window called ZADIRIZ of process PID, once it
# is there (at most 20 s); nothing when none appeared.
window_of() {
    timeout 20 xdotool search --sync --all --onlyvisible --pid "$1" --name '^ZADIRIZ$' 2>/dev/null |
        head -n1
}

# start_window FOLDER OPTIONS...: the program on drive FOLDER, run in it,
# its window focused; its process in $program_pid, its window in $window,
# what it writes in $work/stdout and $work/stderr.
start_window() {
    local folder=$1
    shift
    mkdir -p "$folder"
    cd "$folder" || exit 1
    "$program" --drive C="$folder" "$@" >"$work/stdout" 2>"$work/stderr" &
    program_pid=$!
    window=$(window_of "$program_pid")
    [ -n "$window" ] || give_up "no window called ZADIRIZ appeared"
    sleep 1
    timeout 10 xdotool windowfocus --sync "$window" || fail "cannot give the window the focus"
    sleep 0.3
}

# enter_command_loop: past the title and the setup dialogue's default
# answers, Esc out of the first help page: the command loop on a blank
# picture.
enter_command_loop() {
    xdotool key --delay 150 space Return n Return Return
    sleep 1
    xdotool key Escape
    sleep 0.5
}

# ended SECONDS: waits that long at most for the program to end; its exit
# status in $status, 255 (and false) when it did not end.
ended() {
    status=255
    for _ in $(seq $(($1 * 10))); do
        kill -0 "$program_pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$program_pid" 2>/dev/null && return 1
    wait "$program_pid"
    status=$?
    program_pid=
}

# stop [SECONDS]: ends the program: asked by SIGTERM and given SECONDS to
# go, then killed; killed at once without SECONDS.
stop() {
    [ -n "$program_pid" ] || return 0
    if [ -n "${1:-}" ]; then
        kill -TERM "$program_pid" 2>/dev/null
        ended "$1" && return 0
    fi
    kill -9 "$program_pid" 2>/dev/null
    wait "$program_pid" 2>/dev/null
    program_pid=
}

# print_screen FOLDER [TENTHS]: presses Print Screen and prints the path of
# the picture it wrote in FOLDER, the one new file, once it is complete (at
# most TENTHS tenths of a second, 100 when not given).
print_screen() {
    local before after new
    before=$(ls "$1")
    xdotool key Print
    for _ in $(seq "${2:-100}"); do
        after=$(ls "$1")
        new=$(comm -13 <(echo "$before") <(echo "$after"))
        if [ -n "$new" ] && check png-complete "$1/$new"; then
            echo "$1/$new"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# screen_passes CHECK REFERENCE: Print Screen into $folder until the
# picture passes `check CHECK PICTURE REFERENCE` (the program may still be
# taking the keys pressed before), at most 5 s; what differs last is shown.
screen_passes() {
    local shot
    for _ in $(seq 25); do
        shot=$(print_screen "$folder" 50) || return 1
        check "$1" "$shot" "$2" >"$work/difference" && return 0
        sleep 0.2
    done
    cat "$work/difference"
    return 1
}

# shows NAME: the screen equals $work/NAME.png, as `screen_passes` sees it.
shows() { screen_passes same-picture "$work/$1.png"; }

# reference NAME KEYS: runs KEYS headless in a folder of its own and leaves
# the screen in $work/NAME.png (and what the keys saved in $work/NAME/).
reference() {
    mkdir -p "$work/$1"
    printf '%s' "$2" >"$work/$1.keys"
    "$program" --keys "$work/$1.keys" --drive C="$work/$1" --dump-png "$work/$1.png" \
        >/dev/null 2>"$work/$1.stderr" || give_up "the headless run of $2 failed: $(cat "$work/$1.stderr")"
}
