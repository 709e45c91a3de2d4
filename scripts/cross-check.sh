#!/usr/bin/env bash
# Checks an engine built for another system (or any engine) against the
# native build: the same output on the fixed command list
# (scripts/compare-builds.sh), then a GUI-style session whose every line ends
# in CR LF, as Windows GUIs write them: the handshake, options, a search, a
# "stop" of an infinite search, and "quit" with exit status 0.
# Usage: scripts/cross-check.sh <native engine> <engine>
set -euo pipefail
cd "$(dirname "$0")/.."
native=$1 engine=$2
bash scripts/compare-builds.sh "$native" "$engine"

source scripts/engine-pipe.sh
dir=$(mktemp -d)
# A failed check shows the session so far.
trap 'status=$?; ((status == 0)) || cat "$dir/log" >&2; rm -rf "$dir"' EXIT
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
