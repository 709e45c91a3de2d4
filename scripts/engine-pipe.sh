# Talks to one engine at a time over two named pipes, so a script can time
# each exchange without starting a process for it. Sourced by scripts/ready.sh
# and scripts/footprint.sh. Needs bash 5 (EPOCHREALTIME). The pipes live in a
# temporary folder that goes, with any engine still running, when the script
# exits.
[ -n "${EPOCHREALTIME:-}" ] || { echo "$(basename "$0") needs bash 5 or later" >&2; exit 1; }

pipe_dir=$(mktemp -d)
pid=
cleanup_pipes() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  rm -rf "$pipe_dir"
}
trap cleanup_pipes EXIT
mkfifo "$pipe_dir/in" "$pipe_dir/out"

# Microseconds of the wall clock in $now, read without starting a process.
now_us() { now=${EPOCHREALTIME/[.,]/}; }

# start_engine <engine> [arguments...]: sets pid, and to and from, the
# descriptors to write commands to and read lines from. The engine may be a
# command that starts it (taskset -c 3 build-release/morvane).
start_engine() {
  "$@" < "$pipe_dir/in" > "$pipe_dir/out" 2>/dev/null &
  pid=$!
  exec {to}>"$pipe_dir/in" {from}<"$pipe_dir/out"
}
# Sends "quit" and reads what is left, so the engine never blocks on a full
# pipe while it exits.
stop_engine() {
  echo quit >&"$to"
  exec {to}>&-
  cat <&"$from" >/dev/null || true
  exec {from}<&-
  wait "$pid" 2>/dev/null || true
  pid=
}
send() { echo "$1" >&"$to"; }
# await <prefix> [seconds]: reads up to the first line that starts with the
# prefix, 120 s at most unless told otherwise, and exits the script when none
# comes. Keeps the depth of the last "info depth" line in depth, and the
# speed of the last line with one in nps. The message names $engine_name when
# the script sets it.
await() {
  local line
  while IFS= read -r -t "${2:-120}" line <&"$from"; do
    if [[ $line == "info depth "* ]]; then
      depth=${line#info depth }
      depth=${depth%% *}
    fi
    if [[ $line == "info "*" nps "* ]]; then
      nps=${line#* nps }
      nps=${nps%% *}
    fi
    [[ $line == "$1"* ]] && return 0
  done
  echo "no \"$1\" from ${engine_name:-the engine}" >&2
  exit 1
}
