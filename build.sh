#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# ./build.sh run [ARGS]  install what is missing, build, and start the program in the folder
#                        this was called from, with ARGS
# ./build.sh test        install what is missing, build (plain and with sanitizers), run every
#                        test, fuzz every reader of outside input
# ./build.sh package     install what is missing and build the Debian package zadiriz_*.deb here
# ./build.sh web [PORT]  install what is missing, build the web page into build-web/ and serve
#                        it on 127.0.0.1 (from PORT, 8080 unless given, on)
#
# Each mode configures every option it relies on and builds in a folder of its own, so that
# one mode never inherits another's choices from CMake's cache.
set -euo pipefail
caller=$PWD
cd "$(dirname "$0")"
checkout=$PWD

mode=${1:-run}
shift || true

# The version of clang-format whose output the committed sources keep (tests/format_test.sh
# pins the same one); other versions format some constructs differently.
clang_format_version=14

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev)
web_packages=(emscripten nodejs python3)
# Installed when the archive offers them; their checks are skipped, with a word, without them.
optional_packages=()
case "$mode" in
  run) ;;
  test)
    packages+=(libgtest-dev libbenchmark-dev xvfb xdotool openbox python3 xauth clang dpkg-dev file git
               hershey-fonts-data lintian desktop-file-utils libxml2-utils shared-mime-info
               libglib2.0-bin "${web_packages[@]}" chromium)
    # A Node.js from outside Debian (NodeSource's, say) brings its own npm and
    # conflicts with Debian's npm package: ask for that only when npm is missing.
    command -v npm >/dev/null || packages+=(npm)
    optional_packages+=(clang-format-"$clang_format_version")
    ;;
  package) packages+=(dpkg-dev file) ;;
  web) packages+=("${web_packages[@]}") ;;
  *) echo "usage: ./build.sh run [ARGS] | test | package | web [PORT]" >&2; exit 2 ;;
esac

not_installed() {
  local package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      echo "$package"
  done
}

offered() {
  apt-cache policy "$1" 2>/dev/null | grep -q 'Candidate: [^(]'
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
         -DZADIRIZ_FUZZ=OFF -DZADIRIZ_WINDOW=ON -DZADIRIZ_TESTS=OFF -DZADIRIZ_BENCHMARKS=OFF)

# The web page, with Debian's emscripten (which finds its JavaScript parser
# through NODE_PATH); -O2 gives a smaller module than -Os here.
build_web() {
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DZADIRIZ_WERROR=ON -DZADIRIZ_SANITIZE=OFF -DZADIRIZ_FUZZ=OFF -DZADIRIZ_WINDOW=OFF \
    -DZADIRIZ_BENCHMARKS=OFF "$@"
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

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZADIRIZ_WERROR=ON -DZADIRIZ_SANITIZE=OFF \
  -DZADIRIZ_FUZZ=OFF -DZADIRIZ_WINDOW=ON -DZADIRIZ_TESTS=ON -DZADIRIZ_BENCHMARKS=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j"$jobs"

# The same tests compiled to WebAssembly, under Node (whose own fetch, on by
# default, cannot load the module from a file: hence --no-experimental-fetch).
build_web -DZADIRIZ_TESTS=ON
node --no-experimental-fetch build-web/tests/zadiriz_tests.js --gtest_brief=1
# The page itself in the system's Chromium, against the headless build's pictures.
[ -d tests/web/node_modules/playwright-core ] || npm ci --prefix tests/web --no-audit --no-fund
node tests/web/page_test.mjs build-web/page build/zadiriz

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZADIRIZ_WERROR=ON -DZADIRIZ_SANITIZE=ON \
  -DZADIRIZ_FUZZ=OFF -DZADIRIZ_WINDOW=ON -DZADIRIZ_TESTS=ON -DZADIRIZ_BENCHMARKS=OFF
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j"$jobs"

# Every reader of outside input, fuzzed for a bounded time under the sanitizers.
fuzz/run_fuzzers.sh "${ZADIRIZ_FUZZ_SECONDS:-60}"
