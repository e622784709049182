#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds the libFuzzer targets with clang under the sanitizers and runs them
# from their seed corpora for a fixed time in all. A crash, a hang, a leak or
# undefined behaviour fails the run; the input that did it is kept in
# build-fuzz/findings/.
#   fuzz/run_fuzzers.sh [TOTAL_SECONDS]
# The targets run as many at a time as there are cores, each on a core of its
# own for its share of TOTAL_SECONDS (300 unless given): on 2 cores the ten
# targets run in five rounds of 60 s, on 10 or more in one round of 300 s.
# Each target's log is build-fuzz/NAME.log; a line per target and a last line
# "fuzzing: ..." say what the run found.
set -euo pipefail
cd "$(dirname "$0")/.."
total=${1:-300}
if ! [[ $total =~ ^[0-9]+$ ]] || [ "$total" -lt 1 ]; then
  echo "run_fuzzers.sh: the total time is a number of seconds, not: $total" >&2
  exit 2
fi
jobs=$(nproc 2>/dev/null || echo 2)

CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZADIRIZ_FUZZ=ON \
  -DZADIRIZ_WINDOW=OFF -DZADIRIZ_TESTS=OFF -DZADIRIZ_BENCHMARKS=OFF -DZADIRIZ_WERROR=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzzers

mkdir -p build-fuzz/findings
# The targets' drives; libFuzzer ends a run without tidying up after it.
export TMPDIR=$PWD/build-fuzz/drives
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
fuzzers=(build-fuzz/fuzz/fuzz_*)
at_once=$((jobs < ${#fuzzers[@]} ? jobs : ${#fuzzers[@]}))
rounds=$(((${#fuzzers[@]} + at_once - 1) / at_once))
seconds=$((total / rounds > 0 ? total / rounds : 1))
echo "fuzzing ${#fuzzers[@]} targets, $at_once at a time, $seconds s each"

# stat NAME KEY: a figure of the final statistics in NAME's log.
stat() { sed -n "s/^stat::$2: *\([0-9]*\)$/\1/p" build-fuzz/"$1".log | tail -1; }
# cov NAME WHEN: the edges covered when the seeds were read (INITED) or at the end (DONE).
cov() { sed -n "s/^#[0-9]*[[:space:]]*$2 *cov: \([0-9]*\) .*/\1/p" build-fuzz/"$1".log | tail -1; }

failed=0
executions=0
report() {
  local name=$1 status=$2 runs
  runs=$(stat "$name" number_of_executed_units)
  if [ "$status" -eq 0 ]; then
    executions=$((executions + ${runs:-0}))
    echo "fuzz $name: ${runs:-0} runs in $seconds s, edges $(cov "$name" INITED) to $(cov "$name" DONE)," \
      "peak $(stat "$name" peak_rss_mb) MB, no findings"
  else
    echo "fuzz $name: FAILED (see build-fuzz/$name.log; the input is in build-fuzz/findings/)"
    tail -40 build-fuzz/"$name".log
    failed=$((failed + 1))
  fi
}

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
    picture_start | picture_load) dict=(-dict=fuzz/picture.dict) ;;
    png) dict=(-dict=fuzz/png.dict) ;;
    *) dict=() ;;
  esac
  # A hang is an input that takes 20 s of the core the target has to itself.
  "$fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    "${dict[@]}" -artifact_prefix=build-fuzz/findings/"$name"- "$work" "$seeds" \
    >build-fuzz/"$name".log 2>&1 &
  pids+=($!)
  names+=("$name")
  if [ "${#pids[@]}" -eq "$at_once" ]; then
    for i in "${!pids[@]}"; do
      status=0
      wait "${pids[$i]}" || status=$?
      report "${names[$i]}" "$status"
    done
    pids=()
    names=()
  fi
done
for i in "${!pids[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  report "${names[$i]}" "$status"
done
rm -rf "$TMPDIR"
if [ "$failed" -eq 0 ]; then
  echo "fuzzing: ${#fuzzers[@]} targets, $seconds s each, $at_once at a time, $executions runs in all, no findings"
else
  echo "fuzzing: $failed of ${#fuzzers[@]} targets FAILED"
fi
exit $((failed > 0))
