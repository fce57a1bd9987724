# Sourced by scripts/play: what it says before the game starts.

# The game's long option names, read from its own table so they never fall behind.
lucky_game_options() {
  grep -oE '\{"--[a-z0-9-]+"' "$(dirname "${BASH_SOURCE[0]}")/../app/Options.cpp" 2>/dev/null | tr -d '{"' || true
}

# Fails, saying so, when a window is wanted but there is no display to show
# it on (the game would check too, but only after a build). An option the game
# does not know is left to the game, which answers it with its usage and exit
# status 2 whatever the display. Arguments: the game's options.
lucky_check_display() {
  local arg known
  known=" $(lucky_game_options | tr '\n' ' ') "
  for arg in "$@"; do
    case "$arg" in --headless | --help | -h) return 0 ;; esac
    [[ "$arg" == -?* && "$known" != *" ${arg%%=*} "* ]] && return 0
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
