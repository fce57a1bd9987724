# Sourced by scripts/play: what it says before the game starts.

# Fails, saying so, when a window is wanted but there is no display to show
# it on (the game would check too, but only after a build). Arguments: the
# game's options.
lucky_check_display() {
  local arg
  for arg in "$@"; do
    case "$arg" in --headless | --help | -h) return 0 ;; esac
  done
  [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${SDL_VIDEODRIVER:-}" ] && return 0
  # A console with a graphics device can show a window without either.
  compgen -G "${LUCKY_GRAPHICS_DEVICES:-/dev/dri/card*}" >/dev/null && return 0
  echo "luckystick: cannot open a window: no display was found (DISPLAY and WAYLAND_DISPLAY are not set)." >&2
  echo "Play needs a display; use --headless to run without one." >&2
  return 1
}

# A first build takes a while; later ones are quick and say nothing.
# Argument: the build directory.
lucky_first_build_note() {
  [ -x "$1/luckystick" ] || echo "luckystick: building… first time about 30 s" >&2
}
