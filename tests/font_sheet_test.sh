#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# docs/fonts.png must be what the program makes of docs/fonts.keys with the
# font files in data/, so that the font sheet shows the fonts as they are.
# Skipped (77) where Python is not installed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
program=${1:-$root/build/zadiriz}
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
python3 "$root/tools/make_font_sheet.py" --program "$program" --output "$out/fonts.png" >/dev/null ||
    exit 1
if ! cmp -s "$root/docs/fonts.png" "$out/fonts.png"; then
    echo "docs/fonts.png differs from what the program makes of docs/fonts.keys:"
    echo "  python3 tools/make_font_sheet.py --program $program"
    exit 1
fi
