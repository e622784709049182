#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The sources keep the committed clang-format style (.clang-format) as one
# version of clang-format writes it: versions differ in how they break some
# lines, so another version's verdict would be noise. build.sh installs the
# same version. The generated character table is left as its generator
# writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
version=14
formatter=clang-format-$version
if ! command -v "$formatter" >/dev/null; then
  if command -v clang-format >/dev/null &&
     clang-format --version | grep -q "version $version\."; then
    formatter=clang-format
  else
    echo "skipped: the format check needs clang-format $version, which is not installed"
    exit 77
  fi
fi
git rev-parse --git-dir >/dev/null 2>&1 || { echo "skipped: not a git checkout"; exit 77; }
git ls-files '*.cpp' '*.h' 2>/dev/null | grep -v '^src/platform/cp437_font.cpp$' |
  xargs "$formatter" --dry-run --Werror
