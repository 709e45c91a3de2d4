#!/usr/bin/env bash
# Usage: scripts/build.sh [cmake options...]. Builds the engine users run, build-release/morvane, for the processor of
# this machine. Extra arguments go to CMake, for example -DMORVANE_PORTABLE=ON
# for an engine that runs on any x86-64 with POPCNT. With -DMORVANE_PGO_TRAIN=ON
# (g++ only) the engine is optimised from a profile of its own training run
# (perft counts and the "bench" searches, scripts/lib/pgo-training.txt); the profile is
# made again only when a source file, the build options or the compiler changed.
# It is off by default: on this project's machine it did not measurably pay.
# What it is doing goes to standard error: the compiler's progress lines,
# warnings and errors. JOBS sets the parallel compile jobs (default: every
# processor), BUILD_DIR the build folder (default: build-release).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
cd "$(dirname "$0")/.."
dir=${BUILD_DIR:-build-release}
jobs=${JOBS:-$(nproc)}
pgo=OFF
args=()
for arg in "$@"; do
  case $arg in
    -DMORVANE_PGO_TRAIN=*) pgo=${arg#*=} ;;
    *) args+=("$arg") ;;
  esac
done
say() { echo "build.sh: $*" >&2; }
configure() {
  say "configuring $dir"
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "${args[@]}" "$@" >/dev/null
}
build() {
  say "building $dir/morvane with $jobs parallel jobs"
  cmake --build "$dir" --target morvane -j"$jobs" >&2
}
if [[ $pgo != ON ]] || ! "${CXX:-c++}" --version 2>/dev/null | grep -q 'Free Software Foundation'; then
  configure -DMORVANE_PGO=
  build
  exit 0
fi

# What the profile was made from: every source, the options and the compiler.
stamp=$({ "${CXX:-c++}" --version; echo "${args[*]}"
          find CMakeLists.txt base core eval search agent uci scripts/lib/pgo-training.txt -type f \
            \( -name '*.cpp' -o -name '*.h' -o -name '*.txt' \) | sort | xargs cat; } | sha256sum)
profile=$(realpath -m "$dir/pgo")
if [[ ! -f $profile/stamp || $(cat "$profile/stamp") != "$stamp" ]]; then
  rm -rf "$profile"
  configure -DMORVANE_PGO=generate -DMORVANE_PGO_DIR="$profile"
  build
  say "training run for the profile"
  # The training run: every "go" and "perft" is answered before the next
  # command is sent; an engine silent for ten minutes fails the build.
  source scripts/lib/engine-pipe.sh
  start_engine "$dir/morvane"
  run_commands scripts/lib/pgo-training.txt 600
  stop_engine
  echo "$stamp" > "$profile/stamp"
fi
configure -DMORVANE_PGO=use -DMORVANE_PGO_DIR="$profile"
build
