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

source scripts/engine-pipe.sh
start_engine taskset -c "$cpu" "$engine"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

send uci
await uciok 30
send isready
await readyok 30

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
    await readyok 30
    start=$(now_ms)
    send "$go"
    await bestmove 30
    took=$(($(now_ms) - start))
    ((took > worst)) && worst=$took
  done
  verdict=ok
  if ((worst > allowed)); then verdict=OVER; status=1; fi
  printf '%-36s wall %5d ms  allowed %5d ms  %s\n' "$name" "$worst" "$allowed" "$verdict"
done
stop_engine
exit $status
