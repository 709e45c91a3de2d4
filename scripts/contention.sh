#!/usr/bin/env bash
# Wall-clock answer times of timed searches while the engine shares one
# processor with busy loops, the way a loaded GUI machine treats it.
# Usage: scripts/contention.sh [engine] ; CPU (default: the last one), BUSY
# (busy loops beside the engine, default 3) and ROUNDS (default 3) may be set.
# Prints one line per search with the slowest of the rounds and exits 1 when a
# search went past its allowance: movetime + 200 ms, clock budget + 50 ms.
set -euo pipefail
cd "$(dirname "$0")/.."
engine=${1:-build-release/morvane}
cpu=${CPU:-$(($(nproc) - 1))}
busy=${BUSY:-3}
rounds=${ROUNDS:-3}
command -v taskset >/dev/null || { echo "taskset (util-linux) is needed" >&2; exit 1; }
[ -x "$engine" ] || bash scripts/build.sh >&2

pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

for ((i = 0; i < busy; ++i)); do
  taskset -c "$cpu" sh -c 'while :; do :; done' &
  pids+=($!)
done

coproc ENGINE { exec taskset -c "$cpu" "$engine"; }
pids+=("$ENGINE_PID")

now_ms() { echo $(($(date +%s%N) / 1000000)); }
# Reads engine lines until one starts with $1; fails after 30 s.
wait_for() {
  local line
  while IFS= read -r -t 30 line <&"${ENGINE[0]}"; do
    [[ $line == "$1"* ]] && return 0
  done
  echo "no \"$1\" from the engine" >&2
  return 1
}
send() { echo "$1" >&"${ENGINE[1]}"; }

send uci
wait_for uciok
send isready
wait_for readyok

# name | go command | allowance in ms (limit + slack)
# Clock budgets: 500 ms with movestogo 1 keeps 50 ms back (450 ms); 3000 ms
# without movestogo is 3000 / 19 = 157 ms.
tests=(
  "movetime 1000|go movetime 1000|1200"
  "wtime 500 movestogo 1 (budget 450)|go wtime 500 btime 500 movestogo 1|500"
  "wtime 3000 (budget 157)|go wtime 3000 btime 3000|207"
)
status=0
echo "engine $engine on processor $cpu beside $busy busy loops, worst of $rounds rounds"
for t in "${tests[@]}"; do
  IFS='|' read -r name go allowed <<<"$t"
  worst=0
  for ((r = 0; r < rounds; ++r)); do
    send "position startpos moves e2e4 e7e5 g1f3 b8c6"
    send isready
    wait_for readyok
    start=$(now_ms)
    send "$go"
    wait_for bestmove
    took=$(($(now_ms) - start))
    ((took > worst)) && worst=$took
  done
  verdict=ok
  if ((worst > allowed)); then verdict=OVER; status=1; fi
  printf '%-36s wall %5d ms  allowed %5d ms  %s\n' "$name" "$worst" "$allowed" "$verdict"
done
send quit
exit $status
