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

start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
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
