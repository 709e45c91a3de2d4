#!/usr/bin/env bash
# Usage: scripts/contention.sh [engine]. Wall-clock answer times of timed
# searches while the engine shares one processor with busy loops, the way a
# loaded GUI machine treats it. The engine defaults to build-release/morvane
# (built when missing); CPU (default: the last one), BUSY
# (busy loops beside the engine, default 3) and ROUNDS (default 3) may be set.
# Prints one line per search with the slowest of the rounds and exits 1 when a
# search went past its allowance: movetime + 200 ms, clock budget + 50 ms,
# and movetime + 300 ms for a fresh engine's first search, sent no "isready".
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# <= 1)) || usage_error "at most one engine"
engine=build-release/morvane
[[ $# == 0 ]] || engine=$(engine_arg "$1")
cd "$(dirname "$0")/.."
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

source scripts/lib/engine-pipe.sh
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# First a fresh engine each round, never sent "isready", as bots drive it:
# its first search makes the table resident while the clock runs.
status=0
echo "engine $engine on processor $cpu beside $busy busy loops, worst of $rounds rounds"
worst=0
for ((r = 0; r < rounds; ++r)); do
  start_engine taskset -c "$cpu" "$engine"
  send uci
  await uciok 30
  send "position startpos"
  start=$(now_ms)
  send "go movetime 1000"
  await bestmove 30
  took=$(($(now_ms) - start))
  ((took > worst)) && worst=$took
  stop_engine
done
verdict=ok
if ((worst > 1300)); then verdict=OVER; status=1; fi
printf '%-36s wall %5d ms  allowed %5d ms  %s\n' "fresh, no isready: movetime 1000" "$worst" 1300 "$verdict"

start_engine taskset -c "$cpu" "$engine"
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
