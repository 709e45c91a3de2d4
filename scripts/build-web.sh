#!/usr/bin/env bash
# Usage: scripts/build-web.sh [cmake options...]. Builds the WebAssembly engines with Debian's emscripten (build-wasm/ and
# build-wasm/single/) and stages the npm package "morvane" from them in
# build-wasm/package/: the threaded engine's three files, the one-threaded
# engine's two, the JavaScript of web/package/, the licence, and
# package.json with the version the engine announces and the project's page
# (homepage, bugs, repository) as README.md names it. Extra arguments go to
# CMake. JOBS sets the parallel compile jobs (default: every processor),
# BUILD_DIR the build folder (default: build-wasm).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build-wasm}
jobs=${JOBS:-$(nproc)}
# Debian's emcc runs JavaScript tools that need Debian's Node modules.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

# Two engines: the threaded one (build-wasm/) for cross-origin isolated
# pages and Node, and the one-threaded one (build-wasm/single/) for pages
# that cannot share memory.
build_engine() {
  local out=$1; shift
  cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/wasm.cmake" "$@" >/dev/null
  # Only real warnings: the one emcc gives for every threaded build with a
  # growing memory says nothing about this code (all the engine's work is in
  # WebAssembly, not in the JavaScript it warns about).
  local log status=0
  log=$(mktemp)
  cmake --build "$out" --target morvane -j"$jobs" >"$log" 2>&1 || status=$?
  grep -v 'Wpthreads-mem-growth' "$log" | grep -E -A6 'warning:|error' >&2 || true
  rm -f "$log"
  [ "$status" = 0 ] || { echo "Building $out failed." >&2; exit "$status"; }
}
build_engine "$dir" -DMORVANE_WEB_THREADS=ON "$@"
build_engine "$dir/single" -DMORVANE_WEB_THREADS=OFF "$@"

# The package's version as the build derives it from CMakeLists.txt
# (cmake/Version.cmake): 0.5.0-qx for "0.5 QX".
npm_version=$(sed -n 's/^npm=//p' "$dir/version")
[[ -n $npm_version ]] || { echo "No npm version in $dir/version" >&2; exit 1; }
# The project's page, as README.md names it: the package's homepage, its
# issue tracker and its repository.
page=$(sed -n 's/^page=//p' "$dir/version")
[[ -n $page ]] || { echo "No project page in $dir/version" >&2; exit 1; }

stage=$dir/package
rm -rf "$stage"
mkdir -p "$stage"
cp -R web/package/. "$stage/"
cp LICENSE "$dir/morvane-engine.js" "$dir/morvane-engine.wasm" "$dir/morvane-engine.worker.js" \
  "$dir/single/morvane-engine-single.js" "$dir/single/morvane-engine-single.wasm" "$stage/"
node -e '
  const fs = require("fs");
  const file = process.argv[1];
  const pkg = JSON.parse(fs.readFileSync(file, "utf8"));
  pkg.version = process.argv[2];
  pkg.homepage = process.argv[3];
  pkg.bugs = { url: process.argv[3] + "/issues" };
  pkg.repository = { type: "git", url: process.argv[3] };
  fs.writeFileSync(file, JSON.stringify(pkg, null, 2) + "\n");' "$stage/package.json" "$npm_version" "$page"
echo "$stage"
