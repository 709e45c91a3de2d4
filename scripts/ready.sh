#!/usr/bin/env bash
# How ready a freshly started engine is when the clock starts, beside
# Stockfish measured in the same run. For each table size: the wall time of
# "isready" right after start-up and after the "Hash" change, then three
# "go movetime 100" from opening positions (wall time and depth reached) and
# five "go wtime 50 btime 50" (wall time). Figures, not pass/fail; the goals
# are printed beside them.
#
#   scripts/ready.sh [engine] [sizes...]
#
# engine defaults to build-release/morvane (built when missing), sizes to
# 256 1024 4096. STOCKFISH names the reference engine (skipped when absent).
set -euo pipefail
cd "$(dirname "$0")/.."
engine=${1:-build-release/morvane}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(256 1024 4096)
stockfish=${STOCKFISH:-/usr/games/stockfish}
[ -x "$engine" ] || bash scripts/build.sh >&2

openings=("e2e4 e7e5 g1f3 b8c6" "d2d4 d7d5 c2c4 e7e6" "c2c4 g8f6 b1c3 e7e5")

source scripts/engine-pipe.sh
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

echo "wall ms; goals: movetime 100 within 125 ms at depth 7 or more, wtime 50 within 60 ms"
echo "engine     Hash  isready  start  Hash |  go movetime 100 (ms, depth) x3    |  go wtime 50 btime 50 (ms) x5"
for hash in "${sizes[@]}"; do
  measure Morvane "$engine" "$hash"
  if [ -x "$stockfish" ]; then measure Stockfish "$stockfish" "$hash"; fi
done
