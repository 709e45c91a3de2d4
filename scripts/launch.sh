#!/usr/bin/env bash
# Usage: scripts/launch.sh <engine> [arguments...]. Starts an engine built for any of the project's targets on this x86-64
# Linux machine: a Windows .exe under wine, an aarch64 Linux engine under
# qemu-aarch64, the web build's UCI command (a .js file) under Node,
# anything else directly. Arguments after the engine go to it.
# Wine gets a private prefix (MORVANE_WINEPREFIX, by default
# build-windows/wineprefix), made on first use without a display.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "${1-}"
(($# >= 1)) || usage_error "no engine"
check_engine "$1"
engine=$1; shift
root=$(cd "$(dirname "$0")/.." && pwd)
machine=$(od -An -tx1 -j18 -N2 "$engine" 2>/dev/null | tr -d ' \n' || true)
if [[ $engine == *.exe ]]; then
  export WINEPREFIX=${MORVANE_WINEPREFIX:-$root/build-windows/wineprefix}
  export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  # Debian's wine64 package: the 64-bit loader and its server.
  wine=/usr/lib/wine/wine64 server=/usr/lib/wine/wineserver64
  [[ -x $wine ]] || { wine=$(command -v wine64 || command -v wine); server=wineserver; }
  export WINELOADER=$wine
  if [[ ! -f $WINEPREFIX/system.reg ]]; then
    # The first start writes the prefix; its messages are not the engine's.
    mkdir -p "$WINEPREFIX"
    "$wine" wineboot --init >/dev/null 2>&1 || true
    "$server" -w || true
  fi
  exec "$wine" "$engine" "$@"
elif [[ $engine == *.js ]]; then
  exec node "$engine" "$@"
elif [[ $(head -c4 "$engine" | od -An -c | tr -d ' ') == 177ELF && $machine == b700 ]]; then
  exec qemu-aarch64 "$engine" "$@"
else
  exec "$engine" "$@"
fi
