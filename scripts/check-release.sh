#!/usr/bin/env bash
# Usage: scripts/check-release.sh [native engine]. Checks what
# scripts/release.sh left in dist/: SHA256SUMS verifies, and the
# engine of every archive and of the Debian package, run on this machine
# (Windows under wine, aarch64 under qemu-aarch64), gives the native build's
# output on the compare list and answers a CR LF client
# (scripts/cross-check.sh); so does the npm package, under Node and as a
# Worker in chromium and Firefox; every archive carries this tree's LICENSE, and
# the package's copyright file its text.
# The native engine is by default build-release/morvane, built first when
# missing. Needs dist/ from
# scripts/release.sh.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# <= 1)) || usage_error "at most one engine"
native=build-release/morvane
[[ $# == 0 ]] || native=$(engine_arg "$1")
cd "$(dirname "$0")/.."
[[ -x $native ]] || bash scripts/build.sh
(cd dist && sha256sum --quiet -c SHA256SUMS)
echo "dist/SHA256SUMS verifies."
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
for archive in dist/*.tar.gz; do tar -C "$unpacked" -xzf "$archive"; done
for archive in dist/*.zip; do (cd "$unpacked" && unzip -q "$OLDPWD/$archive"); done
for deb in dist/*.deb; do dpkg-deb -x "$deb" "$unpacked/deb"; done
for archive in dist/*.tgz; do mkdir -p "$unpacked/npm" && tar -C "$unpacked/npm" -xzf "$archive"; done
for folder in "$unpacked"/morvane-* "$unpacked"/npm/package; do
  cmp -s LICENSE "$folder/LICENSE" || { echo "${folder##*/} lacks this LICENSE" >&2; exit 1; }
done
# The copyright file's fields, read back: LICENSE's copyright line, and its
# text after that line.
copyright=$unpacked/deb/usr/share/doc/morvane/copyright
holder=$(sed -n 's/^Copyright: //p' "$copyright")
text=$(sed -e '1,/^License: Expat$/d' -e 's/^ //' -e 's/^\.$//' "$copyright")
[[ $holder == "$(sed -n 's/^Copyright (c) //p' LICENSE)" &&
   $text == "$(sed -e '1,/^Copyright (c) /d' LICENSE | sed -e '1{/^$/d}')" ]] ||
  { echo "The package's copyright file does not carry LICENSE" >&2; exit 1; }
echo "Every archive carries LICENSE, the package's copyright file its text."
for engine in "$unpacked"/morvane-*/morvane "$unpacked"/morvane-*/morvane.exe \
              "$unpacked"/deb/usr/games/morvane; do
  echo "=== ${engine#"$unpacked"/}"
  bash scripts/cross-check.sh "$native" "$engine"
done
# The npm package as a user unpacks it: its UCI commands (both builds)
# under Node, and its Worker on a page with and one without isolation in
# chromium and Firefox, each against the native engine, with "stop" during
# "go infinite" answered at once (web/test/).
for archive in dist/*.tgz; do
  package=$unpacked/npm/package
  echo "=== ${archive#dist/} under Node"
  bash scripts/cross-check.sh "$native" "$package/bin/morvane.js"
  bash scripts/cross-check.sh "$native" "$package/bin/morvane-single.js"
  page=$unpacked/page
  mkdir -p "$page"
  cp web/page/notices.html web/page/style.css "$page/"
  cp -R "$package" "$page/morvane"
  [[ web/node_modules/.package-lock.json -nt web/package-lock.json ]] ||
    (cd web && npm ci --no-audit --no-fund >/dev/null)
  echo "=== ${archive#dist/}: the package's API under Node, its Worker in chromium and Firefox"
  native_path=$(realpath "$native")
  (cd web && MORVANE_NATIVE=$native_path MORVANE_PACKAGE=$package MORVANE_PAGE=$page \
    node --test --test-name-pattern='Worker|go infinite|callback' test/node.test.mjs test/browser.test.mjs)
done
