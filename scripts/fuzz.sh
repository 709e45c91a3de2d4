#!/usr/bin/env bash
# Usage: scripts/fuzz.sh (no arguments). Builds the libFuzzer targets with clang (ASan + UBSan) and runs each for
# FUZZ_SECONDS (default 30) from the committed seed corpus. New inputs go to a
# scratch folder; crashes are written to fuzz-out/ and fail the run. JOBS
# sets the parallel build jobs (default: every processor).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
(($# == 0)) || usage_error "no arguments"
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-30}
# FUZZ_BUILD names a build folder already configured with clang and
# -DMORVANE_FUZZ=ON (the test script's sanitizer build); without it a
# folder of its own is configured.
BUILD=${FUZZ_BUILD:-build-fuzz}
echo "=== fuzzing in $BUILD (${SECONDS_EACH}s per target)"
if [ -z "${FUZZ_BUILD:-}" ]; then
  CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DMORVANE_FUZZ=ON \
    -DMORVANE_TESTS=OFF >/dev/null
fi
log=$(mktemp)
if ! cmake --build "$BUILD" -j"${JOBS:-$(nproc)}" --target FuzzPosition FuzzCommands >"$log" 2>&1; then
  grep -E -B3 -A12 'error|Error' "$log" | head -n 200 || tail -n 60 "$log"
  echo "Build of the fuzz targets failed." >&2
  exit 1
fi
rm -f "$log"
mkdir -p fuzz-out

# fuzz_one <target>: one run from a scratch copy of its seeds; exit status is the fuzzer's.
fuzz_one() {
  local target=$1 seeds work status=0
  seeds=fuzz/corpus/${target#Fuzz}
  seeds=${seeds,,}
  work=$(mktemp -d)
  cp "$seeds"/* "$work"/ 2>/dev/null || true
  ./"$BUILD"/fuzz/$target "$work" -max_total_time="$SECONDS_EACH" -max_len=4096 \
    -timeout=20 -rss_limit_mb=4096 -artifact_prefix=fuzz-out/$target- -print_final_stats=1 \
    > "fuzz-out/$target.log" 2>&1 || status=$?
  rm -rf "$work"
  return "$status"
}

# The targets run side by side; each reports its figures when all are done.
pids=()
targets=(${FUZZ_TARGETS:-FuzzPosition FuzzCommands})
for target in "${targets[@]}"; do
  fuzz_one "$target" &
  pids+=($!)
done
failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  status=0
  wait "${pids[$i]}" || status=$?
  echo "--- $target"
  grep -E '^(#[0-9]+[[:space:]]+DONE|stat::number_of_executed_units|stat::peak_rss|SUMMARY|invariant|.*ERROR)' \
    "fuzz-out/$target.log" || true
  if [ "$status" != 0 ]; then echo "$target failed (see fuzz-out/$target.log)"; failed=1; fi
done
exit "$failed"
