#!/usr/bin/env bash
# The sources keep the committed clang-format style (.clang-format); the
# generated character table is left as its generator writes it.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || exit 77
git rev-parse --git-dir >/dev/null 2>&1 || exit 77
git ls-files '*.cpp' '*.h' 2>/dev/null | grep -v '^src/platform/cp437_font.cpp$' |
  xargs clang-format --dry-run --Werror
