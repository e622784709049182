#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# How the font files in data/ set text: tools/font_metrics.py reports, per
# font, the word space, the gaps between letters, digits and stops, and
# strokes that run together, and fails on what makes text hard to read.
# Skipped (77) where Python is not installed.
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
command -v python3 >/dev/null || { echo "no python3"; exit 77; }
python3 "$root/tools/font_metrics.py" --fonts "$root/data"
