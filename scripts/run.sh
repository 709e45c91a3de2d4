#!/usr/bin/env bash
# Builds the engine (Release) and starts it speaking UCI on standard input and
# output. Build messages go to standard error so standard output stays clean.
set -euo pipefail
cd "$(dirname "$0")/.."
{
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build --target morvane -j"$(nproc)" >/dev/null
} 1>&2
exec ./build/morvane
