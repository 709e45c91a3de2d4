# Talks to one engine at a time over a pair of pipes: start it, send it
# lines, read its replies up to an awaited line within a deadline, so that a
# hung engine fails the script instead of hanging it. Sourced by every script
# that drives an engine. Needs bash 5 (EPOCHREALTIME).
#
#   start_engine <engine>     starts it: a native engine directly, anything
#                             else (a Windows .exe, an aarch64 engine, the web
#                             build's .js) through scripts/launch.sh; sets
#                             pid, and engine_started, the wall clock in
#                             microseconds just before
#   start_engine <command...> runs the command as given (taskset -c 3
#                             build-release/morvane)
#   send <line>               writes one line (ending in CR LF when
#                             engine_crlf=1)
#   await <prefix> [seconds]  reads lines up to the first that starts with
#                             prefix, within seconds (default 120); leaves it
#                             in engine_line, the depth of the last "info
#                             depth" line read in depth, and the speed of the
#                             last line with one in nps
#   run_commands <file> [s]   sends each line of the file; after a "go", a
#                             "perft" or a "bench" awaits its "bestmove",
#                             "info Finished perft" or "info string bench
#                             nodes", each within s seconds (default 600)
#   stop_engine [seconds]     sends "quit", reads the rest of the output
#                             (within 60 s by default) and returns the
#                             engine's exit status
#   now_us                    the wall clock in microseconds, in now
#
# Every line read, by await and by stop_engine, loses a trailing CR and is
# handed to on_line (in engine_line), which does nothing unless the script
# defines its own after sourcing this file. engine_stderr names a file for
# the engine's standard error (unset: the script's own); engine_name names
# the engine in messages (unset: its path). A deadline passed, an output
# that ends before the awaited line or an engine that can no longer be
# written to kills the engine, says why on standard error and exits the
# script (or the subshell it runs in) with status 1.
[ -n "${EPOCHREALTIME:-}" ] || { echo "$(basename "$0") needs bash 5 or later" >&2; exit 1; }

engine_launcher=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/launch.sh
engine_host=$(uname -m)
pid=

# Microseconds of the wall clock in $now, read without starting a process.
now_us() { now=${EPOCHREALTIME/[.,]/}; }

engine_fail() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  echo "${engine_name:-$engine_path}: $1" >&2
  exit 1
}

# True for an ELF file this machine runs itself (x86-64 also runs i386).
is_native() {
  local head
  head=$(od -An -tx1 -N20 "$1" 2>/dev/null | tr -d ' \n') || return 1
  [[ $head == 7f454c46* ]] || return 1
  case $engine_host:${head:36:4} in
    x86_64:3e00 | x86_64:0300 | i?86:0300 | aarch64:b700) return 0 ;;
  esac
  return 1
}

# The engine reads from the descriptor in $to and writes to the one in
# $from. The pipes' names go once both ends are open: nothing is left behind.
start_engine() {
  engine_path=$*
  # A write to an engine that has gone then fails the send instead of killing
  # this shell silently; set here, in the shell that talks to the engine
  # (a subshell does not keep its parent's traps), and a trap, unlike an
  # ignored signal, is not passed on to the programs the script starts.
  trap : PIPE
  local dir cmd=("$@")
  if (($# == 1)) && ! is_native "$1"; then cmd=(bash "$engine_launcher" "$1"); fi
  dir=$(mktemp -d)
  mkfifo "$dir/in" "$dir/out"
  now_us; engine_started=$now
  if [ -n "${engine_stderr:-}" ]; then
    "${cmd[@]}" < "$dir/in" > "$dir/out" 2>"$engine_stderr" &
  else
    "${cmd[@]}" < "$dir/in" > "$dir/out" &
  fi
  pid=$!
  exec {to}>"$dir/in" {from}<"$dir/out"
  rm -rf "$dir"
}

send() {
  if [[ ${engine_crlf:-} == 1 ]]; then
    printf '%s\r\n' "$1" 2>/dev/null >&"$to" || engine_fail "could not send \"$1\": the engine has gone"
  else
    echo "$1" 2>/dev/null >&"$to" || engine_fail "could not send \"$1\": the engine has gone"
  fi
}

on_line() { :; }

# read_line <deadline in us>: one line into engine_line, and on to on_line;
# status 1 at the end of the output, 2 past the deadline.
read_line() {
  local left status=0
  now_us
  left=$(($1 - now))
  ((left > 0)) || return 2
  printf -v left '%d.%06d' $((left / 1000000)) $((left % 1000000))
  IFS= read -r -t "$left" engine_line <&"$from" || status=$?
  ((status == 0)) || { ((status > 128)) && return 2; return 1; }
  engine_line=${engine_line%$'\r'}
  on_line || true
}

await() {
  local seconds=${2:-120} deadline status
  now_us
  deadline=$((now + seconds * 1000000))
  while :; do
    status=0
    read_line "$deadline" || status=$?
    ((status == 0)) || break
    if [[ $engine_line == "info depth "* ]]; then
      depth=${engine_line#info depth }
      depth=${depth%% *}
    fi
    if [[ $engine_line == "info "*" nps "* ]]; then
      nps=${engine_line#* nps }
      nps=${nps%% *}
    fi
    [[ $engine_line == "$1"* ]] && return 0
  done
  ((status == 2)) && engine_fail "no \"$1\" within $seconds s"
  engine_fail "ended its output before \"$1\""
}

run_commands() {
  local command
  while IFS= read -r command; do
    send "$command"
    case $command in
      go*) await bestmove "${2:-600}" ;;
      perft*) await "info Finished perft" "${2:-600}" ;;
      bench*) await "info string bench nodes " "${2:-600}" ;;
    esac
  done < "$1"
}

# Closes the engine's input after "quit" (which it may have had already) and
# reads its output to the end, so it never blocks on a full pipe as it exits.
stop_engine() {
  local deadline status
  { echo quit >&"$to"; } 2>/dev/null || true
  exec {to}>&-
  now_us
  deadline=$((now + ${1:-60} * 1000000))
  while :; do
    status=0
    read_line "$deadline" || status=$?
    ((status == 0)) || break
  done
  ((status == 2)) && engine_fail "did not end its output within ${1:-60} s of \"quit\""
  exec {from}<&-
  status=0
  wait "$pid" || status=$?
  pid=
  return "$status"
}
