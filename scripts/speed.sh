#!/usr/bin/env bash
# Prints the engine's speed, measured in one run on this machine.
#
# scripts/speed.sh [engine]: side by side with two reference engines,
#   search: nodes per second on one thread against Glaurung over the same
#           positions, "go movetime 1000" each, best of ROUNDS alternating rounds;
#   perft:  "perft 6" from the start, whole process (start-up included),
#           against Stockfish's "go perft 6", best of PERFT_RUNS alternating runs.
# A reference engine that is not installed is skipped. The engine is the one
# given as the first argument, by default the one scripts/run.sh builds.
#
# scripts/speed.sh --compare <before> <after>: two engines of ours on
# identical trees, so that a change's effect shows above this machine's
# noise. Each round runs both, one after the other on one processor, the
# order alternating between rounds: the five positions at "go depth DEPTH"
# (default 9, Hash 64, a fresh table for each) in one process, then a whole
# "perft PERFT_DEPTH" process (default 6) from the start. Prints each
# round's time ratio after/before and the medians over ROUNDS rounds
# (default 7), with each engine's nodes per second. The node and leaf counts
# must agree between the engines (and between rounds): where they do not,
# the ratio says nothing and the script exits 1. CPU picks the processor
# (default: the first one this script may run on). Either engine may be one
# scripts/launch.sh starts (aarch64 under qemu, Windows under wine): both are
# then timed through the same emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
compare=0
if [[ ${1:-} == --compare ]]; then
  (($# == 3)) || { echo "usage: scripts/speed.sh --compare <before> <after>" >&2; exit 2; }
  compare=1 before=$2 after=$3
  for e in "$before" "$after"; do [ -f "$e" ] || { echo "no engine at $e" >&2; exit 2; }; done
else
  engine=${1:-build-release/morvane}
fi
glaurung=${GLAURUNG:-/usr/games/glaurung}
stockfish=${STOCKFISH:-/usr/games/stockfish}
rounds=${ROUNDS:-$((compare ? 7 : 4))}
perft_runs=${PERFT_RUNS:-5}
if ((!compare)) && [ ! -x "$engine" ]; then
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
  echo "after: $after"
  echo "before: $before"
  echo "processor $cpu, $rounds rounds, order alternating; ${#positions[@]} positions x go depth $depth, perft $perft_depth"
  differ=0 search_ratios=() perft_ratios=() search_us=() first_nodes='' first_count=''
  declare -A s_us s_nodes p_us p_count
  for ((r = 1; r <= rounds; r++)); do
    order=(before after)
    ((r % 2)) || order=(after before)
    for which in "${order[@]}"; do
      # A failed engine has said why; the round then has no figure.
      out=$(compare_search "${!which}") || exit 1
      read -r "s_us[$which]" "s_nodes[$which]" <<<"$out"
      out=$(compare_perft "${!which}") || exit 1
      read -r "p_us[$which]" "p_count[$which]" <<<"$out"
    done
    : "${first_nodes:=${s_nodes[before]}}" "${first_count:=${p_count[before]}}"
    if [[ ${s_nodes[before]} != "$first_nodes" || ${s_nodes[after]} != "$first_nodes" ]]; then
      echo "  round $r: node counts differ: before ${s_nodes[before]}, after ${s_nodes[after]}, round 1 $first_nodes"
      differ=1
    fi
    if [[ ${p_count[before]} != "$first_count" || ${p_count[after]} != "$first_count" ]]; then
      echo "  round $r: perft counts differ: before ${p_count[before]}, after ${p_count[after]}, round 1 $first_count"
      differ=1
    fi
    sr=$(awk -v a="${s_us[before]}" -v b="${s_us[after]}" 'BEGIN { printf "%.4f", b / a }')
    pr=$(awk -v a="${p_us[before]}" -v b="${p_us[after]}" 'BEGIN { printf "%.4f", b / a }')
    search_ratios+=("$sr") perft_ratios+=("$pr")
    search_us+=("${s_us[before]} ${s_us[after]}")
    awk -v r="$r" -v sa="${s_us[before]}" -v sb="${s_us[after]}" -v pa="${p_us[before]}" -v pb="${p_us[after]}" \
      -v sr="$sr" -v pr="$pr" 'BEGIN { printf "  round %d: search %.0f / %.0f ms (x%.3f), perft %.3f / %.3f s (x%.3f)\n",
      r, sa / 1000, sb / 1000, sr, pa / 1e6, pb / 1e6, pr }'
  done
  total_nodes=$(tr ',' '\n' <<<"$first_nodes" | awk '{ n += $1 } END { print n }')
  nps() {  # nps <column 1 or 2> <nodes>: nodes per second at the median time
    printf '%s\n' "${search_us[@]}" | awk -v c="$1" '{ print $c }' | median |
      awk -v n="$2" '{ printf "%.0f", n * 1e6 / $1 }'
  }
  echo "search: $total_nodes nodes per round; before $(nps 1 "$total_nodes") nps, after $(nps 2 "$total_nodes") nps;" \
    "after/before time x$(printf '%s\n' "${search_ratios[@]}" | median | awk '{ printf "%.3f", $1 }') (median of $rounds)"
  echo "perft $perft_depth: $first_count leaves;" \
    "after/before time x$(printf '%s\n' "${perft_ratios[@]}" | median | awk '{ printf "%.3f", $1 }') (median of $rounds)"
  if ((differ)); then
    echo "the engines do not search the same trees: the ratios compare different work" >&2
    exit 1
  fi
  exit 0
fi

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
