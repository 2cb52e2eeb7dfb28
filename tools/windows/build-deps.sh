#!/usr/bin/env bash
# build-deps.sh -- the libraries of the Windows build, cross-built with MinGW-w64
# from Debian's source packages, each pinned by version.
#
#   tools/windows/build-deps.sh         prints the folder of the built libraries
#
# Everything lives outside the work tree, in $RAVMEL_WINDOWS_CACHE (default
# ${XDG_CACHE_HOME:-~/.cache}/ravmel-windows): the source packages in src/,
# the libraries in a prefix named after this script's own checksum, so a
# change here builds them again and an unchanged script builds nothing.
# The sources come through apt-get source with a source list of its own
# (apt/), so the system's apt configuration is left as it is.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
CACHE=${RAVMEL_WINDOWS_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/ravmel-windows}
JOBS=${JOBS:-4}
HOST=x86_64-w64-mingw32

# Debian's source packages, pinned: name, version, suite. FluidSynth's
# bookworm source (2.3.1-2) cannot be fetched from the archive (404 for its
# tarballs), so it comes from the next suite; it builds against bookworm's GLib.
PACKAGES=(
  "zlib 1:1.2.13.dfsg-1+deb12u1"
  "libpng1.6 1.6.39-2+deb12u6"
  "libsdl2 2.26.5+dfsg-1"
  "libsdl2-mixer 2.6.2+dfsg-2"
  "libffi 3.4.4-1"
  "pcre2 10.42-1+deb12u2"
  "glib2.0 2.74.6-2+deb12u9"
  "fluidsynth 2.4.4+dfsg-1+deb13u3"
)

sum=$(cat "$0" "$HERE/mingw64.cmake" "$HERE/intl/"* "$HERE/iconv/"* | sha256sum | cut -c1-12)
PREFIX=$CACHE/prefix-$sum
SRC=$CACHE/src
BUILD=$CACHE/build-$sum
LOG=$CACHE/build-$sum.log
mkdir -p "$SRC" "$PREFIX" "$BUILD"

# --- the source packages, through a private apt state
apt_opts() {
  echo -o "Dir::Etc::SourceList=$CACHE/apt/sources.list" -o "Dir::Etc::SourceParts=/dev/null" \
    -o "Dir::State::Lists=$CACHE/apt/lists" -o "Dir::Cache=$CACHE/apt/cache" \
    -o "Debug::NoLocking=1"
}

fetch_sources() {
  local need=0 entry name version
  for entry in "${PACKAGES[@]}"; do
    read -r name version <<< "$entry"
    [ -f "$SRC/$name-${version#*:}/.ravmel-unpacked" ] || need=1
  done
  [ $need -eq 0 ] && return 0
  mkdir -p "$CACHE/apt/lists/partial" "$CACHE/apt/cache/archives/partial"
  local suite
  suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
  cat > "$CACHE/apt/sources.list" <<EOF
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian $suite-updates main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian-security $suite-security main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian trixie main
EOF
  # shellcheck disable=SC2046
  apt-get $(apt_opts) update -qq
  for entry in "${PACKAGES[@]}"; do
    read -r name version <<< "$entry"
    local into=$SRC/$name-${version#*:}
    [ -f "$into/.ravmel-unpacked" ] && continue
    local tmp=$SRC/.fetch-$name
    rm -rf "$tmp" && mkdir -p "$tmp"
    # shellcheck disable=SC2046
    (cd "$tmp" && apt-get $(apt_opts) source -qq "$name=$version" > fetch.log 2>&1) || {
      cat "$tmp/fetch.log" >&2
      echo "build-deps: cannot fetch the source of $name $version" >&2
      exit 1
    }
    local dir
    dir=$(find "$tmp" -mindepth 1 -maxdepth 1 -type d | head -1)
    rm -rf "$into"
    mv "$dir" "$into"
    touch "$into/.ravmel-unpacked"
    rm -rf "$tmp"
  done
}

source_of() {
  local entry name version
  for entry in "${PACKAGES[@]}"; do
    read -r name version <<< "$entry"
    [ "$name" = "$1" ] && { echo "$SRC/$name-${version#*:}"; return; }
  done
  exit 1
}

# --- how each kind of build is driven
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig
export PKG_CONFIG_PATH=

cmake_package() {
  local name=$1; shift
  local dir=$BUILD/$name
  rm -rf "$dir"
  cmake -S "$(source_of "$name")" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$HERE/mingw64.cmake" -DRAVMEL_WINDOWS_PREFIX="$PREFIX" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" "$@"
  cmake --build "$dir" -j "$JOBS"
  cmake --install "$dir"
}

autotools_package() {
  local name=$1; shift
  local dir=$BUILD/$name
  rm -rf "$dir" && mkdir -p "$dir"
  (cd "$dir" && "$(source_of "$name")/configure" --host=$HOST --prefix="$PREFIX" \
    CC=$HOST-gcc-posix CXX=$HOST-g++-posix CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" "$@" &&
    make -j "$JOBS" && make install)
}

meson_cross_file() {
  cat > "$BUILD/cross.txt" <<EOF
[binaries]
c = '$HOST-gcc-posix'
cpp = '$HOST-g++-posix'
ar = '$HOST-ar'
strip = '$HOST-strip'
windres = '$HOST-windres'
pkgconfig = 'pkg-config'

[properties]
pkg_config_libdir = '$PREFIX/lib/pkgconfig'

[built-in options]
# GLib's own warnings-as-errors trip over MinGW's printf declarations.
c_args = ['-I$PREFIX/include', '-Wno-error=format-nonliteral', '-Wno-error=format']
c_link_args = ['-L$PREFIX/lib']
cpp_args = ['-I$PREFIX/include']
cpp_link_args = ['-L$PREFIX/lib']

[host_machine]
system = 'windows'
cpu_family = 'x86_64'
cpu = 'x86_64'
endian = 'little'
EOF
}

# --- the libraries, in the order they need each other
# zlib's own build wants win32/zlib1.rc, which Debian's source leaves out:
# a static library is all libpng and GLib need.
build_zlib() {
  local src dir=$BUILD/zlib
  src=$(source_of zlib)
  rm -rf "$dir" && mkdir -p "$dir" "$PREFIX/lib/pkgconfig" "$PREFIX/include"
  cp "$src/zconf.h.in" "$dir/zconf.h"
  local file
  for file in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast \
              inflate inftrees trees uncompr zutil; do
    $HOST-gcc-posix -O2 -I"$dir" -c "$src/$file.c" -o "$dir/$file.o"
  done
  $HOST-ar rcs "$PREFIX/lib/libz.a" "$dir"/*.o
  cp "$src/zlib.h" "$dir/zconf.h" "$PREFIX/include/"
  printf 'prefix=%s\nlibdir=${prefix}/lib\nincludedir=${prefix}/include\n\nName: zlib\nDescription: zlib compression library\nVersion: 1.2.13\nLibs: -L${libdir} -lz\nCflags: -I${includedir}\n' \
    "$PREFIX" > "$PREFIX/lib/pkgconfig/zlib.pc"
}
build_libpng() {
  cmake_package libpng1.6 -DPNG_TESTS=OFF -DPNG_STATIC=OFF -DPNG_EXECUTABLES=OFF -DPNG_TOOLS=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include"
}
build_sdl2() { cmake_package libsdl2 -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_STATIC=OFF; }
# Only WAVE: effects are raw PCM and the music is FluidSynth's own.
build_sdl2_mixer() {
  cmake_package libsdl2-mixer -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
    -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS= \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_VENDORED=OFF
}
build_libffi() { autotools_package libffi --disable-docs --disable-static --enable-shared; }
build_pcre2() {
  autotools_package pcre2 --disable-static --enable-shared --disable-pcre2grep-libz \
    --disable-pcre2grep-libbz2 --disable-pcre2test-libreadline
}
build_intl() {
  mkdir -p "$PREFIX/include" "$PREFIX/lib" "$BUILD/intl"
  cp "$HERE/intl/libintl.h" "$PREFIX/include/"
  $HOST-gcc-posix -O2 -c "$HERE/intl/intl.c" -o "$BUILD/intl/intl.o"
  $HOST-ar rcs "$PREFIX/lib/libintl.a" "$BUILD/intl/intl.o"
}
# iconv for the engine's cp949 texts: GLib's win_iconv (public domain), which
# converts through the Windows code pages.
build_iconv() {
  mkdir -p "$PREFIX/include" "$PREFIX/lib" "$BUILD/iconv"
  cp "$HERE/iconv/iconv.h" "$PREFIX/include/"
  $HOST-gcc-posix -O2 -c "$(source_of glib2.0)/glib/win_iconv.c" -o "$BUILD/iconv/win_iconv.o"
  $HOST-ar rcs "$PREFIX/lib/libiconv.a" "$BUILD/iconv/win_iconv.o"
}
build_glib() {
  meson_cross_file
  local dir=$BUILD/glib
  rm -rf "$dir"
  meson setup "$dir" "$(source_of glib2.0)" --cross-file "$BUILD/cross.txt" --prefix "$PREFIX" \
    --libdir lib --buildtype release --wrap-mode nodownload -Dtests=false -Dinstalled_tests=false \
    -Dnls=disabled -Dman=false -Dgtk_doc=false -Dlibmount=disabled -Dselinux=disabled \
    -Dxattr=false -Dlibelf=disabled -Dsysprof=disabled
  ninja -C "$dir" -j "$JOBS"
  ninja -C "$dir" install
}
build_fluidsynth() {
  cmake_package fluidsynth -DBUILD_SHARED_LIBS=ON -Denable-libsndfile=OFF -Denable-dbus=OFF \
    -Denable-jack=OFF -Denable-pulseaudio=OFF -Denable-pipewire=OFF -Denable-readline=OFF \
    -Denable-sdl2=OFF -Denable-sdl3=OFF -Denable-openmp=OFF -Denable-network=OFF \
    -Denable-ipv6=OFF -Denable-ladspa=OFF -Denable-libinstpatch=OFF -Denable-midishare=OFF \
    -Denable-oss=OFF -Denable-alsa=OFF -Denable-systemd=OFF -Denable-portaudio=OFF
}

STEPS=(zlib libpng sdl2 sdl2_mixer libffi pcre2 intl glib iconv fluidsynth)

main() {
  if [ -f "$PREFIX/.complete" ]; then echo "$PREFIX"; return 0; fi
  fetch_sources >&2
  local step start
  for step in "${STEPS[@]}"; do
    [ -f "$PREFIX/.built-$step" ] && continue
    start=$(date +%s)
    echo "build-deps: building $step (log: $LOG)" >&2
    # In its own process, so that the first failing command ends the step.
    ( "build_$step" ) >> "$LOG" 2>&1 &
    if ! wait $!; then
      tail -30 "$LOG" >&2
      echo "build-deps: $step failed, see $LOG" >&2
      exit 1
    fi
    touch "$PREFIX/.built-$step"
    echo "build-deps: $step built in $(( $(date +%s) - start )) s" >&2
  done
  touch "$PREFIX/.complete"
  echo "$PREFIX"
}

main
