#!/usr/bin/env bash
# Usage: scripts/ready.sh [engine] [sizes...] or scripts/ready.sh
# --no-isready [engine]. How ready a freshly started engine is when the
# clock starts, beside Stockfish measured in the same run (skipped when
# STOCKFISH, default /usr/games/stockfish, is absent). Figures, not
# pass/fail; the goals are printed beside them. The engine defaults to
# build-release/morvane (built when missing).
#
# For each table size (default 256 1024 4096): the wall time of "isready"
# right after start-up and after the "Hash" change, then three "go movetime
# 100" from opening positions (wall time and depth reached) and five "go
# wtime 50 btime 50" (wall time).
#
# --no-isready: engines that are never sent "isready", as bots and scripts
# drive them: ten fresh engines, each sent "position startpos" and "go wtime
# 100 btime 100" right after "uciok" (wall time and depth); the speed of a
# first "go movetime 1000" without "isready" and with it; and the time of a
# first "isready" right after "uciok". PAUSE (seconds, default 0) waits
# before each engine: after a few idle seconds this project's host has
# taken freed memory back, and the first touch of memory costs most. Timed
# searches beside busy loops on the engine's processor are
# scripts/contention.sh's.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
mode=isready
if [[ ${1:-} == --no-isready ]]; then
  mode=no-isready
  shift
  (($# <= 1)) || usage_error "--no-isready takes at most an engine"
fi
engine=build-release/morvane
if (($#)); then
  engine=$(engine_arg "$1")
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(256 1024 4096)
for size in "${sizes[@]}"; do
  [[ $size =~ ^[1-9][0-9]*$ ]] || usage_error "not a table size in MB: $size"
done
cd "$(dirname "$0")/.."
stockfish=${STOCKFISH:-/usr/games/stockfish}
[ -x "$engine" ] || bash scripts/build.sh >&2

openings=("e2e4 e7e5 g1f3 b8c6" "d2d4 d7d5 c2c4 e7e6" "c2c4 g8f6 b1c3 e7e5")

source scripts/lib/engine-pipe.sh
engine_stderr=/dev/null

# Milliseconds, one decimal, of the exchange: send $1, await $2.
timed() {
  local t0
  now_us; t0=$now
  send "$1"
  await "$2" 30
  now_us
  ms=$(awk -v us=$((now - t0)) 'BEGIN { printf "%.1f", us / 1000 }')
}

# One engine at one table size; prints one line of figures.
measure() {  # measure <name> <engine> <hash>
  engine_name=$1
  local hash=$3 line i
  start_engine "$2"
  send uci
  await uciok
  timed isready readyok
  line=$(printf '%-9s %5s  isready %7s' "$1" "$hash" "$ms")
  send "setoption name Hash value $hash"
  timed isready readyok
  line+=$(printf ' %7s |' "$ms")
  for i in 0 1 2; do
    send "position startpos moves ${openings[$i]}"
    depth=0
    timed "go movetime 100" bestmove
    line+=$(printf ' %6s d%-2s' "$ms" "$depth")
  done
  line+=" |"
  for i in 0 1 2 3 4; do
    send "position startpos moves ${openings[$((i % 3))]}"
    timed "go wtime 50 btime 50" bestmove
    line+=$(printf ' %5s' "$ms")
  done
  stop_engine
  echo "$line"
}

# --no-isready: one fresh engine, started by the command given, sent "uci",
# "position startpos" and the go $1 at once; sets ms, depth and nps.
first_go() {  # first_go <go> <engine command...>
  sleep "${PAUSE:-0}"
  start_engine "${@:2}"
  send uci
  await uciok
  send "position startpos"
  depth=0 nps=0
  timed "$1" bestmove
  stop_engine
}

# Prints the figures of one engine without "isready".
without_isready() {  # without_isready <name> <engine>
  engine_name=$1
  local name=$1 exe=$2 i line within=0 worst=0 least=99
  line=""
  for ((i = 0; i < 10; i++)); do
    first_go "go wtime 100 btime 100" "$exe"
    line+=" $ms/d$depth"
    awk -v m="$ms" 'BEGIN { exit !(m <= 60) }' && within=$((within + 1))
    worst=$(awk -v a="$worst" -v b="$ms" 'BEGIN { print (b > a ? b : a) }')
    ((depth < least)) && least=$depth
  done
  printf '%-9s wtime 100:%s\n' "$name" "$line"
  printf '%-9s           within 60 ms: %d of 10, slowest %s ms, least depth %d\n' \
    "$name" "$within" "$worst" "$least"

  first_go "go movetime 1000" "$exe"
  line="first go movetime 1000: $nps nps without isready (d$depth)"
  sleep "${PAUSE:-0}"
  start_engine "$exe"
  send uci
  await uciok
  timed isready readyok
  local ready=$ms
  send "position startpos"
  nps=0 depth=0
  timed "go movetime 1000" bestmove
  stop_engine
  printf '%-9s %s, %s nps after it (d%s)\n' "$name" "$line" "$nps" "$depth"
  line=""
  for ((i = 0; i < 5; i++)); do
    sleep "${PAUSE:-0}"
    start_engine "$exe"
    send uci
    await uciok
    timed isready readyok
    line+=" $ms"
    stop_engine
  done
  printf '%-9s first isready after uciok (ms): %s%s\n' "$name" "$ready" "$line"
}

if [[ $mode == no-isready ]]; then
  echo "wall ms/depth, no isready"
  echo "goals: wtime 100 within 60 ms in 9 of 10, none over 100 ms, depth 3 or more"
  without_isready Morvane "$engine"
  if [ -x "$stockfish" ]; then without_isready Stockfish "$stockfish"; fi
  exit 0
fi

echo "wall ms; goals: movetime 100 within 125 ms at depth 7 or more, wtime 50 within 60 ms"
echo "engine     Hash  isready  start  Hash |  go movetime 100 (ms, depth) x3    |  go wtime 50 btime 50 (ms) x5"
for hash in "${sizes[@]}"; do
  measure Morvane "$engine" "$hash"
  if [ -x "$stockfish" ]; then measure Stockfish "$stockfish" "$hash"; fi
done
