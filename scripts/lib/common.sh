# What every entry point of scripts/ shares; sourced, never run.
#
#   answer_help "$@"       with -h or --help among the arguments, prints the
#                          first paragraph of the script's opening comment
#                          and exits 0 before anything is built or started
#   usage_error <message>  says what was wrong and how to ask for the usage,
#                          and exits 2
#   check_engine <path>    refuses (usage_error) anything but an executable
#                          file, so that neither an option nor a mistyped
#                          path is taken for an engine
#   engine_arg <path>      check_engine, then prints the path as seen from
#                          the repository's root, where the scripts work
answer_help() {
  local arg
  for arg in "$@"; do
    case $arg in
      -h | --help)
        # The comment under the "#!" line, up to its first empty line.
        awk 'NR > 1 { if (!/^#/ || /^#$/) exit; sub(/^# ?/, ""); print }' "$0"
        exit 0 ;;
    esac
  done
}

usage_error() {
  echo "$(basename "$0"): $1 (scripts/$(basename "$0") --help says how it is used)" >&2
  exit 2
}

check_engine() {
  case $1 in -*) usage_error "unknown option $1" ;; esac
  [[ -f $1 && -x $1 ]] || usage_error "$1 is not an executable engine file"
}

engine_arg() {
  check_engine "$1"
  local root
  root=$(cd "$(dirname "$0")/.." && pwd)
  if [[ $1 == /* || $PWD == "$root" ]]; then printf '%s\n' "$1"; else printf '%s/%s\n' "$PWD" "$1"; fi
}
