# Sourced by scripts/web: builds the libraries the game links, for
# WebAssembly, from Debian's own source packages (`apt-get source`), once per
# machine, into a cache folder outside the checkout. A stamp holding the
# emscripten version and a digest of this file marks a finished cache; any
# change to either rebuilds it from scratch.
#
# The deb-src lines live in a private apt configuration under the cache
# (same mirrors as the system's, own package lists), so the system's apt
# setup and its lists are never touched, and no root is needed for this part.

LUCKY_WEB_SOURCES="libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer freetype box2d sqlite3 nlohmann-json3"

# Usage: lucky_web_libs CACHE_DIR. Leaves the libraries in CACHE_DIR/prefix.
lucky_web_libs() {
  local cache="$1"
  mkdir -p "$cache"
  # One builder at a time; a second run waits and then finds the cache ready.
  exec {lucky_web_lock}>"$cache/.lock"
  flock "$lucky_web_lock"
  if lucky_web_cache_ready "$cache"; then
    flock -u "$lucky_web_lock"
    return 0
  fi
  echo "Building the WebAssembly libraries into $cache (once per machine)" >&2
  rm -rf "$cache/prefix" "$cache/build" "$cache/src"
  mkdir -p "$cache/prefix" "$cache/build" "$cache/src"
  lucky_web_fetch_sources "$cache"
  local prefix="$cache/prefix"
  lucky_web_freetype "$cache" "$prefix"
  lucky_web_sdl2 "$cache" "$prefix"
  lucky_web_sdl2_image "$cache" "$prefix"
  lucky_web_sdl2_ttf "$cache" "$prefix"
  lucky_web_sdl2_mixer "$cache" "$prefix"
  lucky_web_box2d "$cache" "$prefix"
  lucky_web_sqlite "$cache" "$prefix"
  lucky_web_json "$cache" "$prefix"
  rm -rf "$cache/build"  # the sources stay for reference; objects are not needed again
  lucky_web_recipe_stamp >"$prefix/.stamp"
  flock -u "$lucky_web_lock"
}

# True when CACHE_DIR holds libraries built by this recipe with this emscripten.
lucky_web_cache_ready() {
  [ "$(cat "$1/prefix/.stamp" 2>/dev/null)" = "$(lucky_web_recipe_stamp)" ]
}

lucky_web_recipe_stamp() {
  local here
  here="$(dirname "${BASH_SOURCE[0]}")"
  echo "$(emcc --version 2>/dev/null | head -n1) $(sha256sum "$here/web-libs.sh" | cut -c1-16)"
}

# apt with deb-src twins of the system's own sources, all state under CACHE/apt.
lucky_web_apt() {
  local apt="$1/apt"
  shift
  apt-get -q -o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/sources.list.d" \
    -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" \
    -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)" "$@"
}

lucky_web_write_sources() {
  local apt="$1/apt" file
  rm -rf "$apt"
  mkdir -p "$apt/sources.list.d" "$apt/lists/partial" "$apt/cache/archives/partial"
  : >"$apt/sources.list"
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >"$apt/sources.list"
  fi
  # A system with only one of the two kinds of file leaves the other's
  # pattern unmatched; that must not end the function (set -e) with status 1.
  for file in /etc/apt/sources.list.d/*.list; do
    if [ -f "$file" ]; then
      sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file" >"$apt/sources.list.d/$(basename "$file")"
    fi
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    if [ -f "$file" ]; then
      sed 's/^Types:[[:space:]]*deb[[:space:]]*$/Types: deb-src/' "$file" >"$apt/sources.list.d/$(basename "$file")"
    fi
  done
}

lucky_web_fetch_sources() {
  local cache="$1"
  lucky_web_write_sources "$cache"
  lucky_web_apt "$cache" update >&2
  (cd "$cache/src" && lucky_web_apt "$cache" source $LUCKY_WEB_SOURCES >"$cache/src/apt-source.log" 2>&1) || {
    cat "$cache/src/apt-source.log" >&2
    echo "apt-get source failed: are deb-src entries available for the system's mirror?" >&2
    return 1
  }
}

# The unpacked source tree of a Debian source package.
lucky_web_source_dir() {
  local dir
  dir="$(find "$1/src" -mindepth 1 -maxdepth 1 -type d -name "$2-[0-9]*" | head -n1)"
  [ -n "$dir" ] || { echo "no unpacked source for $2" >&2; return 1; }
  echo "$dir"
}

# Configures, builds and installs one CMake project for WebAssembly.
lucky_web_cmake() {
  local cache="$1" prefix="$2" name="$3"
  shift 3
  local src build="$cache/build/$name"
  src="$(lucky_web_source_dir "$cache" "$name")"
  echo "  $name" >&2
  emcmake cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" \
    >"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; return 1; }
  cmake --build "$build" -j "$(lucky_jobs)" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; return 1; }
  cmake --install "$build" >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; return 1; }
}

lucky_web_freetype() {
  lucky_web_cmake "$1" "$2" freetype -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

lucky_web_sdl2() {
  lucky_web_cmake "$1" "$2" libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

# Pictures through the bundled stb decoder: PNG and JPEG, nothing else.
lucky_web_sdl2_image() {
  local format off=()
  for format in AVIF BMP GIF JXL LBM PCX PNM QOI SVG TGA TIF WEBP XCF XPM XV; do off+=("-DSDL2IMAGE_$format=OFF"); done
  lucky_web_cmake "$1" "$2" libsdl2-image -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_VENDORED=OFF \
    -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON \
    -DSDL2IMAGE_JPG_SAVE=OFF "${off[@]}"
  # Its package config would still look for libjpeg and libpng, which stb replaces.
  sed -i 's/^set(SDL2IMAGE_\(JPG\|PNG\)\( *\)ON)/set(SDL2IMAGE_\1\2OFF)/' "$2/lib/cmake/SDL2_image/SDL2_imageConfig.cmake"
}

lucky_web_sdl2_ttf() {
  lucky_web_cmake "$1" "$2" libsdl2-ttf -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

# The game hands the mixer raw samples; no decoder is needed.
lucky_web_sdl2_mixer() {
  lucky_web_cmake "$1" "$2" libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF \
    -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON
}

lucky_web_box2d() {
  lucky_web_cmake "$1" "$2" box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
}

# The amalgamation is generated natively (it needs tclsh), then compiled to
# WebAssembly: single-threaded, no extension loading.
lucky_web_sqlite() {
  local cache="$1" prefix="$2" src build="$1/build/sqlite3"
  src="$(lucky_web_source_dir "$cache" sqlite3)"
  echo "  sqlite3" >&2
  mkdir -p "$build" "$prefix/include" "$prefix/lib"
  (cd "$build" && "$src/configure" >"$build.log" 2>&1 && make sqlite3.c >>"$build.log" 2>&1) ||
    { tail -n 40 "$build.log" >&2; return 1; }
  # Exclusive locking: the page is the file's only user, and WAL then keeps
  # its index in memory instead of a shared-memory file.
  emcc -O2 -c "$build/sqlite3.c" -o "$build/sqlite3.o" -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION \
    -DSQLITE_DQS=0 -DSQLITE_DEFAULT_LOCKING_MODE=1 >>"$build.log" 2>&1 || { tail -n 40 "$build.log" >&2; return 1; }
  emar rcs "$prefix/lib/libsqlite3.a" "$build/sqlite3.o"
  cp "$build/sqlite3.h" "$build/sqlite3ext.h" "$prefix/include/"
}

# Header only: installing puts it beside the libraries' headers.
lucky_web_json() {
  lucky_web_cmake "$1" "$2" nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
}
