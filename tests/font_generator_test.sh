#!/bin/bash
# The font files in data/ must be what tools/make_fonts.py makes of the
# Hershey fonts, so that a change to the generator is not left half done.
# Skipped (77) where the Hershey fonts or Python are not installed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
hershey=/usr/share/hershey-fonts
[ -f "$hershey/futural.jhf" ] || { echo "no Hershey fonts in $hershey"; exit 77; }
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/make_fonts.py" --hershey "$hershey" --output "$out" >/dev/null || exit 1
status=0
for n in 1 2 3 4 5 6 7 8; do
    if ! cmp -s "$root/data/ZIDO-$n.FNT" "$out/ZIDO-$n.FNT"; then
        echo "data/ZIDO-$n.FNT differs from what tools/make_fonts.py makes"
        status=1
    fi
done
exit $status
