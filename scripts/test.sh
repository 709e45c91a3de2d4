#!/usr/bin/env bash
# Usage: scripts/test.sh (no arguments). Builds and runs every test, in this
# order, and exits non-zero on any failure:
#   0. the layout of the C++ and the JavaScript and the JavaScript's lint
#      (scripts/format.sh --check);
#   1. the 64-bit build (portable flags): unit, engine-process and the whole
#      perft suite, and the benchmarks built (not run);
#   2. the 32-bit x86 build (Debian's i686 cross compiler): the same;
#   3. the same fixed commands through both builds, output compared
#      (scripts/cross-check.sh), and both started on processors without an
#      instruction set they use
#      (scripts/processor-check.sh, under qemu-user);
#   4. the Windows x86-64 engine (mingw-w64) under wine and the aarch64
#      engine under qemu-aarch64: the same output as the 64-bit build, and a
#      session whose lines end in CR LF (scripts/cross-check.sh);
#   5. the WebAssembly engines (emscripten; the threaded one and the
#      one-threaded one for pages without cross-origin isolation) under
#      Node: the same output and the CR LF session, the engine-process tests
#      of the protocol, hostile input and search control, the package's own
#      tests, the repetition cases checked by chess.js and the page's logic;
#      then the page (scripts/web.sh) in Debian's chromium and firefox-esr:
#      the Worker against the native engine with and without isolation, a
#      game played by clicks and the page as a player uses it (screenshots
#      kept in build-wasm/test-artifacts/); and the package's examples (a
#      plain page, Vite, webpack, esbuild, Node, the TypeScript declarations);
#   6. the AddressSanitizer + UndefinedBehaviorSanitizer build (clang): unit
#      and engine-process tests;
#   7. the checked build (assertions): unit tests and the whole perft suite;
#   8. the thread tests against a ThreadSanitizer engine;
#   9. a short fuzzing run of both targets (scripts/fuzz.sh).
# Installs what it needs when run as root. JOBS sets the parallel jobs
# (default: every processor).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# == 0)) || usage_error "no arguments"
cd "$(dirname "$0")/.."
JOBS=${JOBS:-$(nproc)}

source scripts/lib/need.sh
need cmake command -v cmake
need g++ command -v g++
need googletest test -f /usr/src/googletest/CMakeLists.txt
need g++-i686-linux-gnu command -v i686-linux-gnu-g++
need clang command -v clang++
need libclang-rt-dev sh -c 'ls /usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a'
need g++-mingw-w64-x86-64-posix command -v x86_64-w64-mingw32-g++-posix
need wine64 test -x /usr/lib/wine/wine64
need g++-aarch64-linux-gnu command -v aarch64-linux-gnu-g++
need qemu-user command -v qemu-aarch64
need libbenchmark-dev test -f /usr/include/benchmark/benchmark.h
need emscripten command -v emcc
need chromium command -v chromium
need firefox-esr command -v firefox-esr
need npm command -v npm
need stockfish test -x /usr/games/stockfish
need clang-format-14 command -v clang-format-14

# Every build is a preset of CMakePresets.json (its folder, its options and
# -Werror); configure <dir> <preset> configures it.
configure() {
  local dir=$1 preset=$2
  # CMake cannot switch the compiler of a configured folder: a folder
  # configured otherwise is started afresh.
  if [[ ! -f $dir/.configured-with || $(cat "$dir/.configured-with") != "preset $preset" ]]; then
    [[ -e $dir ]] && echo "test.sh: $dir was configured otherwise; starting it afresh" >&2
    rm -rf "$dir"
  fi
  cmake --preset "$preset" >/dev/null
  echo "preset $preset" > "$dir/.configured-with"
}

# build_and_test <dir> <preset> <ctest label regex>
build_and_test() {
  local dir=$1 preset=$2 labels=$3
  echo "=== $dir (preset $preset) at ${SECONDS}s"
  configure "$dir" "$preset"
  build "$dir"
  (cd "$dir" && ctest --output-on-failure -j"$JOBS" -L "$labels" --timeout 900)
}

# build <dir> [targets...]: warnings are shown with their context; a failed
# build shows its errors with theirs and stops the run.
build() {
  local dir=$1 log status=0
  shift
  log=$(mktemp)
  cmake --build "$dir" -j"$JOBS" ${1:+--target "$@"} >"$log" 2>&1 || status=$?
  if [ "$status" != 0 ]; then
    grep -E -B3 -A12 'error|Error' "$log" | head -n 200 || tail -n 60 "$log"
    echo "Build of $dir failed." >&2
    rm -f "$log"
    exit "$status"
  fi
  # The static 32-bit link warns about a resolver function only GoogleTest names.
  grep -E -A6 'warning:' "$log" | grep -v 'getaddrinfo' || true
  rm -f "$log"
}

# The layout and the lint first: a few seconds, and a fault there needs no build.
echo "=== the layout and the lint at ${SECONDS}s"
bash scripts/format.sh --check

# The test builds use the portable flags, so every machine tests the same code.
# The 64-bit one builds the benchmarks too, so that they keep compiling.
build_and_test build x86-64 'unit|e2e|slow'
build_and_test build32 i686 'unit|e2e|slow'
# Same commands, same output on both builds (times and speeds aside), and
# the 32-bit engine in a session whose lines end in CR LF.
echo "=== comparing the 64-bit and 32-bit builds at ${SECONDS}s"
bash scripts/cross-check.sh build/morvane build32/morvane
# Both on processors without POPCNT or SSE2, and on one with them, under
# qemu-user's processor models.
echo "=== the processor check under qemu-user at ${SECONDS}s"
bash scripts/processor-check.sh build/morvane build32/morvane

# The Windows and aarch64 engines, built alone (their code is the native
# builds', tested there): the same output as the 64-bit build, then a session
# whose lines end in CR LF, under wine and qemu-aarch64 (scripts/cross-check.sh).
for cross in build-windows:windows build-aarch64:aarch64; do
  dir=${cross%%:*}
  echo "=== $dir at ${SECONDS}s"
  configure "$dir" "${cross#*:}"
  build "$dir" morvane
done
echo "=== the Windows engine under wine at ${SECONDS}s"
bash scripts/cross-check.sh build/morvane build-windows/morvane.exe
echo "=== the aarch64 engine under qemu-aarch64 at ${SECONDS}s"
bash scripts/cross-check.sh build/morvane build-aarch64/morvane

# The web build: its UCI command under Node answers as the native engine
# does, then the package's tests under Node and in chromium and Firefox,
# and its examples built by each bundler (the page's packages and the
# bundlers come from npm, pinned by web/package-lock.json).
echo "=== the web engine under Node at ${SECONDS}s"
configure build-wasm wasm
configure build-wasm/single wasm-single
JOBS=$JOBS bash scripts/web.sh --build >/dev/null
# Both engines: the threaded one and the one-threaded one of pages without
# cross-origin isolation.
for web_engine in "$PWD"/build-wasm/package/bin/morvane{,-single}.js; do
  bash scripts/cross-check.sh build/morvane "$web_engine"
  (cd build && MORVANE_ENGINE="$web_engine" \
    ctest --output-on-failure -j"$JOBS" -R '^(Protocol|HostileInput|Commands|SearchControl|Storm|SearchOutput|ClientForms)\.' --timeout 600)
done
echo "=== the package's tests, its examples and the page in chromium and Firefox at ${SECONDS}s"
(cd web && node --test test/page-unit.test.mjs test/tools.test.mjs test/node.test.mjs test/rules.test.mjs test/browser.test.mjs test/page.test.mjs test/clients.test.mjs test/multipv.test.mjs test/examples.test.mjs)

# The sanitizer build uses clang, so a second compiler sees the code, and
# carries the fuzz targets, which the smoke run below uses.
ASAN_OPTIONS=detect_leaks=1 build_and_test build-asan asan 'unit|e2e'

# The checked build: assertions on table indices, on the board after every
# make and unmake, and on the ply bound, over the unit tests and the whole
# perft suite (the engine-process tests are for the optimised engine).
build_and_test build-debug debug 'unit|slow'

# The thread rules under ThreadSanitizer: the 64-bit build's end-to-end tests
# that start, stop and replace searches, and those where the table is made
# resident between searches, run against a TSan-built engine.
echo "=== build-tsan at ${SECONDS}s"
configure build-tsan tsan
build build-tsan morvane
(cd build && MORVANE_ENGINE="$PWD/../build-tsan/morvane" TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
  ctest --output-on-failure -j"$JOBS" -R 'Storm|SearchControl|ClientForms|Readiness\.(TheTable|AFirstGo|TheSame)' \
  --timeout 600)

# A short fuzzing run of each target from the committed seeds.
JOBS=$JOBS FUZZ_BUILD=build-asan FUZZ_SECONDS=${FUZZ_SECONDS:-30} bash scripts/fuzz.sh
echo "All test builds passed in ${SECONDS}s."
