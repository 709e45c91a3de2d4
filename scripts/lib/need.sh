# need <package> <test command...>: passes when the test command does;
# otherwise installs the Debian package when run as root, or stops with a
# one-line message naming it. Sourced by scripts/test.sh and scripts/release.sh.
need() {
  local pkg=$1; shift
  if "$@" >/dev/null 2>&1; then return 0; fi
  if [ "$(id -u)" = 0 ]; then
    echo "Installing $pkg ..."
    if [ -z "${APT_UPDATED:-}" ]; then apt-get update -qq >/dev/null; APT_UPDATED=1; fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$pkg" >/dev/null
    "$@" >/dev/null 2>&1 && return 0
  fi
  echo "Missing package $pkg: install it (apt-get install $pkg) and run this again." >&2
  exit 1
}
