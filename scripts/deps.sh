# Sourced by scripts/play and scripts/test: installs the Debian packages the
# build needs, only when one is missing, so a warm machine stays quiet.
LUCKY_PACKAGES="cmake g++ libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev libbox2d-dev libsqlite3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev nlohmann-json3-dev pkg-config libgtest-dev libbenchmark-dev fonts-dejavu-core"

lucky_install_deps() {
  local missing=()
  for pkg in $LUCKY_PACKAGES ${LUCKY_EXTRA_PACKAGES:-}; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "ok installed" || missing+=("$pkg")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  echo "Installing: ${missing[*]}" >&2
  $sudo apt-get update -qq >&2
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >&2
}

lucky_jobs() { nproc 2>/dev/null || echo 2; }
