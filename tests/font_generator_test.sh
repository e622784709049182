#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The font files in data/ must be what tools/make_fonts.py makes of the
# Hershey fonts, so that a change to the generator is not left half done,
# and the generator must make the same bytes every time it runs.
# Skipped (77) where the Hershey fonts or Python are not installed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
hershey=/usr/share/hershey-fonts
[ -f "$hershey/futural.jhf" ] || { echo "no Hershey fonts in $hershey"; exit 77; }
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in first second; do
    python3 "$root/tools/make_fonts.py" --hershey "$hershey" --output "$out/$run" >/dev/null ||
        exit 1
done
status=0
for n in 1 2 3 4 5 6 7 8; do
    if ! cmp -s "$out/first/ZIDO-$n.FNT" "$out/second/ZIDO-$n.FNT"; then
        echo "tools/make_fonts.py makes ZIDO-$n.FNT differently from one run to the next"
        status=1
    elif ! cmp -s "$root/data/ZIDO-$n.FNT" "$out/first/ZIDO-$n.FNT"; then
        echo "data/ZIDO-$n.FNT differs from what tools/make_fonts.py makes"
        status=1
    fi
done
exit $status
