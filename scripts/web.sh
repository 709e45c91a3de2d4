#!/usr/bin/env bash
# Usage: scripts/web.sh [port | --build]. Builds the page into dist/web/ and serves it on 127.0.0.1 with the two
# headers that make it cross-origin isolated, printing the address:
#   scripts/web.sh [port]      (default: any free port)
#   scripts/web.sh --build     (build only)
# The page is plain HTML, CSS and JavaScript modules; the engine (built by
# scripts/build-web.sh), chess.js and cm-chessboard (from npm, pinned in
# web/package-lock.json) are copied beside it, so it works offline once loaded.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# <= 1)) || usage_error "at most one port or --build"
[[ $# == 0 || $1 == --build || $1 =~ ^[0-9]+$ ]] || usage_error "not a port: $1"
cd "$(dirname "$0")/.."
bash scripts/build-web.sh >/dev/null
# The page's packages, installed again only when the lock file changed.
if [[ ! web/node_modules/.package-lock.json -nt web/package-lock.json ]]; then
  (cd web && npm ci --no-audit --no-fund >/dev/null)
fi

out=dist/web
modules=web/node_modules
rm -rf "$out"
mkdir -p "$out/morvane" "$out/licenses" "$out/vendor/chess.js" "$out/vendor/cm-chessboard/assets/pieces"
cp web/page/* "$out/"
for f in morvane.js morvane-engine.js morvane-engine.wasm morvane-engine.worker.js \
    morvane-engine-single.js morvane-engine-single.wasm browser.mjs engine.mjs; do
  cp "build-wasm/package/$f" "$out/morvane/"
done
cp LICENSE "$out/licenses/morvane.txt"
cp /usr/share/emscripten/system/lib/libc/musl/COPYRIGHT "$out/licenses/musl.txt"
cp "$modules/chess.js/dist/esm/chess.js" "$modules/chess.js/dist/esm/chess.js.map" \
   "$modules/chess.js/LICENSE" "$out/vendor/chess.js/"
cp -R "$modules/cm-chessboard/src" "$modules/cm-chessboard/LICENSE" "$out/vendor/cm-chessboard/"
# The board's style sheets and the Wikimedia pieces only: the other piece
# set's licence forbids commercial use.
assets=$PWD/$out/vendor/cm-chessboard/assets
(cd "$modules/cm-chessboard/assets" &&
  find . -path ./pieces -prune -o \( -name '*.css' -o -name '*.css.map' -o -name '*.svg' \) -print0 |
  xargs -0 cp --parents -t "$assets")
cp "$modules/cm-chessboard/assets/pieces/standard.svg" "$out/vendor/cm-chessboard/assets/pieces/"
[[ ${1:-} == --build ]] && { echo "$out"; exit 0; }
exec node web/server.mjs "$out" "${1:-0}"
