#!/usr/bin/env bash
# Usage: scripts/cross-check.sh <engine a> <engine b>. Runs the same fixed
# commands (tests/e2e/compare_commands.txt: perft counts, self-test key
# lines, fixed-depth searches with their node counts and best moves) through
# both engines and requires identical output apart from times and speeds,
# and apart from the "currmove" lines, which a search writes only once it
# has run 1.5 s, so a slower build (an emulated one) writes more of them;
# then drives engine b through a GUI-style session whose every line ends in
# CR LF, as Windows GUIs write them: the handshake, options, a search, a
# "stop" of an infinite search, and "quit" with exit status 0. Either engine
# may be one for another system (scripts/launch.sh starts it: a Windows
# engine under wine, an aarch64 one under qemu-aarch64, the web build's UCI
# command under Node). COMPARE_COMMANDS names another command file;
# KEEP_COMPARE=1 keeps both outputs.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# == 2)) || usage_error "two engines, not $#"
a=$(engine_arg "$1")
b=$(engine_arg "$2")
cd "$(dirname "$0")/.."
source scripts/lib/engine-pipe.sh

normalize() {
  sed -E -e 's/\r$//' -e '/^info currmove /d' \
         -e 's/ time [0-9]+/ time T/g' -e 's/ nps [0-9]+/ nps N/g' \
         -e 's/^(Time: +)[0-9]+$/\1T/' -e 's/^(NPS: +)[0-9]+$/\1N/'
}
out_a=$(mktemp) out_b=$(mktemp)
[ -n "${KEEP_COMPARE:-}" ] || trap 'rm -f "$out_a" "$out_b"' EXIT
# Every line the engine writes, in order. A "go" is followed by nothing
# until its "bestmove" has arrived, so a search is never cut short by the
# next command and both engines see the same thing.
compare_run() {
  on_line() { printf '%s\n' "$engine_line"; }
  start_engine "$1"
  run_commands "${COMPARE_COMMANDS:-tests/e2e/compare_commands.txt}" 600
  stop_engine
}
compare_run "$a" | normalize > "$out_a"
compare_run "$b" | normalize > "$out_b"
if ! diff -u "$out_a" "$out_b"; then
  echo "The builds $a and $b disagree." >&2
  exit 1
fi
echo "The builds $a and $b agree on $(wc -l < "$out_a") lines."
[ -z "${KEEP_COMPARE:-}" ] || echo "Their outputs: $out_a $out_b"

engine=$b
dir=$(mktemp -d)
# A failed check shows the session so far.
trap 'status=$?; ((status == 0)) || cat "$dir/log" >&2; rm -rf "$dir"; [ -n "${KEEP_COMPARE:-}" ] || rm -f "$out_a" "$out_b"' EXIT
engine_name="CR LF session with $engine" engine_crlf=1 engine_stderr=$dir/err
fail() { echo "$engine_name: $1" >&2; exit 1; }
# Every reply line is kept in the log; each awaited reply has 60 s.
: > "$dir/log"
on_line() { echo "$engine_line" >> "$dir/log"; }
start_engine "$engine"
send uci; await uciok 60
send "setoption name Hash value 32"
send "setoption name Clear Hash"
send isready; await readyok 60
send ucinewgame
send "position startpos moves e2e4 e7e5"
send isready; await readyok 60
send "go depth 6"; await bestmove 60
send "go infinite"
sleep 0.5
send stop; await bestmove 60
send "position fen 8/8/8/8/8/8/8/K1k5 w - - 0 1"
send "go movetime 100"; await bestmove 60
send quit
stop_engine 60 || fail "exit status $?"
grep -q '^id name Morvane' "$dir/log" || fail "no id name"
grep -q '^option name Hash type spin' "$dir/log" || fail "no Hash option"
! grep -q 'Unknown command' "$dir/log" || fail "a CR LF line was not understood"
[[ $(grep -c '^bestmove [a-h][1-8][a-h][1-8]' "$dir/log") == 3 ]] || fail "not three moves"
[[ ! -s $dir/err ]] || fail "standard error: $(cat "$dir/err")"
echo "The engine $engine answers a CR LF client ($(wc -l < "$dir/log") lines)."
