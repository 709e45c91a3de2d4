#!/usr/bin/env bash
# Runs the same fixed commands (perft counts, self-test key lines, fixed-depth
# searches with their node counts and best moves) through two builds and
# requires identical output apart from times and speeds, and apart from the
# "currmove" lines, which a search writes only once it has run 1.5 s, so a
# slower build (an emulated one) writes more of them. Either build may be
# one for another system (scripts/launch.sh starts it: a Windows engine under
# wine, whose lines end in CR LF, an aarch64 one under qemu-aarch64, the web
# build's UCI command under Node).
set -euo pipefail
cd "$(dirname "$0")/.."
a=${1:-build/morvane}
b=${2:-build32/morvane}
normalize() {
  sed -E -e 's/\r$//' -e '/^info currmove /d' \
         -e 's/ time [0-9]+/ time T/g' -e 's/ nps [0-9]+/ nps N/g' \
         -e 's/^(Time: +)[0-9]+$/\1T/' -e 's/^(NPS: +)[0-9]+$/\1N/'
}
out_a=$(mktemp) out_b=$(mktemp)
trap 'rm -f "$out_a" "$out_b"' EXIT
[ -n "${KEEP_COMPARE:-}" ] && trap - EXIT
source scripts/engine-pipe.sh
# Every line the engine writes, in order.
on_line() { printf '%s\n' "$engine_line"; }
# A "go" is followed by nothing until its "bestmove" has arrived, so a search
# is never cut short by the next command and both builds see the same thing.
run() {
  start_engine "$1"
  run_commands "${COMPARE_COMMANDS:-tests/e2e/compare_commands.txt}" 600
  stop_engine
}
run "$a" | normalize > "$out_a"
run "$b" | normalize > "$out_b"
if ! diff -u "$out_a" "$out_b"; then
  echo "The builds $a and $b disagree." >&2
  exit 1
fi
echo "The builds $a and $b agree on $(wc -l < "$out_a") lines."
