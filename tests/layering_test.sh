#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The file formats and the drawing language stand without the program, so
# the converter and the web build can take them alone, and the converter
# runs without the program: nothing in src/formats or src/convert includes
# a header of the program's layers.
set -euo pipefail
cd "$(dirname "$0")/../src"
status=0
for folder in formats convert; do
  if grep -nE '#include "(shell|interaction|tools|text|patterns|files|help)/' "$folder"/*.h "$folder"/*.cpp; then
    echo "src/$folder must not include the program's headers" >&2
    status=1
  fi
done
exit $status
