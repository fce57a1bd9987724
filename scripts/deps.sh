# Sourced by scripts/play and scripts/test: installs the Debian packages the
# build needs, only when one is missing, so a warm machine stays quiet.
LUCKY_PACKAGES="cmake g++ libsdl2-dev libsdl2-image-dev libpng-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev nlohmann-json3-dev pkg-config libgtest-dev libbenchmark-dev fonts-dejavu-core"

# Making the Debian package (scripts/package, which sources this too), and
# checking it (the suite's package test).
LUCKY_PACKAGE_TOOLS="dpkg-dev help2man"
LUCKY_PACKAGE_CHECKERS="lintian appstream"

# The browser build (scripts/web): the compiler, and what turns Debian's
# source packages into the libraries (dpkg-source; tclsh and make for SQLite).
LUCKY_WEB_PACKAGES="emscripten dpkg-dev tcl make python3"
# Its test: a headless browser driven over the DevTools protocol.
LUCKY_BROWSER_TEST_PACKAGES="chromium python3-websocket"

# Installs $LUCKY_PACKAGES, $LUCKY_EXTRA_PACKAGES and the packages named as
# arguments that are missing. Without root or a sudo that works, it names them
# and the command that installs them, and fails.
lucky_install_deps() {
  local missing=() pkg
  for pkg in $LUCKY_PACKAGES ${LUCKY_EXTRA_PACKAGES:-} "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! lucky_sudo_works; then
      echo "Missing packages: ${missing[*]}" >&2
      echo "Install them as root, then run this again: su -c 'apt-get install ${missing[*]}'" >&2
      return 1
    fi
    as_root=(sudo)
  fi
  echo "Installing: ${missing[*]}" >&2
  # sudo resets the environment, so the front end goes in through env.
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq >&2
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}" >&2
}

# True when sudo runs commands for us: at once, or after a password typed at a terminal.
lucky_sudo_works() {
  command -v sudo >/dev/null 2>&1 || return 1
  sudo -n true 2>/dev/null && return 0
  [ -t 0 ] && sudo -v
}

lucky_jobs() { nproc 2>/dev/null || echo 2; }
