#!/usr/bin/env bash
# Usage: scripts/speed.sh [engine] or scripts/speed.sh --compare <before>
# <after>. Prints the engine's speed, measured in one run on this machine:
# alone, beside two reference engines (search speed against Glaurung, perft
# against Stockfish); with --compare, two engines of ours side by side with
# this machine's own noise (an A/A pair) printed beside their ratio. The
# engine defaults to the one scripts/run.sh builds (built when missing).
#
# scripts/speed.sh [engine]:
#   search: nodes per second on one thread against Glaurung over the bench
#           positions (the engine's "bench" prints them), "go movetime 1000"
#           each, best of ROUNDS alternating rounds;
#   perft:  "perft 6" from the start, whole process (start-up included),
#           against Stockfish's "go perft 6", best of PERFT_RUNS alternating runs.
# A reference engine that is not installed is skipped.
#
# scripts/speed.sh --compare <before> <after>: two engines of ours on
# identical trees, so that a change's effect shows above this machine's
# noise. Each round runs before, after and before once more, one after the
# other on one processor, the order rotating between rounds: the bench
# positions at "go depth DEPTH" (default 9, Hash 64, a fresh table for each)
# in one process, then a whole "perft PERFT_DEPTH" process (default 6) from
# the start. Prints each round's time ratios after/before and before/before
# (the A/A pair: the same engine against itself, this machine's noise at
# that moment), and the median and range of each over ROUNDS rounds
# (default 7), with each engine's nodes per second. An A/B ratio within the
# A/A pair's range is noise; instruction counts decide changes that small.
# The node and leaf counts must agree between the engines (and between
# rounds): where they do not, the ratio says nothing and the script exits 1. CPU picks the processor
# (default: the first one this script may run on). Either engine may be one
# scripts/launch.sh starts (aarch64 under qemu, Windows under wine): both are
# then timed through the same emulator.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
compare=0 engine=build-release/morvane
if [[ ${1:-} == --compare ]]; then
  (($# == 3)) || usage_error "--compare takes two engines"
  compare=1
  before=$(engine_arg "$2")
  after=$(engine_arg "$3")
else
  (($# <= 1)) || usage_error "at most one engine"
  [[ $# == 0 ]] || engine=$(engine_arg "$1")
fi
cd "$(dirname "$0")/.."
glaurung=${GLAURUNG:-/usr/games/glaurung}
stockfish=${STOCKFISH:-/usr/games/stockfish}
rounds=${ROUNDS:-$((compare ? 7 : 4))}
perft_runs=${PERFT_RUNS:-5}
if ((!compare)) && [ ! -x "$engine" ]; then
  bash scripts/build.sh >&2
fi

source scripts/lib/engine-pipe.sh
engine_stderr=/dev/null
# Keeps the last "info" line that carries both nodes and time in LAST_INFO.
on_line() {
  [[ $engine_line == "info string bench position "*" fen "* ]] && positions+=("${engine_line#* fen }")
  [[ $engine_line == info*" nodes "*" time "* || $engine_line == info*" time "*" nodes "* ]] && LAST_INFO=$engine_line
  return 0
}
field() {  # field <name> <info line>: the number after the word
  awk -v k="$1" '{ for (i = 1; i < NF; i++) if ($i == k) { print $(i + 1); exit } }' <<<"$2"
}

# The bench positions (search/BenchPositions.h) as the first of the engines
# given that has a "bench" prints them, into `positions`, so every figure
# here is over the list the search signature counts. "readyok" follows the
# bench, or the reply of an engine that has none.
bench_positions() {  # bench_positions <engine>...
  local e
  positions=()
  for e in "$@"; do
    start_engine "$e"
    send bench; send isready; await readyok 600
    stop_engine || true
    ((${#positions[@]})) && return 0
  done
  echo "no bench positions from $*" >&2
  exit 1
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

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

# compare_start <engine>: the engine on the chosen processor, through the
# launcher when this machine does not run it itself.
compare_start() {
  if is_native "$1"; then start_engine taskset -c "$cpu" "$1"
  else start_engine taskset -c "$cpu" bash scripts/launch.sh "$1"; fi
  engine_name=$1
}

# One engine's fixed searches in one process: prints the wall-clock
# microseconds of the searches alone (go to bestmove) and the node count of
# each search, comma-separated.
compare_search() {
  local fen start us=0 nodes=
  compare_start "$1"
  send uci; await uciok 60
  send "setoption name Hash value 64"
  for fen in "${positions[@]}"; do
    send ucinewgame
    send "position fen $fen"
    send isready; await readyok 60
    LAST_INFO=
    now_us; start=$now
    send "go depth $depth"; await bestmove 3600
    now_us; us=$((us + now - start))
    nodes+=${nodes:+,}$(field nodes "$LAST_INFO")
  done
  stop_engine || true
  echo "$us $nodes"
}

# One whole perft process from the start: prints its wall-clock microseconds
# and the leaf count.
compare_perft() {
  local count
  compare_start "$1"
  send "perft $perft_depth"; await "info Finished perft" 3600
  count=${engine_line##* }
  stop_engine || true
  now_us
  echo "$((now - engine_started)) $count"
}

if ((compare)); then
  command -v taskset >/dev/null || { echo "taskset (util-linux) is needed" >&2; exit 1; }
  allowed=$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status)
  cpu=${CPU:-${allowed%%[-,]*}}
  depth=${DEPTH:-9} perft_depth=${PERFT_DEPTH:-6}
  bench_positions "$before" "$after"
  # "again" is the before engine once more: its ratio to the first run is
  # what this machine's noise alone makes of two identical engines.
  again=$before
  echo "after: $after"
  echo "before: $before"
  echo "processor $cpu, $rounds rounds, each running before, after and before again (the A/A pair)" \
    "in rotating order; ${#positions[@]} bench positions x go depth $depth, perft $perft_depth"
  differ=0 first_nodes='' first_count=''
  search_ratios=() perft_ratios=() search_noise=() perft_noise=() search_us=()
  declare -A s_us s_nodes p_us p_count
  runs=(before after again)
  for ((r = 1; r <= rounds; r++)); do
    k=$(((r - 1) % 3))
    for which in "${runs[@]:k}" "${runs[@]:0:k}"; do
      # A failed engine has said why; the round then has no figure.
      out=$(compare_search "${!which}") || exit 1
      read -r "s_us[$which]" "s_nodes[$which]" <<<"$out"
      out=$(compare_perft "${!which}") || exit 1
      read -r "p_us[$which]" "p_count[$which]" <<<"$out"
    done
    : "${first_nodes:=${s_nodes[before]}}" "${first_count:=${p_count[before]}}"
    for which in "${runs[@]}"; do
      if [[ ${s_nodes[$which]} != "$first_nodes" ]]; then
        echo "  round $r: node counts differ: $which ${s_nodes[$which]}, round 1 before $first_nodes"
        differ=1
      fi
      if [[ ${p_count[$which]} != "$first_count" ]]; then
        echo "  round $r: perft counts differ: $which ${p_count[$which]}, round 1 before $first_count"
        differ=1
      fi
    done
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.4f", b / a }'; }
    search_ratios+=("$(ratio "${s_us[before]}" "${s_us[after]}")")
    perft_ratios+=("$(ratio "${p_us[before]}" "${p_us[after]}")")
    search_noise+=("$(ratio "${s_us[before]}" "${s_us[again]}")")
    perft_noise+=("$(ratio "${p_us[before]}" "${p_us[again]}")")
    search_us+=("${s_us[before]} ${s_us[after]}")
    awk -v r="$r" -v sa="${s_us[before]}" -v sb="${s_us[after]}" -v sc="${s_us[again]}" \
      -v pa="${p_us[before]}" -v pb="${p_us[after]}" -v pc="${p_us[again]}" \
      'BEGIN { printf "  round %d: search %.0f / %.0f ms (x%.3f), A/A %.0f ms (x%.3f); perft %.3f / %.3f s (x%.3f), A/A %.3f s (x%.3f)\n",
      r, sa / 1000, sb / 1000, sb / sa, sc / 1000, sc / sa, pa / 1e6, pb / 1e6, pb / pa, pc / 1e6, pc / pa }'
  done
  total_nodes=$(tr ',' '\n' <<<"$first_nodes" | awk '{ n += $1 } END { print n }')
  nps() {  # nps <column 1 or 2> <nodes>: nodes per second at the median time
    printf '%s\n' "${search_us[@]}" | awk -v c="$1" '{ print $c }' | median |
      awk -v n="$2" '{ printf "%.0f", n * 1e6 / $1 }'
  }
  # summary <ratios...>: the median and the range.
  summary() {
    printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 }
      END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
            printf "x%.3f (median of %d, range x%.3f to x%.3f)", m, NR, v[1], v[NR] }'
  }
  echo "search: $total_nodes nodes per round; before $(nps 1 "$total_nodes") nps, after $(nps 2 "$total_nodes") nps"
  echo "  after/before time $(summary "${search_ratios[@]}")"
  echo "  before/before (A/A) $(summary "${search_noise[@]}")"
  echo "perft $perft_depth: $first_count leaves"
  echo "  after/before time $(summary "${perft_ratios[@]}")"
  echo "  before/before (A/A) $(summary "${perft_noise[@]}")"
  echo "An A/B median no further from x1.000 than the A/A median and inside the A/A range is noise;" \
    "count instructions (callgrind, CONTRIBUTING.md) to decide a change that small."
  if ((differ)); then
    echo "the engines do not search the same trees: the ratios compare different work" >&2
    exit 1
  fi
  exit 0
fi

bench_positions "$engine"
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
