#!/usr/bin/env bash
# Usage: scripts/format.sh [--check]. Lays out every C++ file git tracks with
# clang-format 14 (.clang-format) and every JavaScript file with Prettier
# (web/.prettierrc.json), then lints the JavaScript with ESLint
# (web/eslint.config.mjs); with --check it changes nothing and exits 1
# naming each file not laid out so, or with a lint finding. The fixtures of
# tests/data/ are left as written. Prettier and ESLint are web/'s
# devDependencies (npm ci there when the lock file is newer than the
# installed packages).
set -euo pipefail
source "$(dirname "$0")/lib/common.sh"
answer_help "$@"
check=0
case $# in
  0) ;;
  1) [[ $1 == --check ]] || usage_error "unknown option $1"; check=1 ;;
  *) usage_error "at most --check" ;;
esac
cd "$(dirname "$0")/.."

# Another clang-format version lays the same file out otherwise.
clang_format=
for candidate in clang-format-14 clang-format; do
  if command -v "$candidate" >/dev/null && "$candidate" --version | grep -q ' version 14\.'; then
    clang_format=$candidate
    break
  fi
done
[[ -n $clang_format ]] || { echo "format.sh: clang-format 14 is needed (Debian package clang-format-14)" >&2; exit 1; }
if [[ ! web/node_modules/.package-lock.json -nt web/package-lock.json ]]; then
  (cd web && npm ci --no-audit --no-fund >/dev/null)
fi

mapfile -t cpp < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/data/')
mapfile -t js < <(git ls-files '*.js' '*.mjs' '*.cjs' '*.ts' '*.mts' '*.cts' | grep -v '^tests/data/')
status=0
if ((check)); then
  "$clang_format" --dry-run --Werror "${cpp[@]}" 2>&1 | grep -E '^[^ ].*: (error|warning):' |
    sed -E 's/:[0-9]+:[0-9]+: .*//' | sort -u | sed 's/$/: not laid out as .clang-format says/' && status=1
  web/node_modules/.bin/prettier --config web/.prettierrc.json --check --log-level warn "${js[@]}" || status=1
else
  "$clang_format" -i "${cpp[@]}"
  web/node_modules/.bin/prettier --config web/.prettierrc.json --write --log-level warn "${js[@]}"
fi
# ESLint reads JavaScript; the TypeScript declarations are Prettier's alone.
mapfile -t lint < <(printf '%s\n' "${js[@]}" | grep -vE '\.(ts|mts|cts)$')
web/node_modules/.bin/eslint --config web/eslint.config.mjs --max-warnings 0 "${lint[@]}" || status=1
if ((status == 0)); then
  echo "The C++ (${#cpp[@]} files) and the JavaScript (${#js[@]} files) are laid out as configured and lint clean."
fi
exit $status
