#!/usr/bin/env bash
# Builds the Debian package from this build tree's binaries, checks what it
# holds and what it says, unpacks it into a scratch root and plays level 1 with
# the unpacked game. Usage: checkPackage.sh BUILD_DIR SANITIZED(0|1) MAN_PAGE(0|1)
# Exit 77 (skipped) when this machine or build cannot make the package.
set -euo pipefail
build=$1 sanitized=$2 man_page=$3

skip() {
  echo "Skipped: $*"
  exit 77
}
fail() {
  echo "FAILED: $*" >&2
  exit 1
}

[ "$sanitized" = 1 ] && skip "a sanitizer build is never packaged; the plain build checks the package"
missing=()
for tool in dpkg-deb dpkg-shlibdeps file lintian appstreamcli; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ ${#missing[@]} -eq 0 ] || skip "needs ${missing[*]} (scripts/test installs them)"
[ "$man_page" = 1 ] || skip "help2man was not found when this build was configured"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# cpack installs what this tree has built; it builds nothing of its own.
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log" >&2; fail "cpack could not build the package"; }
debs=("$tmp"/out/luckystick_*_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one luckystick_VERSION_amd64.deb, found: ${debs[*]}"
deb=${debs[0]}
echo "Built $(basename "$deb")"

contents=$(dpkg-deb -c "$deb" | awk '{print $NF}')
expected=(./usr/games/luckystick ./usr/share/applications/luckystick.desktop
  ./usr/share/metainfo/org.example.luckystick.metainfo.xml ./usr/share/man/man6/luckystick.6.gz
  ./usr/share/doc/luckystick/copyright ./usr/share/doc/luckystick/changelog.gz)
for size in 16 32 48 64 128 256; do expected+=("./usr/share/icons/hicolor/${size}x${size}/apps/luckystick.png"); done
for path in "${expected[@]}"; do
  grep -qxF "$path" <<<"$contents" || fail "the package lacks $path"
done
outside=$(grep -v -e '^\./$' -e '^\./usr/' <<<"$contents" || true)
[ -z "$outside" ] || fail "the package puts files outside /usr: $outside"
! grep -q '\.ttf$' <<<"$contents" || fail "the package carries a font of its own instead of fonts-dejavu-core"

info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = luckystick ] || fail "Package is '$(field Package)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
depends=$(field Depends)
for dep in fonts-dejavu-core libc6 libsdl2-2.0-0 libsdl2-ttf-2.0-0 libbox2d2 libsqlite3-0; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || fail "Depends lacks $dep: $depends"
done
# Saves stay in the user's data directory: no script runs on install or removal.
for script in preinst postinst prerm postrm; do
  ! grep -qw "$script" <<<"$info" || fail "the package has a $script script"
done

lintian --fail-on error "$deb" >"$tmp/lintian.log" 2>&1 || { cat "$tmp/lintian.log"; fail "lintian found errors"; }
cat "$tmp/lintian.log"

dpkg-deb -x "$deb" "$tmp/root"
appstreamcli validate --no-net "$tmp/root/usr/share/metainfo/org.example.luckystick.metainfo.xml" >"$tmp/appstream.log" 2>&1 ||
  { cat "$tmp/appstream.log"; fail "the AppStream metadata does not validate"; }
grep -qx 'Exec=/usr/games/luckystick' "$tmp/root/usr/share/applications/luckystick.desktop" ||
  fail "the desktop entry does not start /usr/games/luckystick"

# The unpacked game on its own: no build tree, its store in a scratch data directory.
mkdir -p "$tmp/home"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  "$tmp/root/usr/games/luckystick" --headless --level 1 --seed 1 --dump "$tmp/dump.jsonl" </dev/null ||
  fail "the installed game did not finish level 1 headless"
grep -q '"scene":"Staza1"' "$tmp/dump.jsonl" && grep -q '"globalLevel":1' "$tmp/dump.jsonl" ||
  fail "the installed game did not play level 1"
[ -f "$tmp/data/luckystick/store.sqlite" ] || fail "the installed game kept no store in the user's data directory"
echo "The package installs, passes lintian and plays level 1"
