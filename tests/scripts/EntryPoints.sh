#!/usr/bin/env bash
# The scripts' own rules: every entry point in scripts/ is executable and
# answers -h and --help with its usage on standard output and status 0
# (before it builds or starts anything); the sourced helpers in scripts/lib/
# are not executable; and a script given an engine that is not an
# executable file refuses it with status 2 and names it.
set -uo pipefail
root=${1:?source folder}
cd "$root"
failed=0
fail() { echo "FAIL $*"; failed=1; }
for script in scripts/*.sh; do
  [[ -x $script ]] || fail "$script is not executable"
  for flag in --help -h; do
    out=$(timeout 20 bash "$script" "$flag" 2>/dev/null)
    status=$?
    ((status == 0)) || fail "$script $flag: status $status"
    [[ $out == "Usage: $script"* ]] || fail "$script $flag: no usage line (${out:0:60})"
  done
done
# The win/draw/loss fit's two tools, run by node and python3.
for tool in "node scripts/wdl/extract.mjs" "python3 scripts/wdl/fit.py"; do
  read -r -a words <<<"$tool"
  out=$(timeout 20 "${words[@]}" --help 2>/dev/null)
  status=$?
  ((status == 0)) && [[ $out == "Usage: $tool"* ]] || fail "$tool --help: status $status (${out:0:60})"
done
for helper in scripts/lib/*; do
  [[ ! -x $helper ]] || fail "$helper is executable, though only sourced or read"
done
plain=$(mktemp)
trap 'rm -f "$plain"' EXIT
for call in "contention.sh P" "footprint.sh P" "ready.sh P" "ready.sh --no-isready P" "speed.sh P" \
    "speed.sh --compare P P" "speed-web.sh P" "check-release.sh P" "cross-check.sh P P" \
    "processor-check.sh P P" "check-lines.sh P tests/e2e/compare_commands.txt" "launch.sh P"; do
  read -r -a words <<<"${call//P/$plain}"
  err=$(timeout 20 bash "scripts/${words[0]}" "${words[@]:1}" 2>&1 >/dev/null)
  status=$?
  ((status == 2)) && [[ $err == *"$plain is not an executable engine file"* ]] ||
    fail "scripts/$call: status $status, $err"
done
((failed == 0)) && echo "Every entry point answers --help; helpers are not executable; non-engines refused."
exit $failed
