#!/usr/bin/env bash
# Usage: scripts/run.sh [cmake options...]. Builds the engine (scripts/build.sh: for this machine's processor) and starts
# it speaking UCI on standard input and output. Build messages go to standard
# error so standard output stays clean. Arguments go to the build, for example
# -DMORVANE_PORTABLE=ON; JOBS and BUILD_DIR too (see scripts/build.sh).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
cd "$(dirname "$0")/.."
bash scripts/build.sh "$@" 1>&2
exec "${BUILD_DIR:-build-release}/morvane"
