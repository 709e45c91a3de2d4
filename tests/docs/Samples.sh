#!/usr/bin/env bash
# The engine's output shown in the documents is the engine's output: README's
# "go depth 9" sample and its "perft 3" sample, and CONTRIBUTING's "bench"
# lines (the first position and the total), each compared with what the
# engine writes now, times and speeds aside. A change of the search fails
# here until the documents show its figures.
set -uo pipefail
engine=${1:?engine} root=${2:?source folder}
cd "$root"
source scripts/lib/engine-pipe.sh
normalize() { sed -E -e 's/ time [0-9]+/ time T/g' -e 's/ nps [0-9]+/ nps N/g' -e 's/^Time: [0-9]+$/Time: T/'; }
# The fenced block that follows the first line matching $2 in file $1.
block_after() { awk -v key="$2" 'found && /^```$/ { if (open) exit; open = 1; next } open { print } index($0, key) { found = 1 }' "$1"; }
# Every line the engine writes, from a fresh engine, for the commands given.
lines=()
on_line() { lines+=("$engine_line"); }
session() {  # session <await prefix> <commands...>
  local prefix=$1 command
  shift
  lines=()
  start_engine "$engine"
  for command in "$@"; do send "$command"; done
  await "$prefix" 120
  stop_engine >/dev/null
}
failed=0
compare() {  # compare <what> <shown> <written>
  if [[ $2 != "$3" ]]; then
    echo "FAIL $1: the document shows"
    printf '%s\n' "$2" | sed 's/^/  /'
    echo "the engine writes"
    printf '%s\n' "$3" | sed 's/^/  /'
    failed=1
  fi
}

shown=$(block_after README.md 'here the last of `go depth 9`' | normalize)
session bestmove "position startpos" "go depth 9"
written=$(printf '%s\n' "${lines[@]}" | sed -n '/^info depth 9$/,$p' | normalize)
compare "README.md, go depth 9" "$shown" "$written"

fen=$(grep -o 'after `position fen [^`]*`' README.md | head -n 1 | sed -E 's/^after `position fen ([^`]*)`$/\1/')
shown=$(block_after README.md "after \`position fen $fen\`" | normalize)
session "info Finished perft" "position fen $fen" "perft 3"
written=$(printf '%s\n' "${lines[@]}" | grep -E '^(info Executing|Node count|Time|info Finished)' | normalize)
compare "README.md, perft 3" "$shown" "$written"

shown=$(block_after CONTRIBUTING.md '`echo bench | build/morvane`' | grep -v '^\.\.\.$' | normalize)
session "info string bench nodes" bench
written=$(printf '%s\n' "${lines[@]}" | grep -E '^info string bench (position 1 |nodes )' | normalize)
compare "CONTRIBUTING.md, bench" "$shown" "$written"

((failed == 0)) && echo "The documents' samples are what the engine writes."
exit $failed
