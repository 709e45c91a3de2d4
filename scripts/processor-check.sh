#!/usr/bin/env bash
# Usage: scripts/processor-check.sh <x86-64 engine> <i686 engine>. The
# processor check under qemu-user's processor models: on a processor
# without an instruction set the build uses, the engine writes one line on
# standard error naming it, nothing on standard output, and exits with status
# 1 before its banner; on one with every set it plays ("uci", "perft 3").
# Both engines are built with the portable flags (POPCNT, and SSE2 for
# i686), as the test builds are.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# == 2)) || usage_error "two engines, not $#"
engine64=$(engine_arg "$1")
engine32=$(engine_arg "$2")
cd "$(dirname "$0")/.."
for q in qemu-x86_64 qemu-i386; do
  command -v "$q" >/dev/null || { echo "$q (Debian package qemu-user) is needed" >&2; exit 1; }
done

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
failed=0
# run <qemu> <processor model> <engine> <expected stderr fragment or "plays">
run() {
  local qemu=$1 cpu=$2 engine=$3 expect=$4 status=0 lines
  printf 'uci\nperft 3\nquit\n' |
    timeout 120 "$qemu" -cpu "$cpu" "$engine" >"$dir/out" 2>"$dir/all" || status=$?
  # qemu-i386 warns of the 64-bit models' features it leaves out.
  grep -v "^$qemu: warning: " "$dir/all" >"$dir/err" || true
  lines=$(wc -l <"$dir/err")
  if [[ $expect == plays ]]; then
    if [[ $status == 0 && $lines == 0 ]] && grep -qx uciok "$dir/out" &&
       grep -qx 'info Finished perft: 8902' "$dir/out"; then
      echo "ok    $qemu -cpu $cpu: plays"
      return
    fi
  elif [[ $status == 1 && $lines == 1 && ! -s $dir/out ]] && grep -qF -- "$expect" "$dir/err"; then
    echo "ok    $qemu -cpu $cpu: $(cat "$dir/err")"
    return
  fi
  echo "FAIL  $qemu -cpu $cpu ($engine): status $status, expected ${expect}" >&2
  sed 's/^/  stdout: /' "$dir/out" | head -n 5 >&2
  sed 's/^/  stderr: /' "$dir/err" | head -n 5 >&2
  failed=1
}

run qemu-x86_64 core2duo "$engine64" "lacks POPCNT, which this build of Morvane uses. No release\
 file runs on it: build one from the sources with cmake -DMORVANE_POPCNT=OFF."
run qemu-x86_64 Nehalem "$engine64" plays
run qemu-i386 pentium3 "$engine32" "lacks SSE2 and POPCNT, which this build of Morvane uses. No\
 release file runs on it, and no build does: Morvane needs SSE2."
run qemu-i386 core2duo "$engine32" "lacks POPCNT, which"
run qemu-i386 Nehalem "$engine32" plays
exit $failed
