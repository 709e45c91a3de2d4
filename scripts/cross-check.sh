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

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkfifo "$dir/in" "$dir/out"
timeout 120 bash scripts/launch.sh "$engine" < "$dir/in" > "$dir/out" 2> "$dir/err" &
pid=$!
exec {to}>"$dir/in" {from}<"$dir/out"
fail() { echo "CR LF session with $engine: $1" >&2; cat "$dir/log" >&2; exit 1; }
# send <line> [reply to wait for]: the line goes out with CR LF; every reply
# line is kept in the log, read with a deadline so a hang fails the check.
send() {
  printf '%s\r\n' "$1" >&"$to"
  [[ -z ${2:-} ]] && return 0
  local reply
  while IFS= read -r -t 60 reply <&"$from"; do
    reply=${reply%$'\r'}
    echo "$reply" >> "$dir/log"
    [[ $reply == "$2"* ]] && return 0
  done
  fail "no '$2' after '$1'"
}
: > "$dir/log"
send uci uciok
send "setoption name Hash value 32"
send "setoption name Clear Hash"
send isready readyok
send ucinewgame
send "position startpos moves e2e4 e7e5"
send isready readyok
send "go depth 6" bestmove
send "go infinite"
sleep 0.5
send stop bestmove
send "position fen 8/8/8/8/8/8/8/K1k5 w - - 0 1"
send "go movetime 100" bestmove
send quit
exec {to}>&-
cat <&"$from" >> "$dir/log"
wait "$pid" || fail "exit status $?"
grep -q '^id name Morvane' "$dir/log" || fail "no id name"
grep -q '^option name Hash type spin' "$dir/log" || fail "no Hash option"
! grep -q 'Unknown command' "$dir/log" || fail "a CR LF line was not understood"
[[ $(grep -c '^bestmove [a-h][1-8][a-h][1-8]' "$dir/log") == 3 ]] || fail "not three moves"
[[ ! -s $dir/err ]] || fail "standard error: $(cat "$dir/err")"
echo "The engine $engine answers a CR LF client ($(wc -l < "$dir/log") lines)."
