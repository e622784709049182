#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a copy of build.sh against stand-ins for the package tools, CMake,
# CTest, CPack, clang and the program, which write down how they were
# called, and checks what the script asked of them in each mode.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Only these real tools are on the path: a machine without sudo is one of
# the cases, so the host's own sudo must not be found.
mkdir -p "$work/bin"
for tool in bash env cat grep cut dirname ls cp rm mkdir chmod nproc head tail sed tr touch tee \
  mktemp sleep sort uniq wc; do
  ln -s "$(command -v "$tool")" "$work/bin/$tool"
done
stub() {
  printf '#!%s\n%s\n' "$(command -v bash)" "$2" >"$work/bin/$1"
  chmod +x "$work/bin/$1"
}
stub dpkg-query 'grep -qx "${!#}" "$STUB_DIR/installed" && echo "install ok installed"; exit 0'
# A whole policy answer, its version table after the Candidate line as the
# real one writes it: a reader that stops at the match must not fail.
stub apt-cache 'candidate="(none)"
grep -qx "$2" "$STUB_DIR/offered" && candidate=1:14.0.6-12
printf "%s:\n  Installed: (none)\n  Candidate: %s\n" "$2" "$candidate"
sleep 0.2
printf "  Version table:\n     1:14.0.6-12 500\n        500 http://deb.debian.org/debian bookworm/main amd64 Packages\n"'
stub apt-get 'echo "apt-get $*" >>"$STUB_DIR/log"'
stub id 'echo "$STUB_UID"'
stub clang 'echo "$STUB_CLANG_VERSION"'
# The stand-ins that run tests end as the real ones do, with their counts.
stub ctest 'echo "ctest $*" >>"$STUB_DIR/log"
echo "100% tests passed, 0 tests failed out of 12"
[ -n "${STUB_SKIP:-}" ] && printf "\nThe following tests did not run:\n\t  7 - format_test (Skipped)\n"
[ -z "${STUB_CTEST_FAILS:-}" ]'
stub cmake 'echo "cmake $*" >>"$STUB_DIR/log"
if [ "$1" = --build ]; then
  mkdir -p "$2"
  printf "#!%s\necho \"program in \$PWD with \$*\" >>\"\$STUB_DIR/log\"\n" "$BASH" >"$2/zadiriz"
  chmod +x "$2/zadiriz"
fi'
stub emcmake '"$@"'
stub node 'echo "node $*" >>"$STUB_DIR/log"
case "$*" in
  *zadiriz_tests.js*) echo "[  PASSED  ] 5 tests." ;;
  *page_test.mjs*) echo "measured: the page is 250 KB compressed (gzip -9), ready to type 50 ms"; echo "3 passed, 0 failed" ;;
esac'
stub npm 'echo "npm $*" >>"$STUB_DIR/log"'
stub python3 'echo "python3 $*" >>"$STUB_DIR/log"'
stub cpack 'echo "cpack $*" >>"$STUB_DIR/log"
while [ $# -gt 0 ]; do [ "$1" = -B ] && mkdir -p "$2" && touch "$2/zadiriz_1.0_amd64.deb"; shift; done'

# Any other command build.sh may come to call is written down and succeeds.
command_not_found_handle() { echo "other $*" >>"$STUB_DIR/log"; return 0; }
export -f command_not_found_handle

all_packages="build-essential cmake pkg-config libsdl2-dev libpng-dev libdeflate-dev libgtest-dev libbenchmark-dev
xvfb xdotool openbox python3 xauth clang dpkg-dev file git hershey-fonts-data lintian libclang-rt-14-dev
clang-format-14 desktop-file-utils libxml2-utils shared-mime-info libglib2.0-bin
emscripten nodejs npm chromium brotli zopfli"

# run_case NAME UID CLANG_VERSION INSTALLED OFFERED MODE [ARGS...]: a fresh
# copy of the checkout, build.sh called from a folder beside it.
run_case() {
  local name=$1
  export STUB_UID=$2 STUB_CLANG_VERSION=$3 STUB_DIR=$work/$name
  mkdir -p "$STUB_DIR/checkout/fuzz" "$STUB_DIR/elsewhere"
  tr ' ' '\n' <<<"$4" >"$STUB_DIR/installed"
  tr ' ' '\n' <<<"$5" >"$STUB_DIR/offered"
  : >"$STUB_DIR/log"
  cp "$root/build.sh" "$root/CMakeLists.txt" "$STUB_DIR/checkout/"
  printf '#!%s\necho "fuzzers $*" >>"$STUB_DIR/log"\necho "fuzzing: 10 targets, 30 s each, 1234 runs in all, no findings"\n' \
    "$(command -v bash)" >"$STUB_DIR/checkout/fuzz/run_fuzzers.sh"
  chmod +x "$STUB_DIR/checkout/fuzz/run_fuzzers.sh"
  shift 5
  status=0
  (cd "$STUB_DIR/elsewhere" && PATH=$work/bin "$(command -v bash)" ../checkout/build.sh "$@") \
    >"$STUB_DIR/out" 2>"$STUB_DIR/err" || status=$?
  log=$(cat "$STUB_DIR/log")
}

# Every configuration names every option the project has, so no mode takes
# another's choice from CMake's cache (a run build without tests once left
# the test mode with nothing to run).
options=$(grep -o '^option(ZADIRIZ_[A-Z_]*' "$root/CMakeLists.txt" | cut -d'(' -f2)
check_configurations() {
  local mode=$1 line option
  while read -r line; do
    for option in CMAKE_BUILD_TYPE $options; do
      grep -q -- "-D$option=" <<<"$line" || fail "$mode: configured without $option: $line"
    done
  done < <(grep '^cmake -S' <<<"$log")
}

for mode in run test package; do
  run_case "all-$mode" 0 14.0.6 "$all_packages" "" "$mode"
  [ "$status" -eq 0 ] || fail "$mode: exit status $status: $(cat "$STUB_DIR/err")"
  check_configurations "$mode"
  grep -q '^apt-get' <<<"$log" && fail "$mode: ran apt-get with everything installed"
done
folders=$(for mode in run test package; do
  grep '^cmake -S' "$work/all-$mode/log" | grep -o -- '-B [^ ]*' | head -1
done | sort -u | wc -l)
[ "$folders" -eq 3 ] || fail "the three modes do not build in three folders of their own"

run_case test-mode 0 14.0.6 "$all_packages" "" test
[ "$(grep -c '^ctest' <<<"$log")" -ge 2 ] || fail "test: fewer than two ctest runs"
while read -r line; do
  grep -q -- '--no-tests=error' <<<"$line" || fail "test: a ctest run that finds no tests passes: $line"
done < <(grep '^ctest' <<<"$log")
grep -q '^fuzzers' <<<"$log" || fail "test: the fuzzers did not run"
grep -q '^node .*zadiriz_tests.js' <<<"$log" || fail "test: the WebAssembly tests did not run"
grep -q '^node tests/web/page_test.mjs build-web/page build/zadiriz' <<<"$log" ||
  fail "test: the page was not tested in the browser"
# The last line sums up every stage with its figures.
last=$(tail -1 "$STUB_DIR/out")
for figure in "passed in" "nothing skipped" "build/: 12 CTest tests passed" "WebAssembly: 5 unit tests" \
  "page: 3 tests passed in Chromium, the page 250 KB" "build-sanitize/: 12 CTest tests passed" \
  "build-fuzz/: 10 targets, 30 s each, 1234 runs in all, no findings"; do
  grep -qF -- "$figure" <<<"$last" || fail "test: the last line does not say \"$figure\": $last"
done
STUB_SKIP=yes run_case test-skips 0 14.0.6 "$all_packages" "" test
grep -q "2 SKIPPED" <<<"$(tail -1 "$STUB_DIR/out")" ||
  fail "test: the last line does not count the skipped tests: $(tail -1 "$STUB_DIR/out")"
STUB_CTEST_FAILS=yes run_case test-fails 0 14.0.6 "$all_packages" "" test
[ "$status" -ne 0 ] || fail "test: a failing CTest run ends in status 0"
grep -q '^build.sh test: FAILED in build/' "$STUB_DIR/err" ||
  fail "test: a failure does not name its stage: $(cat "$STUB_DIR/err")"
grep -q '^node' <<<"$log" && fail "test: went on after a failing stage"
ZADIRIZ_FUZZ_SECONDS=45 run_case fuzz-budget 0 14.0.6 "$all_packages" "" test
grep -qx 'fuzzers 45' <<<"$log" || fail "test: ZADIRIZ_FUZZ_SECONDS is not the fuzzers' budget: $log"
ZADIRIZ_FUZZ_SECONDS=1m run_case fuzz-budget-word 0 14.0.6 "$all_packages" "" test
[ "$status" -eq 2 ] && [ -z "$log" ] || fail "test: ZADIRIZ_FUZZ_SECONDS=1m: status $status, ran: $log"

run_case run-mode 0 14.0.6 "$all_packages" "" run --keys my.keys --dump-pic out.pic
grep -qx "program in $STUB_DIR/elsewhere with --keys my.keys --dump-pic out.pic" <<<"$log" ||
  fail "run: the program did not start in the caller's folder with its arguments: $log"

run_case web-mode 0 14.0.6 "$all_packages" "" web 9000
[ "$status" -eq 0 ] || fail "web: exit status $status: $(cat "$STUB_DIR/err")"
check_configurations web
grep -q -- '-B build-web' <<<"$log" || fail "web: not built in build-web: $log"
grep -qx "python3 tools/serve_page.py build-web/page 9000" <<<"$log" ||
  fail "web: the page is not served with the port asked for: $log"

run_case package-mode 0 14.0.6 "$all_packages" "" package
ls "$STUB_DIR"/checkout/zadiriz_*.deb >/dev/null 2>&1 || fail "package: no .deb in the checkout"
grep -q 'apt-get install \./zadiriz_' "$STUB_DIR/out" ||
  fail "package: does not say how to install the package: $(cat "$STUB_DIR/out")"

# A fresh machine with clang 19 as root: one update, the test packages,
# then the runtime of that clang.
run_case fresh-root 0 19.1.7 "" "clang-format-14" test
installs=$(grep '^apt-get .*install' <<<"$log" || true)
for package in hershey-fonts-data lintian file dpkg-dev libclang-rt-19-dev clang-format-14; do
  grep -qw -- "$package" <<<"$installs" || fail "fresh machine: $package not installed"
done
grep -q 'libclang-rt-14' <<<"$installs" && fail "fresh machine: installed clang 14's runtime for clang 19"
[ "$(grep -c '^apt-get .*update' <<<"$log")" -eq 1 ] || fail "fresh machine: not exactly one update"
# npm is on the path here (a Node.js from outside Debian brings its own, and
# Debian's npm package then cannot be installed beside it): not asked for.
grep -qw npm <<<"$installs" && fail "fresh machine: asked for Debian's npm beside an npm on the path"
twice=$(grep -o '[^ ]*' <<<"${installs//apt-get install -y -qq/}" | sort | uniq -d | tr '\n' ' ')
[ -z "$twice" ] || fail "fresh machine: asked twice for $twice"

# Without root and sudo: one line that says what is needed, and no attempt.
run_case no-root 1000 14.0.6 "build-essential cmake" "" run
[ "$status" -ne 0 ] || fail "no root: exit status 0"
[ "$(wc -l <"$STUB_DIR/err")" -eq 1 ] || fail "no root: not one line: $(cat "$STUB_DIR/err")"
grep -q 'libsdl2-dev' "$STUB_DIR/err" && grep -q 'root' "$STUB_DIR/err" ||
  fail "no root: the line does not name the packages and root: $(cat "$STUB_DIR/err")"
[ -z "$log" ] || fail "no root: tried to install or build: $log"

# A pinned clang-format the archive does not offer is skipped with a word.
run_case no-formatter 0 19.1.7 "${all_packages/clang-format-14/} libclang-rt-19-dev" "" test
[ "$status" -eq 0 ] || fail "no formatter: exit status $status"
grep -q 'clang-format-14.*skipped' "$STUB_DIR/out" || fail "no formatter: no word of the skip"
grep -q '^apt-get' <<<"$log" && fail "no formatter: ran apt-get for a package not offered"

# Help in all three spellings, on standard output: every mode, its folder and
# what it downloads. A mode it does not know is status 2, and so is a port
# that is not one; neither builds anything.
for spelling in help -h --help; do
  run_case "help$spelling" 1000 14.0.6 "" "" "$spelling"
  [ "$status" -eq 0 ] || fail "$spelling: exit status $status"
  for word in "run \[ARGS\]" "^test" "^package" "web \[PORT\]" build-run/ build/ build-sanitize/ \
    build-web/ build-fuzz/ build-package/ ZADIRIZ_FUZZ_SECONDS playwright-core 'npm registry' \
    package-lock.json bookworm libsdl2-dev chromium; do
    grep -q -- "$word" "$STUB_DIR/out" || fail "$spelling: does not mention $word"
  done
  [ -z "$log" ] || fail "$spelling: installed or built: $log"
done
run_case nonsense 0 14.0.6 "$all_packages" "" nonsense
[ "$status" -eq 2 ] || fail "nonsense: exit status $status, not 2"
for port in abc 0 65536 "80 81" 12x; do
  # shellcheck disable=SC2086
  run_case web-port 0 14.0.6 "$all_packages" "" web $port
  [ "$status" -eq 2 ] || fail "web $port: exit status $status, not 2"
  [ "$(wc -l <"$STUB_DIR/err")" -eq 1 ] || fail "web $port: not one line: $(cat "$STUB_DIR/err")"
  [ -z "$log" ] || fail "web $port: built or served: $log"
done

[ "$failures" -eq 0 ] && echo "build script: ok"
exit $((failures > 0))
