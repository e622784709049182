#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Records the golden runs again after a deliberate change of behaviour:
#   tests/golden/record.sh [BUILD_FOLDER] [NAME]
# NAME (such as text) records only that script; review the change with git diff.
set -eu
build=${1:-build}
filter='Scripts/RecordedRuns.*'
[ $# -ge 2 ] && filter="Scripts/RecordedRuns.*/$2"
cmake --build "$build" --target zadiriz_tests zadiriz
ZADIRIZ_RECORD_GOLDEN=1 "$build/tests/zadiriz_tests" --gtest_filter="$filter"
