#!/usr/bin/env bash
# Builds the libraries of the browser build from Debian's source packages: SDL2, freetype,
# SDL2_ttf, SDL2_image (PNG through its own stb_image and miniz, no zlib or libpng) and
# SDL2_mixer (raw samples only, no codec), each as a static library made with Emscripten,
# compiled for threads (the search runs on a worker). Everything lands in DIR (default
# build-web/deps): sources in DIR/src, libraries and headers in DIR/prefix. A library whose stamp
# DIR/stamps/NAME exists is not built again, so a second run does nothing.
#
# Needs the deb-src entry of the archive the machine uses (added here when missing, as root)
# and Debian's emscripten (scripts/install-deps.sh installs both).
set -euo pipefail

deps=$(realpath -m "${1:-build-web/deps}")
src=$deps/src
prefix=$deps/prefix
stamps=$deps/stamps
jobs=${JOBS:-$(nproc)}
# Debian's emscripten finds its acorn module through Node's system folder.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
# -O2 keeps the clean build short; the game's own code is what the search spends its time in.
flags="-O2 -pthread"

# Source package, folder prefix it unpacks to, and the stamp of each library in build order.
LIBRARIES=(
  "libsdl2 libsdl2- sdl2"
  "freetype freetype- freetype"
  "libsdl2-ttf libsdl2-ttf- sdl2_ttf"
  "libsdl2-image libsdl2-image- sdl2_image"
  "libsdl2-mixer libsdl2-mixer- sdl2_mixer"
  "- - log_headers"
)

all_built() {
  local entry
  for entry in "${LIBRARIES[@]}"; do
    read -r _ _ stamp <<<"$entry"
    [[ -e $stamps/$stamp ]] || return 1
  done
}
if all_built; then
  exit 0
fi

for tool in emcmake emmake dpkg-source; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "build-web-deps: $tool is missing (run scripts/install-deps.sh)" >&2
    exit 1
  fi
done

# The source packages come from the same archive and suites as the installed ones.
ensure_deb_src() {
  if apt-get source --print-uris libsdl2 >/dev/null 2>&1; then
    return 0
  fi
  local list=/etc/apt/sources.list.d/stackmate-deb-src.sources
  if [[ $(id -u) -ne 0 ]]; then
    echo "build-web-deps: no deb-src entry; as root, run scripts/install-deps.sh once" >&2
    exit 1
  fi
  local origin=/etc/apt/sources.list.d/debian.sources
  if [[ -f $origin ]]; then
    # The deb entries of the archive, as deb-src entries.
    sed -e 's/^Types:.*deb.*/Types: deb-src/' "$origin" >"$list"
  else
    grep -h '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' >"${list%.sources}.list"
  fi
  apt-get update >/dev/null
}

# Unpacks a source package into $src once; prints the folder.
fetch() {
  local package=$1 folder=$2 found
  found=$(find "$src" -maxdepth 1 -type d -name "${folder}[0-9]*" | head -n 1)
  if [[ -z $found ]]; then
    ensure_deb_src
    (cd "$src" && apt-get source -qq "$package" >/dev/null 2>&1) || {
      echo "build-web-deps: cannot fetch the source package $package" >&2
      exit 1
    }
    found=$(find "$src" -maxdepth 1 -type d -name "${folder}[0-9]*" | head -n 1)
  fi
  echo "$found"
}

# Configures, builds and installs one CMake project into $prefix.
cmake_build() {
  local name=$1 source=$2
  shift 2
  local build=$deps/build/$name
  rm -rf "$build"
  emcmake cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DBUILD_SHARED_LIBS=OFF "$@" >"$deps/logs/$name.log" 2>&1
  cmake --build "$build" -j "$jobs" >>"$deps/logs/$name.log" 2>&1
  cmake --install "$build" >>"$deps/logs/$name.log" 2>&1
}

build_one() {
  local name=$1 source=$2
  case $name in
    sdl2)
      cmake_build "$name" "$source" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_PTHREADS=ON -DSDL_THREADS=ON ;;
    freetype)
      cmake_build "$name" "$source" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON ;;
    sdl2_ttf)
      cmake_build "$name" "$source" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF \
        -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_INSTALL=ON ;;
    sdl2_image)
      cmake_build "$name" "$source" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_TESTS=OFF -DSDL2IMAGE_INSTALL=ON ;;
    # The diagnostic log's spdlog with fmt, both used header-only: the headers of the
    # packages the native build uses (libspdlog-dev, libfmt-dev).
    log_headers)
      mkdir -p "$prefix/include"
      cp -r /usr/include/spdlog /usr/include/fmt "$prefix/include/" ;;
    sdl2_mixer)
      cmake_build "$name" "$source" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
        -DSDL2MIXER_MP3=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF \
        -DSDL2MIXER_WAVE=ON -DSDL2MIXER_INSTALL=ON ;;
  esac
}

mkdir -p "$src" "$prefix" "$stamps" "$deps/logs"
for entry in "${LIBRARIES[@]}"; do
  read -r package folder stamp <<<"$entry"
  [[ -e $stamps/$stamp ]] && continue
  source=
  [[ $package == - ]] || source=$(fetch "$package" "$folder")
  echo "build-web-deps: building $stamp${source:+ from $(basename "$source")}"
  start=$SECONDS
  if ! build_one "$stamp" "$source"; then
    echo "build-web-deps: $stamp failed; the last lines of $deps/logs/$stamp.log:" >&2
    tail -n 30 "$deps/logs/$stamp.log" >&2
    exit 1
  fi
  echo "built in $((SECONDS - start)) s" >"$stamps/$stamp"
done
