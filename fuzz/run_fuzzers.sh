#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer targets with clang under the sanitizers and runs each
# for a bounded time from its seed corpus. A crash, a hang, a leak or
# undefined behaviour fails the run; the input that did it is kept in
# build-fuzz/findings/.
#   fuzz/run_fuzzers.sh [SECONDS_EACH]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=$(nproc 2>/dev/null || echo 2)

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZADIRIZ_FUZZ=ON \
  -DZADIRIZ_WINDOW=OFF -DZADIRIZ_TESTS=OFF -DZADIRIZ_BENCHMARKS=OFF -DZADIRIZ_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzzers

mkdir -p build-fuzz/findings
# The targets' drives; libFuzzer ends a run without tidying up after it.
export TMPDIR=$PWD/build-fuzz/drives
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
# All targets run at once. On fewer cores than targets each gets a share of
# a core, so the time one input may take before it counts as a hang grows
# with that share: 20 s of a whole core.
fuzzers=(build-fuzz/fuzz/fuzz_*)
timeout=$((20 * ((${#fuzzers[@]} + jobs - 1) / jobs)))
pids=()
names=()
for fuzzer in "${fuzzers[@]}"; do
  name=${fuzzer##*/fuzz_}
  work=build-fuzz/corpus/$name
  mkdir -p "$work"
  seeds=fuzz/corpus/$name
  [ -d "$seeds" ] || seeds=$work
  # The words of the input's language, where mutating bytes rarely finds them.
  case $name in
    key_script | file_kinds) dict=(-dict=fuzz/key_script.dict) ;;
    draw_commands | font | text_font) dict=(-dict=fuzz/draw_commands.dict) ;;
    png) dict=(-dict=fuzz/png.dict) ;;
    *) dict=() ;;
  esac
  "$fuzzer" -max_total_time="$seconds" -timeout="$timeout" -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix=build-fuzz/findings/"$name"- "$work" "$seeds" \
    >build-fuzz/"$name".log 2>&1 &
  pids+=($!)
  names+=("$name")
done
failed=0
for i in "${!pids[@]}"; do
  if wait "${pids[$i]}"; then
    echo "fuzz ${names[$i]}: $(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' build-fuzz/"${names[$i]}".log | grep -o '[0-9]*$') runs, no findings"
  else
    echo "fuzz ${names[$i]}: FAILED (see build-fuzz/${names[$i]}.log)"
    tail -40 build-fuzz/"${names[$i]}".log
    failed=1
  fi
done
rm -rf "$TMPDIR"
exit $failed
