#!/usr/bin/env bash
# Usage: scripts/footprint.sh [engine] [runs]. Reports what the engine costs in time and memory around its hash table:
# start-up to "uciok", the first "isready" (which makes the default table
# resident), resident memory after it and after a search at two table sizes,
# the time of "ucinewgame" + "isready" on a used default table, and of a
# "Hash" change to the largest size with its "isready", beside Stockfish's
# same step (best of three alternating runs). Figures, not pass/fail.
# engine defaults to build-release/morvane (built when missing), runs
# (start-up timings) to 11. FOOTPRINT_SEARCH sets the search that fills the
# table (default "go depth 11"); STOCKFISH names the reference engine.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# <= 2)) || usage_error "at most an engine and a number of runs"
engine=build-release/morvane
[[ $# == 0 ]] || engine=$(engine_arg "$1")
runs=${2:-11}
[[ $runs =~ ^[1-9][0-9]*$ ]] || usage_error "runs must be a positive number, not $runs"
cd "$(dirname "$0")/.."
search=${FOOTPRINT_SEARCH:-go depth 11}
stockfish=${STOCKFISH:-/usr/games/stockfish}
[ -x "$engine" ] || bash scripts/build.sh >&2

source scripts/lib/engine-pipe.sh
engine_stderr=/dev/null
rss_mb() { awk '/^VmRSS:/ { printf "%.1f", $2 / 1024 }' "/proc/$pid/status"; }
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
ms() { awk -v us="$1" 'BEGIN { printf "%.1f", us / 1000 }'; }

# Start-up: from launching the process to its "uciok"; then the first
# "isready", which makes the default table resident.
startup=()
ready=()
for ((i = 0; i < runs; i++)); do
  start_engine "$engine"
  t0=$engine_started
  send uci
  await uciok
  now_us; t1=$now
  send isready
  await readyok
  now_us; t2=$now
  startup+=($((t1 - t0)))
  ready+=($((t2 - t1)))
  if ((i == 0)); then rss_start=$(rss_mb); fi
  stop_engine
done
startup_median=$(printf '%s\n' "${startup[@]}" | median)
ready_median=$(printf '%s\n' "${ready[@]}" | median)

# Resident memory once a search has filled a table of the given size.
rss_after_search() {
  start_engine "$engine"
  send "setoption name Hash value $1"
  send "position startpos"
  send "$search"
  await bestmove
  send isready
  await readyok
  rss_mb
  stop_engine
}
rss_64=$(rss_after_search 64)
rss_1024=$(rss_after_search 1024)

# "ucinewgame" + "isready" on the default table after a search used it.
start_engine "$engine"
clears=()
for ((i = 0; i < 3; i++)); do
  send "position startpos"
  send "$search"
  await bestmove
  send isready
  await readyok
  rss_used=$(rss_mb)
  now_us; t0=$now
  send ucinewgame
  send isready
  await readyok
  now_us; t1=$now
  clears+=($((t1 - t0)))
  rss_cleared=$(rss_mb)
done
clear_median=$(printf '%s\n' "${clears[@]}" | median)
stop_engine

# "setoption name Hash value 4096" + "isready" on a started engine.
resize_us() {
  start_engine "$1"
  send uci
  await uciok
  send isready
  await readyok
  now_us; t0=$now
  send "setoption name Hash value 4096"
  send isready
  await readyok
  now_us
  stop_engine
  echo $((now - t0))
}
resize=
theirs=
for ((i = 0; i < 3; i++)); do
  r=$(resize_us "$engine")
  [[ -z $resize || $r -lt $resize ]] && resize=$r
  if [ -x "$stockfish" ]; then
    r=$(resize_us "$stockfish")
    [[ -z $theirs || $r -lt $theirs ]] && theirs=$r
  fi
done

echo "engine: $engine   search: $search"
printf '%-52s %10s\n' "start-up to uciok, median of $runs (ms)" "$(ms "$startup_median")"
printf '%-52s %10s\n' "first isready, Hash 256, median of $runs (ms)" "$(ms "$ready_median")"
printf '%-52s %10s\n' "resident after readyok, Hash 256 (MB)" "$rss_start"
printf '%-52s %10s\n' "resident after a search, Hash 64 (MB)" "$rss_64"
printf '%-52s %10s\n' "resident after a search, Hash 1024 (MB)" "$rss_1024"
printf '%-52s %10s\n' "ucinewgame + isready on used Hash 256, median (ms)" "$(ms "$clear_median")"
echo "  (each: ${clears[*]} us)"
printf '%-52s %10s\n' "  resident before / after that clear (MB)" "$rss_used / $rss_cleared"
printf '%-52s %10s\n' "setoption Hash 4096 + isready, best of 3 (ms)" "$(ms "$resize")"
if [ -n "$theirs" ]; then
  printf '%-52s %10s\n' "  Stockfish's same step, best of 3 (ms)" "$(ms "$theirs")"
  awk -v a="$resize" -v b="$theirs" 'BEGIN { printf "  %.2fx the time of Stockfish\n", a / b }'
fi
