#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# A headless run, a version query and a key script load the C and C++
# runtimes, libpng (with its zlib) and libdeflate and nothing else: the window's
# libraries come only with its module, when a window is asked for.
#   tests/headless_libraries_test.sh BUILD/zadiriz
set -euo pipefail
program=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '<Space><Enter>n<Enter><Enter><Esc><Right>' >"$work/k.keys"

# The sanitizers' own runtimes come with a sanitizer build.
allowed='^(libc|libm|libgcc_s|libstdc\+\+|libpng16|libz|libdeflate|libasan|libubsan|libpthread|libdl|librt)\.so'
status=0
for arguments in "--version" "--headless" "--keys $work/k.keys"; do
  # shellcheck disable=SC2086
  loaded=$( (cd "$work" && LD_DEBUG=files "$program" $arguments 2>&1 >/dev/null) |
    sed -n 's/.*file=\([^ ]*\).*/\1/p' | sort -u)
  [ -n "$loaded" ] || { echo "LD_DEBUG named no library for $arguments"; exit 1; }
  unexpected=$(grep -Ev "$allowed" <<<"$loaded" || true)
  if [ -n "$unexpected" ]; then
    echo "zadiriz $arguments loaded:" $unexpected
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "headless libraries: ok"
exit "$status"
