#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The Debian package that CPack makes of this build passes lintian without
# an error or a warning. Skipped (77) without lintian; tests/CMakeLists.txt
# registers it only for release builds, whose binaries are what a package
# ships.
#   tests/lintian_test.sh BUILD/zadiriz
set -euo pipefail
build=$(cd "$(dirname "$1")" && pwd)
command -v lintian >/dev/null || { echo "skipped: lintian is not installed"; exit 77; }
command -v cpack >/dev/null || { echo "skipped: cpack is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1) ||
  { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
lintian --fail-on error,warning --tag-display-limit 0 "$deb"
echo "lintian: clean"
