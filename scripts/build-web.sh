#!/usr/bin/env bash
# Builds the WebAssembly engines with Debian's emscripten (build-wasm/ and
# build-wasm/single/) and stages the npm package "morvane" from them in
# build-wasm/package/: the threaded engine's three files, the one-threaded
# engine's two, the JavaScript of web/package/, the licence, and
# package.json with the version the engine announces. Extra arguments go to
# CMake. JOBS sets the parallel compile jobs (default: every processor),
# BUILD_DIR the build folder (default: build-wasm).
set -euo pipefail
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

# "0.5 QX" is 0.5.0-qx for npm, whose versions have three numbers: the
# letters become the pre-release part.
engine_version=$(sed -n 's/^inline constexpr const char\* ENGINE_VERSION = "\(.*\)";$/\1/p' uci/Uci.h)
npm_version=$(node -e '
  const m = /^(\d+)(?:\.(\d+))?(?:\.(\d+))?\s*([A-Za-z0-9.]*)$/.exec(process.argv[1]);
  if (!m) process.exit(1);
  const v = [m[1], m[2] ?? "0", m[3] ?? "0"].join(".");
  console.log(m[4] ? `${v}-${m[4].toLowerCase()}` : v);' "$engine_version") ||
  { echo "No npm version for ENGINE_VERSION \"$engine_version\"" >&2; exit 1; }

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
  fs.writeFileSync(file, JSON.stringify(pkg, null, 2) + "\n");' "$stage/package.json" "$npm_version"
echo "$stage"
