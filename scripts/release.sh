#!/usr/bin/env bash
# Usage: scripts/release.sh (no arguments). Builds every release artefact
# into dist/ from the sources in this tree:
#   morvane-<version>-linux-x86-64.tar.gz   any x86-64 Linux with POPCNT
#   morvane-<version>-linux-i686.tar.gz     32-bit x86 Linux
#   morvane-<version>-linux-aarch64.tar.gz  64-bit ARM Linux
#   morvane-<version>-windows-x86-64.zip    64-bit Windows
#   morvane_<version>_amd64.deb             Debian package (engine in /usr/games)
#   morvane-<version>-web.tgz               npm package "morvane" (WebAssembly:
#                                           a Web Worker, a Node API and command)
#   SHA256SUMS
# Each native archive holds the engine, README.md, LICENSE and the manual
# page morvane.6; the Debian package has the licence in its copyright file;
# the npm package is what "npm pack" makes of build-wasm's stage.
# The engines are static, so they need nothing installed. The same sources
# give the same bytes: times are the last commit's (SOURCE_DATE_EPOCH),
# owners and file order are fixed and the binaries carry no build paths.
# Installs the cross compilers it needs when run as root. JOBS (default:
# every processor) limits parallel compile jobs.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# == 0)) || usage_error "no arguments"
cd "$(dirname "$0")/.."
root=$PWD
jobs=${JOBS:-$(nproc)}

source scripts/lib/need.sh
need cmake command -v cmake
need g++ command -v g++
need g++-i686-linux-gnu command -v i686-linux-gnu-g++
need g++-aarch64-linux-gnu command -v aarch64-linux-gnu-g++
need g++-mingw-w64-x86-64-posix command -v x86_64-w64-mingw32-g++-posix
need zip command -v zip
need dpkg-dev command -v dpkg-deb
need emscripten command -v emcc
need npm command -v npm

export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C
umask 022

work=build-dist
rm -rf "$work" dist
mkdir -p "$work" dist
log=$work/build.log

# configure <target> [cmake options...]: the build folder of a static,
# stripped, portable engine, $work/<target>/. Paths inside the binary are
# written relative to the sources.
configure() {
  local target=$1; shift
  cmake -S . -B "$work/$target" -DCMAKE_BUILD_TYPE=Release -DMORVANE_TESTS=OFF \
    -DMORVANE_PORTABLE=ON -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root/=" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s "$@" >>"$log" 2>&1 ||
    { echo "Configuring $target failed; see $log" >&2; exit 1; }
}
# engine <target> [cmake options...]: the engine built there.
engine() {
  local target=$1
  echo "  building $target ..." >&2
  configure "$@"
  cmake --build "$work/$target" --target morvane -j"$jobs" >>"$log" 2>&1 ||
    { echo "Building $target failed; see $log" >&2; exit 1; }
}
toolchain() { echo "-DCMAKE_TOOLCHAIN_FILE=$root/cmake/toolchains/$1.cmake"; }

# The version in file and package names (0.5qx for "0.5 QX"), as the build
# derives it from CMakeLists.txt (cmake/Version.cmake).
configure linux-x86-64 -DCMAKE_EXE_LINKER_FLAGS=-static
version=$(sed -n 's/^file=//p' "$work/linux-x86-64/version")
[[ $version =~ ^[0-9][0-9a-z.+~]*$ ]] ||
  { echo "No usable version in $work/linux-x86-64/version" >&2; exit 1; }
# The project's page and maintainers, as README.md names them.
page=$(sed -n 's/^page=//p' "$work/linux-x86-64/version")
maintainer=$(sed -n 's/^maintainer=//p' "$work/linux-x86-64/version")
[[ -n $page && -n $maintainer ]] ||
  { echo "No project page or maintainer in $work/linux-x86-64/version" >&2; exit 1; }
echo "Building Morvane $version into dist/ (log: $log)" >&2

engine linux-x86-64 -DCMAKE_EXE_LINKER_FLAGS=-static
engine linux-i686 "$(toolchain linux-i686)"
engine linux-aarch64 "$(toolchain linux-aarch64)"
engine windows-x86-64 "$(toolchain windows-x86-64)"

# Every file and folder of a staged tree gets the fixed time and plain modes.
settle() {
  find "$1" -type d -exec chmod 0755 {} +
  find "$1" -type f -exec chmod 0644 {} +
  [[ -z ${2:-} ]] || chmod 0755 "$2"
  find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# stage <target> <engine file>: the archive's folder, named like the archive.
stage() {
  local name=morvane-$version-$1
  mkdir -p "$work/stage/$name"
  cp "$work/$1/$2" README.md LICENSE doc/morvane.6 "$work/stage/$name/"
  settle "$work/stage/$name" "$work/stage/$name/$2"
  echo "$name"
}
for target in linux-x86-64 linux-i686 linux-aarch64; do
  name=$(stage "$target" morvane)
  tar -C "$work/stage" --sort=name --format=gnu --mtime="@$SOURCE_DATE_EPOCH" \
    --owner=0 --group=0 --numeric-owner -cf - "$name" | gzip -n -9 > "dist/$name.tar.gz"
done
name=$(stage windows-x86-64 morvane.exe)
# zip writes local times: in UTC they are the fixed time. -X leaves out the
# owner and the extra time fields, -D the folder entries.
(cd "$work/stage" && zip -q -X -D -9 "$root/dist/$name.zip" \
  "$name/morvane.exe" "$name/README.md" "$name/LICENSE" "$name/morvane.6")

# The Debian package, where Debian's chess engines live.
deb=$work/deb
mkdir -p "$deb/DEBIAN" "$deb/usr/games" "$deb/usr/share/man/man6" "$deb/usr/share/doc/morvane"
cp "$work/linux-x86-64/morvane" "$deb/usr/games/morvane"
gzip -n -9 -c doc/morvane.6 > "$deb/usr/share/man/man6/morvane.6.gz"
cp README.md "$deb/usr/share/doc/morvane/README.md"
# Debian's machine-readable copyright file, made from LICENSE: its copyright
# line, then the licence text as one field (an empty line is written " .").
holder=$(sed -n 's/^Copyright (c) //p' LICENSE)
[[ -n $holder ]] || { echo "No copyright line in LICENSE" >&2; exit 1; }
{
  cat <<EOF
Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: Morvane
Upstream-Contact: $maintainer
Source: $page

Files: *
Copyright: $holder
License: Expat
EOF
  sed -e '1,/^Copyright (c) /d' LICENSE | sed -e '1{/^$/d}' -e 's/^$/./' -e 's/^/ /'
} > "$deb/usr/share/doc/morvane/copyright"
cat > "$deb/DEBIAN/control" <<EOF
Package: morvane
Version: $version
Architecture: amd64
Maintainer: $maintainer
Homepage: $page
Installed-Size: $(du -sk --apparent-size "$deb/usr" | cut -f1)
Section: games
Priority: optional
Description: UCI chess engine
 Morvane is a chess engine without a board window of its own: a chess GUI,
 a match manager or a bot bridge starts it and talks to it in the UCI
 protocol over standard input and output. The engine is installed as
 /usr/games/morvane; its manual page is morvane(6).
EOF
settle "$deb" "$deb/usr/games/morvane"
dpkg-deb --root-owner-group -Zxz --threads-max=1 --build "$deb" "dist/morvane_${version}_amd64.deb" >>"$log"

# The web engine and its npm package. npm pack gives every entry the same
# time and plain modes; the engine is built with paths relative to the sources.
echo "  building web ..." >&2
BUILD_DIR=$work/web JOBS=$jobs bash scripts/build-web.sh \
  -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root/=" >>"$log" 2>&1 ||
  { echo "Building web failed; see $log" >&2; exit 1; }
find "$work/web/package" -type f -exec chmod 0644 {} +
chmod 0755 "$work/web/package/bin/morvane.js" "$work/web/package/bin/morvane-single.js"
packed=$(cd "$work/web/package" && npm pack --silent --pack-destination "$root/$work" | tail -n 1)
mv "$work/$packed" "dist/morvane-$version-web.tgz"

(cd dist && sha256sum -- *.tar.gz *.zip *.deb *.tgz > SHA256SUMS)
echo "dist/ for Morvane $version:" >&2
(cd dist && ls -l) >&2
