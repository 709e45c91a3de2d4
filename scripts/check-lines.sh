#!/usr/bin/env bash
# Usage: scripts/check-lines.sh <engine> <file> [go command]. The match
# runner's checks of printed lines (tests/tools/CheckLines.cpp) over
# positions of our own choosing: every "info" line with a score must be
# legal, stop at a draw by the rules, and a mate score's line must be exactly
# as long as the mate and end in checkmate. Prints the checker's counts and
# exits 1 when any line has a fault. <file> is an EPD file (each line's first four fields are a position; the
# search is the go command, "go depth 10" by default) or a file of commands
# ("position ..." and "go ..." lines, the rest sent as they are). The
# transcript (commands and replies) stays in $TRANSCRIPT when set. For the
# lines of a played match, run build/tests/check_lines on uci-match's --log.
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# >= 2 && $# <= 3)) || usage_error "an engine and a file, and at most a go command"
engine=$(engine_arg "$1")
engine=$(realpath "$engine")
[[ -f $2 ]] || usage_error "no file $2"
file=$(realpath "$2")
cd "$(dirname "$0")/.."
go=${3:-go depth 10}
checker=${CHECKER:-build/tests/check_lines}
[ -x "$checker" ] || { echo "check-lines.sh: no $checker (build the tests first)" >&2; exit 1; }
transcript=${TRANSCRIPT:-$(mktemp)}
commands=$(mktemp)
trap 'rm -f "$commands"; [ -n "${TRANSCRIPT:-}" ] || rm -f "$transcript"' EXIT
case $file in
  *.epd) awk -v go="$go" 'NF >= 4 { print "position fen " $1 " " $2 " " $3 " " $4 " 0 1"; print go }' "$file" ;;
  *) cat "$file" ;;
esac > "$commands"
source scripts/lib/engine-pipe.sh
on_line() { printf '%s\n' "$engine_line" >> "$transcript"; }
: > "$transcript"
start_engine "$engine"
while IFS= read -r command; do
  printf '%s\n' "$command" >> "$transcript"
  send "$command"
  case $command in go*) await bestmove 600 ;; esac
done < "$commands"
stop_engine
"$checker" ${VERBOSE:+-v} "$transcript"
