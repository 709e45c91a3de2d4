#!/usr/bin/env bash
# Usage: scripts/speed-web.sh [native engine]. The web engines against the native engine, in one run on this machine
# (web/bench/speed.mjs): nodes per second of the native engine (first
# argument, by default the one scripts/run.sh builds) and of both
# WebAssembly engines, threaded and one-threaded, under Node, in chromium and
# in Firefox ESR, over the positions of scripts/speed.sh; how long "isready"
# and "stop" wait during "go infinite"; the page's load to "readyok" and the
# bytes served for it. Then the sizes of the .wasm files and of the npm
# package as gzip files.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# <= 1)) || usage_error "at most one engine"
engine=build-release/morvane
[[ $# == 0 ]] || engine=$(engine_arg "$1")
cd "$(dirname "$0")/.."
[ -x "$engine" ] || bash scripts/build.sh >&2
bash scripts/web.sh --build >/dev/null
MORVANE_NATIVE=$(realpath "$engine") node web/bench/speed.mjs
sizes=
for wasm in build-wasm/package/morvane-engine{,-single}.wasm; do
  sizes+="$(basename "$wasm") $(stat -c %s "$wasm") bytes, $(gzip -9 -n -c "$wasm" | wc -c) gzipped; "
done
echo "sizes: $sizes" \
  "the npm package $(cd build-wasm/package && npm pack --dry-run --json 2>/dev/null |
  node -e 'const p = JSON.parse(require("fs").readFileSync(0, "utf8"))[0]; console.log(`${p.size} bytes gzipped (${p.unpackedSize} unpacked)`)')"
