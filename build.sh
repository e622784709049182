#!/usr/bin/env bash
# ./build.sh run    install what is missing, build, and start the program
# ./build.sh web    install what is missing, build the web page into build-web/ and serve it
# ./build.sh test   install what is missing, build (plain and with sanitizers), run every test
set -euo pipefail
cd "$(dirname "$0")"

mode=${1:-run}
shift || true

packages=(build-essential cmake pkg-config libsdl2-dev libpng-dev)
web_packages=(emscripten nodejs python3)
case "$mode" in
  run) ;;
  web) packages+=("${web_packages[@]}") ;;
  test) packages+=(libgtest-dev libbenchmark-dev xvfb xdotool python3 xauth clang libclang-rt-14-dev dpkg-dev file clang-format git
                   "${web_packages[@]}" npm chromium) ;;
  *) echo "usage: ./build.sh run|web|test" >&2; exit 2 ;;
esac

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  if [ "$(id -u)" -eq 0 ]; then sudo=(); else sudo=(sudo); fi
  "${sudo[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc 2>/dev/null || echo 2)

# Debian's emscripten finds its JavaScript parser through NODE_PATH.
build_web() {
  export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
  emcmake cmake -S . -B build-web -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
    -DZADIRIZ_WERROR=ON "$@"
  cmake --build build-web -j"$jobs"
}

if [ "$mode" = web ]; then
  build_web -DZADIRIZ_TESTS=OFF
  exec python3 tools/serve_page.py build-web/page "$@"
fi

if [ "$mode" = run ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZADIRIZ_TESTS=OFF -DZADIRIZ_BENCHMARKS=OFF
  cmake --build build -j"$jobs" --target zadiriz
  exec build/zadiriz "$@"
fi

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZADIRIZ_WERROR=ON
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

# The same tests compiled to WebAssembly, under Node (whose own fetch, on by
# default, cannot load the module from a file: hence --no-experimental-fetch).
build_web -DZADIRIZ_TESTS=ON
node --no-experimental-fetch build-web/tests/zadiriz_tests.js --gtest_brief=1

cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DZADIRIZ_WERROR=ON -DZADIRIZ_SANITIZE=ON \
  -DZADIRIZ_BENCHMARKS=OFF
cmake --build build-sanitize -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build-sanitize --output-on-failure -j"$jobs"

# Every reader of outside input, fuzzed for a bounded time under the sanitizers.
fuzz/run_fuzzers.sh "${ZADIRIZ_FUZZ_SECONDS:-60}"
