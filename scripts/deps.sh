# Sourced by scripts/play and scripts/test: installs the Debian packages the
# build needs, only when one is missing, so a warm machine stays quiet.
LUCKY_PACKAGES="cmake g++ libsdl2-dev libsdl2-image-dev libpng-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev nlohmann-json3-dev pkg-config libgtest-dev libbenchmark-dev fonts-dejavu-core"

# Making the Debian package (scripts/package, which sources this too; CPack
# needs `file`), and checking it (the suite's package test).
LUCKY_PACKAGE_TOOLS="dpkg-dev help2man file"
LUCKY_PACKAGE_CHECKERS="lintian appstream"

# The browser build (scripts/web): the compiler, and what turns Debian's
# source packages into the libraries (dpkg-source; tclsh and make for SQLite).
LUCKY_WEB_PACKAGES="emscripten dpkg-dev tcl make python3"
# Its test: a headless browser driven over the DevTools protocol.
LUCKY_BROWSER_TEST_PACKAGES="chromium python3-websocket"

# scripts/fresh: makes the new Debian roots it runs the other scripts in.
LUCKY_FRESH_PACKAGES="debootstrap"

# Installs $LUCKY_PACKAGES, $LUCKY_EXTRA_PACKAGES and the packages named as
# arguments that are missing.
lucky_install_deps() {
  lucky_install_packages $LUCKY_PACKAGES ${LUCKY_EXTRA_PACKAGES:-} "$@"
}

# Installs the packages named that are missing, saying so in one line; apt's
# own output goes to a log shown only when it fails. Without root or a sudo
# that works, it names them and the command that installs them, and fails.
lucky_install_packages() {
  local missing=() pkg
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! lucky_sudo_works; then
      echo "luckystick: missing packages; install them, then run this again: $(lucky_root_command "apt-get install ${missing[*]}")" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  local count="${#missing[@]} packages"
  [ ${#missing[@]} -gt 1 ] || count="1 package"
  echo "luckystick: installing $count…" >&2
  local log
  log=$(mktemp "${TMPDIR:-/tmp}/luckystick-install.XXXXXX")
  # sudo resets the environment, so the front end goes in through env.
  if "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >"$log" 2>&1 &&
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >>"$log" 2>&1; then
    rm -f "$log"
    return 0
  fi
  cat "$log" >&2
  echo "luckystick: installing ${missing[*]} failed (apt's output above, kept in $log)" >&2
  return 1
}

# How this user runs COMMAND as root: through sudo for a member of the sudo
# group (where root is often locked), else su.
lucky_root_command() {
  if command -v sudo >/dev/null 2>&1 && [[ " $(id -nG 2>/dev/null) " == *" sudo "* ]]; then
    echo "sudo $1"
  else
    echo "su -c '$1'"
  fi
}

# True when sudo runs commands for us: at once, or after a password typed at a terminal.
lucky_sudo_works() {
  command -v sudo >/dev/null 2>&1 || return 1
  sudo -n true 2>/dev/null && return 0
  [ -t 0 ] && sudo -v
}

lucky_jobs() { nproc 2>/dev/null || echo 2; }
