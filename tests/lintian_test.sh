#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package that CPack makes of this build passes lintian without
# an error or a warning. Skipped (77) without lintian, and for sanitizer and
# debug builds, whose binaries are not what a package ships.
#   tests/lintian_test.sh BUILD/zadiriz
set -euo pipefail
build=$(cd "$(dirname "$1")" && pwd)
command -v lintian >/dev/null || { echo "skipped: lintian is not installed"; exit 77; }
command -v cpack >/dev/null || { echo "skipped: cpack is not installed"; exit 77; }
cache=$build/CMakeCache.txt
if grep -Eq '^ZADIRIZ_(SANITIZE|FUZZ):BOOL=ON$' "$cache" ||
   grep -Eq '^CMAKE_BUILD_TYPE:STRING=(Debug)?$' "$cache"; then
  echo "skipped: lintian judges release builds, and this one is built for debugging or sanitizers"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "lintian: clean"
