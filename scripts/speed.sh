#!/usr/bin/env bash
# Prints the engine's speed side by side with two reference engines, measured
# in one run on this machine:
#   search: nodes per second on one thread against Glaurung over the same
#           positions, "go movetime 1000" each, best of ROUNDS alternating rounds;
#   perft:  "perft 6" from the start, whole process (start-up included),
#           against Stockfish's "go perft 6", best of PERFT_RUNS alternating runs.
# A reference engine that is not installed is skipped. The engine is the one
# given as the first argument, by default the one scripts/run.sh builds.
set -euo pipefail
cd "$(dirname "$0")/.."
engine=${1:-build-release/morvane}
glaurung=${GLAURUNG:-/usr/games/glaurung}
stockfish=${STOCKFISH:-/usr/games/stockfish}
rounds=${ROUNDS:-4}
perft_runs=${PERFT_RUNS:-5}
if [ ! -x "$engine" ]; then
  bash scripts/build.sh >&2
fi

positions=(
  "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"
  "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
  "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
  "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"
  "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"
)

source scripts/engine-pipe.sh
engine_stderr=/dev/null
# Keeps the last "info" line that carries both nodes and time in LAST_INFO.
on_line() {
  [[ $engine_line == info*" nodes "*" time "* || $engine_line == info*" time "*" nodes "* ]] && LAST_INFO=$engine_line
  return 0
}
field() {  # field <name> <info line>: the number after the word
  awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) { print $(i + 1); exit } }' <<<"$2"
}

# One round of timed searches in one process; prints its nodes per second.
search_round() {
  local nodes=0 ms=0 fen
  start_engine "$1"
  send uci; await uciok 60
  send "setoption name Threads value 1"
  for fen in "${positions[@]}"; do
    send ucinewgame
    send "position fen $fen"
    send isready; await readyok 60
    LAST_INFO=
    send "go movetime 1000"; await bestmove 60
    nodes=$((nodes + $(field nodes "$LAST_INFO")))
    ms=$((ms + $(field time "$LAST_INFO")))
  done
  stop_engine || true
  awk -v n="$nodes" -v t="$ms" 'BEGIN { printf "%.0f\n", (t > 0 ? n * 1000 / t : 0) }'
}

# Wall-clock seconds of one whole process that counts perft 6 from the start.
perft_run() {  # perft_run <engine> <command> <last line prefix>
  start_engine "$1"
  send "$2"; await "$3" 60
  stop_engine || true
  now_us
  awk -v us=$((now - engine_started)) 'BEGIN { printf "%.3f\n", us / 1000000 }'
}

max() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a ? b : a) }'; }
min() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a ? b : a) }'; }

echo "search: nodes per second, one thread, ${#positions[@]} positions x go movetime 1000, best of $rounds rounds"
ours=0 theirs=0
for ((r = 1; r <= rounds; r++)); do
  ours=$(max "$ours" "$(search_round "$engine")")
  if [ -x "$glaurung" ]; then theirs=$(max "$theirs" "$(search_round "$glaurung")"); fi
done
if [ -x "$glaurung" ]; then
  awk -v a="$ours" -v b="$theirs" \
    'BEGIN { printf "  Morvane %d nps, Glaurung %d nps: %.2fx Glaurung\n", a, b, a / b }'
else
  echo "  Morvane $ours nps (Glaurung not installed at $glaurung: skipped)"
fi

echo "perft 6 from the start, whole process, best of $perft_runs runs"
ours="" theirs=""
for ((r = 1; r <= perft_runs; r++)); do
  ours=$(min "$ours" "$(perft_run "$engine" "perft 6" "info Finished perft")")
  if [ -x "$stockfish" ]; then
    theirs=$(min "$theirs" "$(perft_run "$stockfish" "go perft 6" "Nodes searched")")
  fi
done
if [ -x "$stockfish" ]; then
  awk -v a="$ours" -v b="$theirs" \
    'BEGIN { printf "  Morvane %.3f s, Stockfish %.3f s: %.2fx the time of Stockfish\n", a, b, a / b }'
else
  echo "  Morvane $ours s (Stockfish not installed at $stockfish: skipped)"
fi
