#!/usr/bin/env bash
# The web engine's speed against the native engine, in one run on this
# machine: nodes per second of the native engine (first argument, by default
# the one scripts/run.sh builds), of the WebAssembly engine under Node and in
# chromium, over the positions of scripts/speed.sh (web/bench/speed.mjs).
# Then the sizes of the .wasm and of the npm package as gzip files.
set -euo pipefail
cd "$(dirname "$0")/.."
engine=${1:-build-release/morvane}
[ -x "$engine" ] || bash scripts/build.sh >&2
bash scripts/web.sh --build >/dev/null
MORVANE_NATIVE=$(realpath "$engine") node web/bench/speed.mjs
wasm=build-wasm/package/morvane-engine.wasm
echo "sizes: $(basename "$wasm") $(stat -c %s "$wasm") bytes, $(gzip -9 -n -c "$wasm" | wc -c) gzipped;" \
  "the npm package $(cd build-wasm/package && npm pack --dry-run --json 2>/dev/null |
  node -e 'const p = JSON.parse(require("fs").readFileSync(0, "utf8"))[0]; console.log(`${p.size} bytes gzipped (${p.unpackedSize} unpacked)`)')"
