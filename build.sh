#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# The one entry point for building, testing, packaging and serving the program; `./build.sh help`
# says what each mode does (usage() below). Each mode configures every option it relies on and
# builds in a folder of its own, so that one mode never inherits another's choices from CMake's
# cache.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
checkout=$PWD

# The version of clang-format whose output the committed sources keep (tests/format_test.sh
# pins the same one); other versions format some constructs differently.
clang_format_version=14

run_packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev libdeflate-dev)
web_packages=(emscripten nodejs python3 brotli zopfli)
test_packages=(libgtest-dev libbenchmark-dev xvfb xdotool openbox xauth clang dpkg-dev file git
               hershey-fonts-data lintian desktop-file-utils libxml2-utils shared-mime-info
               libglib2.0-bin "${web_packages[@]}" chromium)
package_packages=(dpkg-dev file)
fuzz_seconds=${ZADIRIZ_FUZZ_SECONDS:-300}

# WORDS as indented lines of at most 96 characters.
wrapped() {
  local line="   " word
  for word in "$@"; do
    if [ $((${#line} + ${#word})) -ge 96 ]; then
      echo "$line"
      line="   "
    fi
    line+=" $word"
  done
  echo "$line"
}

usage() {
  cat <<USAGE
usage: ./build.sh run [ARGS] | test | package | web [PORT] | help

Each mode first installs the Debian packages it needs that are missing (with apt-get, as root or
through sudo; without either it names them and stops), then builds in a folder of its own
beside this script. The commands are made for Debian 12 "bookworm".

run [ARGS]
  Builds the program (release, with its window) into build-run/ and starts it in the folder
  build.sh was called from, which is drive C, with ARGS (./build.sh run --help lists them).
  Installs:
$(wrapped "${run_packages[@]}")

test
  Builds and runs every test, in this order: CTest in build/ (release build, with the
  benchmarks); the unit tests compiled to WebAssembly, under Node, and the web page in
  Chromium against build/'s pictures (build-web/); CTest again under the address and
  undefined-behaviour sanitizers (build-sanitize/); then every reader of outside input under
  clang's libFuzzer (build-fuzz/), as many targets at a time as there are cores (nproc), for
  ZADIRIZ_FUZZ_SECONDS seconds in all (300 unless set). Ends with one line that sums up every
  stage; a skipped test there means that a tool is missing.
  Installs the run packages and:
$(wrapped "${test_packages[@]}")
    npm (unless an npm is on the path), libclang-rt-N-dev for the installed clang N, and
    clang-format-${clang_format_version} where the archive offers it.
  Downloads playwright-core from the npm registry into tests/web/node_modules/, at the version
  pinned in tests/web/package-lock.json (once).

package
  Builds the Debian package (release) in build-package/ and copies zadiriz_VERSION_ARCH.deb
  beside this script. Installs the run packages and:
$(wrapped "${package_packages[@]}")

web [PORT]
  Builds the web page into build-web/page/ and serves it on 127.0.0.1, from port PORT (8080
  unless given) on, printing its address; Ctrl+C stops it. Installs the run packages and:
$(wrapped "${web_packages[@]}")

help, -h, --help
  Prints this.
USAGE
}

mode=${1:-run}
shift || true
case "$mode" in
  help | -h | --help) usage; exit 0 ;;
  web)
    if [ $# -gt 1 ] || { [ $# -eq 1 ] && ! { [[ $1 =~ ^[0-9]{1,5}$ ]] && ((10#$1 >= 1 && 10#$1 <= 65535)); }; }; then
      echo "build.sh: web takes one port number from 1 to 65535, not: $*" >&2
      exit 2
    fi
    ;;
esac

packages=("${run_packages[@]}")
# Installed when the archive offers them; their checks are skipped, with a word, without them.
optional_packages=()
case "$mode" in
  run) ;;
  test)
    packages+=("${test_packages[@]}")
    # A Node.js from outside Debian (NodeSource's, say) brings its own npm and
    # conflicts with Debian's npm package: ask for that only when npm is missing.
    command -v npm >/dev/null || packages+=(npm)
    optional_packages+=(clang-format-"$clang_format_version")
    if ! [[ $fuzz_seconds =~ ^[0-9]+$ ]] || [ "$fuzz_seconds" -lt 1 ]; then
      echo "build.sh: ZADIRIZ_FUZZ_SECONDS is a number of seconds, not: $fuzz_seconds" >&2
      exit 2
    fi
    ;;
  package) packages+=("${package_packages[@]}") ;;
  web) packages+=("${web_packages[@]}") ;;
  *) echo "usage: ./build.sh run [ARGS] | test | package | web [PORT] | help (./build.sh help says more)" >&2; exit 2 ;;
esac

# Each package once, in the order asked for; the answers are taken whole (as in offered()).
not_installed() {
  local package status
  local -A seen=()
  for package in "$@"; do
    [ -n "${seen[$package]:-}" ] && continue
    seen[$package]=1
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null) || true
    [ "$status" = "install ok installed" ] || echo "$package"
  done
}

# The whole answer is taken first: grep -q would stop reading at its match and leave apt-cache
# to die of a broken pipe, which pipefail turns into a failure.
offered() {
  local policy
  policy=$(apt-cache policy "$1" 2>/dev/null) || return 1
  grep -q 'Candidate: [^(]' <<<"$policy"
}

as_root=()
lists_updated=no
install_packages() {
  [ $# -gt 0 ] || return 0
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null; then
      echo "build.sh: missing packages: $*; install them as root (apt-get install $*) or give this user sudo, then run this again" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "installing: $*"
  if [ "$lists_updated" = no ]; then
    "${as_root[@]}" apt-get update -qq
    lists_updated=yes
  fi
  DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "$@"
}

mapfile -t missing < <(not_installed "${packages[@]}")
install_packages "${missing[@]}"

if [ "$mode" = test ]; then
  # The fuzzers link clang's own runtime, whose package is named by clang's major version.
  clang_major=$(clang -dumpversion | cut -d. -f1)
  mapfile -t missing < <(not_installed libclang-rt-"$clang_major"-dev)
  install_packages "${missing[@]}"
fi

# Judged by the package lists as they stand: they were just updated if anything was missing.
for package in "${optional_packages[@]}"; do
  [ -z "$(not_installed "$package")" ] && continue
  if offered "$package"; then
    install_packages "$package"
  else
    echo "build.sh: $package is not offered here; its check will be skipped"
  fi
done

jobs=$(nproc 2>/dev/null || echo 2)
release=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DZADIRIZ_WERROR=OFF -DZADIRIZ_SANITIZE=OFF
         -DZADIRIZ_FUZZ=OFF -DZADIRIZ_WINDOW=ON -DZADIRIZ_TESTS=OFF -DZADIRIZ_BENCHMARKS=OFF
         -DZADIRIZ_LIBDEFLATE=ON)

# The web page, with Debian's emscripten (which finds its JavaScript parser
# through NODE_PATH); a Release build compiles and links with -Oz after these
# flags (CMakeLists.txt), for the smallest page.
build_web() {
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DZADIRIZ_WERROR=ON -DZADIRIZ_SANITIZE=OFF -DZADIRIZ_FUZZ=OFF -DZADIRIZ_WINDOW=OFF \
    -DZADIRIZ_BENCHMARKS=OFF -DZADIRIZ_LIBDEFLATE=OFF "$@"
  cmake --build build-web -j"$jobs"
}

case "$mode" in
  web)
    build_web -DZADIRIZ_TESTS=OFF
    exec python3 tools/serve_page.py build-web/page "$@"
    ;;
  run)
    cmake -S . -B build-run "${release[@]}"
    cmake --build build-run -j"$jobs" --target zadiriz
    cd "$caller"
    exec "$checkout"/build-run/zadiriz "$@"
    ;;
  package)
    cmake -S . -B build-package "${release[@]}"
    cmake --build build-package -j"$jobs"
    (cd build-package && cpack -G DEB -B "$checkout"/build-package/packages)
    rm -f zadiriz_*.deb
    cp build-package/packages/zadiriz_*.deb .
    deb=$(ls zadiriz_*.deb)
    echo "built $checkout/$deb; install it with: apt-get install ./$deb (as root)"
    exit 0
    ;;
esac

# Each stage's output is shown as it comes and kept, so that the last line can sum up what every
# stage found; a failure names its stage instead.
logs=$(mktemp -d)
stage=
stage_started=$SECONDS
summary=()
skipped=0
duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }
on_exit() {
  local status=$?
  rm -rf "$logs"
  if [ "$status" -ne 0 ] && [ -n "$stage" ]; then
    echo "build.sh test: FAILED in $stage after $(duration $((SECONDS - stage_started))) (status $status; see above)" >&2
  fi
}
trap on_exit EXIT
begin() {
  stage=$1
  stage_started=$SECONDS
}
# done_with FIGURES: the stage that began last passed with these figures.
done_with() {
  summary+=("$stage: $1 ($(duration $((SECONDS - stage_started))))")
}
# CTest's count of tests that passed and of those skipped, from its output in LOG, into
# ctest_passed (the skipped ones are added to skipped).
ctest_figures() {
  local total failed skips
  total=$(sed -n 's/.* tests failed out of \([0-9]*\)$/\1/p' "$1" | tail -1)
  failed=$(sed -n 's/.*tests passed, \([0-9]*\) tests failed out of.*/\1/p' "$1" | tail -1)
  skips=$(grep -Ec '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$1" || true)
  skipped=$((skipped + skips))
  ctest_passed="$((${total:-0} - ${failed:-0} - skips)) CTest tests passed"
  [ "$skips" -eq 0 ] || ctest_passed+=", $skips skipped"
}

begin build/
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZADIRIZ_WERROR=ON -DZADIRIZ_SANITIZE=OFF \
  -DZADIRIZ_FUZZ=OFF -DZADIRIZ_WINDOW=ON -DZADIRIZ_TESTS=ON -DZADIRIZ_BENCHMARKS=ON \
  -DZADIRIZ_LIBDEFLATE=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs" | tee "$logs/build"
ctest_figures "$logs/build"
done_with "$ctest_passed"

# The same tests compiled to WebAssembly, under Node (whose own fetch, on by
# default, cannot load the module from a file: hence --no-experimental-fetch).
begin WebAssembly
build_web -DZADIRIZ_TESTS=ON
node --no-experimental-fetch build-web/tests/zadiriz_tests.js --gtest_brief=1 | tee "$logs/wasm"
wasm_passed=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$logs/wasm")
wasm_skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]*\) tests\?, .*/\1/p; s/^\[  SKIPPED \] \([0-9]*\) tests\?\.$/\1/p' "$logs/wasm" | head -1)
skipped=$((skipped + ${wasm_skipped:-0}))
done_with "${wasm_passed:-0} unit tests passed under Node$([ -z "$wasm_skipped" ] || echo ", $wasm_skipped skipped")"

# The page itself in the system's Chromium, against the headless build's pictures.
begin page
if [ ! -d tests/web/node_modules/playwright-core ]; then
  echo "downloading playwright-core from the npm registry (the version in tests/web/package-lock.json)"
  npm ci --prefix tests/web --no-audit --no-fund
fi
node tests/web/page_test.mjs build-web/page build/zadiriz | tee "$logs/page"
page_passed=$(sed -n 's/^\([0-9]*\) passed, [0-9]* failed$/\1/p' "$logs/page" | tail -1)
page_size=$(grep -o 'the page is [0-9.]* KB compressed' "$logs/page" | grep -o '[0-9.]* KB' || true)
done_with "${page_passed:-0} tests passed in Chromium$([ -z "$page_size" ] || echo ", the page $page_size compressed")"

begin build-sanitize/
# Without libdeflate, so that the build where it is missing, with zlib doing
# all the inflating, is tested too.
cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZADIRIZ_WERROR=ON -DZADIRIZ_SANITIZE=ON \
  -DZADIRIZ_FUZZ=OFF -DZADIRIZ_WINDOW=ON -DZADIRIZ_TESTS=ON -DZADIRIZ_BENCHMARKS=OFF \
  -DZADIRIZ_LIBDEFLATE=OFF
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs" | tee "$logs/sanitize"
ctest_figures "$logs/sanitize"
done_with "$ctest_passed under the sanitizers"

# Every reader of outside input, fuzzed under the sanitizers for a fixed time in all.
begin build-fuzz/
fuzz/run_fuzzers.sh "$fuzz_seconds" | tee "$logs/fuzz"
fuzz_figures=$(sed -n 's/^fuzzing: //p' "$logs/fuzz" | tail -1)
done_with "${fuzz_figures:-no figures}"

stage=
total=$SECONDS
line="build.sh test: passed in $(duration "$total")"
[ "$skipped" -eq 0 ] && line+=", nothing skipped" || line+=", $skipped SKIPPED (a tool is missing: see above)"
for part in "${summary[@]}"; do line+="; $part"; done
echo "$line"
