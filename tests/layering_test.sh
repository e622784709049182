#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The file formats and the drawing language stand without the program, so
# the converter and the web build can take them alone: nothing in
# src/formats includes a header of the program's layers.
set -euo pipefail
cd "$(dirname "$0")/../src/formats"
if grep -nE '#include "(shell|interaction|tools|text|patterns|files|help)/' ./*.h ./*.cpp; then
  echo "src/formats must not include the program's headers" >&2
  exit 1
fi
