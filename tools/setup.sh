#!/usr/bin/env bash
# Prepares a Debian machine for building ZELK for 64-bit Windows and running it under Wine:
# installs the Debian packages the build and the tests need, then cross-builds libjpeg-turbo,
# zlib, libspng and FreeType, and the audio codecs libogg, libvorbis, FLAC, opus, opusfile and
# mpg123, from Debian's source packages into deps/ (ignored by git). Safe to run again: it only
# does what is still missing. With the argument "docs" it also installs doxygen, for ./zk docs;
# with "fuzz" the native clang, libFuzzer, the image and audio libraries' Linux packages and the
# locale sources localedef needs, for ./zk fuzz; with "sanitize" those and googletest's Linux
# libraries, for ./zk sanitize.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps="$root/deps"
prefix="$deps/mingw"

packages=(
  cmake make procps pkgconf
  g++-mingw-w64-x86-64-posix
  wine64
  xvfb xauth x11-utils xdotool imagemagick python3
  libgl1-mesa-dri
  pulseaudio pulseaudio-utils alsa-utils libasound2-plugins
  lame
  libstb-dev
  fonts-dejavu-core
  googletest
  nasm
  dpkg-dev
)
if [ "${1:-}" = docs ]; then
  packages+=(doxygen)
fi
if [ "${1:-}" = fuzz ] || [ "${1:-}" = sanitize ]; then
  packages+=(clang libclang-rt-14-dev libjpeg62-turbo-dev libspng-dev zlib1g-dev locales
    libogg-dev libvorbis-dev libflac-dev libopus-dev libopusfile-dev libmpg123-dev)
fi
if [ "${1:-}" = fuzz ]; then
  # The encoders that make the audio fuzzer's seeds (with LAME, which makes the MP3 test files).
  packages+=(flac vorbis-tools opus-tools)
fi
if [ "${1:-}" = sanitize ]; then
  packages+=(libgtest-dev)
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing_packages() {
  local package
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q '^install ok installed$' ||
      echo "$package"
  done
}

has_deb_src() {
  grep -rqsE '^[[:space:]]*(deb-src[[:space:]]|Types:.*deb-src)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null
}

# Adds deb-src entries mirroring the existing Debian deb entries (same mirror, suites, components).
add_deb_src() {
  local list=/etc/apt/sources.list.d/zelk-deb-src.sources tmp
  tmp=$(mktemp)
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # Keep the stanzas whose URIs are Debian's, turning their type into deb-src.
    awk 'BEGIN { RS = ""; ORS = "\n\n" }
         /URIs:[^\n]*debian/ && /Types:[^\n]*deb/ {
           sub(/Types:[^\n]*/, "Types: deb-src"); print }' "$file" >>"$tmp"
  done
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -f "$file" ] || continue
    sed -nE 's/^[[:space:]]*deb[[:space:]]+((\[[^]]*\][[:space:]]+)?[^[:space:]]*debian[^[:space:]]*[[:space:]].*)$/deb-src \1/p' \
      "$file" >>"$tmp"
  done
  if [ ! -s "$tmp" ]; then
    rm -f "$tmp"
    echo "setup: no Debian deb entry found in apt's sources to derive a deb-src entry from" >&2
    exit 1
  fi
  # One-line entries go to a .list file, deb822 stanzas to a .sources file.
  if grep -q '^deb-src ' "$tmp"; then
    grep '^deb-src ' "$tmp" | as_root tee /etc/apt/sources.list.d/zelk-deb-src.list >/dev/null
  fi
  if grep -q '^Types:' "$tmp"; then
    grep -v '^deb-src ' "$tmp" | as_root tee "$list" >/dev/null
  fi
  rm -f "$tmp"
}

install_packages() {
  local missing
  missing=$(missing_packages)
  [ -z "$missing" ] && return 0
  local log="$deps/setup-packages.log"
  mkdir -p "$deps"
  echo "setup: installing $(echo $missing | wc -w) Debian packages (log: $log)"
  # shellcheck disable=SC2086
  if ! { as_root apt-get -o DPkg::Lock::Timeout=600 update -qq &&
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
      --no-install-recommends $missing; } >"$log" 2>&1; then
    tail -n 30 "$log" >&2
    echo "setup: installing the packages failed; the whole output is in $log" >&2
    exit 1
  fi
}

# The upstream tarball of a Debian source package in deps/src, fetched with apt-get source
# when it is not there yet. The newest version may be a security update whose Debian files the
# mirror no longer serves; the tarball of an older version of the suite is taken then.
fetch_source() {
  local package=$1 pattern=$2 tarball
  mkdir -p "$deps/src"
  tarball=$(ls "$deps"/src/$pattern 2>/dev/null | head -n 1 || true)
  if [ -z "$tarball" ]; then
    has_deb_src || add_deb_src
    as_root apt-get -o DPkg::Lock::Timeout=600 update -qq >&2
    local version
    for version in "" $(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p'); do
      (cd "$deps/src" && apt-get source --download-only "$package${version:+=$version}" \
        >/dev/null 2>&1) || true
      tarball=$(ls "$deps"/src/$pattern 2>/dev/null | head -n 1 || true)
      [ -n "$tarball" ] && break
    done
    [ -n "$tarball" ] || { echo "setup: apt-get source $package failed" >&2; exit 1; }
  fi
  echo "$tarball"
}

# Unpacks a tarball into deps/src/<name>, replacing an earlier copy.
unpack() {
  local tarball=$1 name=$2
  rm -rf "$deps/src/$name" "$deps/build/$name"
  mkdir -p "$deps/src/$name"
  tar -xf "$tarball" -C "$deps/src/$name" --strip-components=1
}

# Runs a dependency's build step, its output kept in deps/build-<name>.log and shown on failure.
logged() {
  local name=$1
  shift
  "$@" >>"$deps/build-$name.log" 2>&1 || {
    tail -n 40 "$deps/build-$name.log" >&2
    echo "setup: building $name failed; the whole output is in $deps/build-$name.log" >&2
    exit 1
  }
}

# Configures a dependency with CMake for Windows, static, into deps/mingw.
configure_dependency() {
  local name=$1
  shift
  : >"$deps/build-$name.log"
  logged "$name" cmake -S "$deps/src/$name" -B "$deps/build/$name" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" "$@"
}

build_libjpeg_turbo() {
  [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ] && return 0
  local tarball
  tarball=$(fetch_source libjpeg-turbo 'libjpeg-turbo_*.orig.tar.gz')
  echo "setup: building libjpeg-turbo for Windows from $(basename "$tarball")"
  unpack "$tarball" libjpeg-turbo
  configure_dependency libjpeg-turbo -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
  logged libjpeg-turbo cmake --build "$deps/build/libjpeg-turbo" --target install -j"${ZK_JOBS:-$(nproc)}"
}

# zlib, for libspng. Only its static library is built (the Debian tarball lacks the resource
# file of the DLL) and installed by hand, as libz.a with its two headers.
build_zlib() {
  [ -f "$prefix/lib/libz.a" ] && [ -f "$prefix/include/zlib.h" ] && return 0
  local tarball
  tarball=$(fetch_source zlib 'zlib_*.orig.tar.*')
  echo "setup: building zlib for Windows from $(basename "$tarball")"
  unpack "$tarball" zlib
  configure_dependency zlib
  logged zlib cmake --build "$deps/build/zlib" --target zlibstatic -j"${ZK_JOBS:-$(nproc)}"
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$deps/build/zlib/libzlibstatic.a" "$prefix/lib/libz.a"
  cp "$deps/src/zlib/zlib.h" "$deps/build/zlib/zconf.h" "$prefix/include/"
}

# libspng, the PNG decoder, on that zlib. Its CMake file gives the include folder to the shared
# target even when only the static one is built: that line is pointed at the static target.
build_libspng() {
  [ -f "$prefix/lib/libspng_static.a" ] && [ -f "$prefix/include/spng.h" ] && return 0
  local tarball
  tarball=$(fetch_source libspng 'libspng_*.orig.tar.gz')
  echo "setup: building libspng for Windows from $(basename "$tarball")"
  unpack "$tarball" libspng
  sed -i '/add_library(spng_static/{n;s/target_include_directories(spng /target_include_directories(spng_static /}' \
    "$deps/src/libspng/CMakeLists.txt"
  configure_dependency libspng -DSPNG_SHARED=OFF -DSPNG_STATIC=ON -DBUILD_EXAMPLES=OFF \
    -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  logged libspng cmake --build "$deps/build/libspng" --target install -j"${ZK_JOBS:-$(nproc)}"
}

# FreeType, the font rasteriser, static, with the zlib built above for compressed fonts and
# without its other optional libraries (bzip2, libpng, HarfBuzz, Brotli).
build_freetype() {
  [ -f "$prefix/lib/libfreetype.a" ] && [ -f "$prefix/include/freetype2/ft2build.h" ] && return 0
  local tarball
  tarball=$(fetch_source freetype 'freetype_*.orig.tar.*')
  echo "setup: building FreeType for Windows from $(basename "$tarball")"
  unpack "$tarball" freetype
  configure_dependency freetype -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_BZIP2=TRUE \
    -DFT_DISABLE_PNG=TRUE -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE \
    -DFT_REQUIRE_ZLIB=TRUE -DZLIB_LIBRARY="$prefix/lib/libz.a" -DZLIB_INCLUDE_DIR="$prefix/include"
  logged freetype cmake --build "$deps/build/freetype" --target install -j"${ZK_JOBS:-$(nproc)}"
}

# Runs a dependency's configure script (autotools) for Windows, static, into deps/mingw, built
# in deps/build/<name>; the other dependencies are found through their pkg-config files in
# deps/mingw only, never the machine's own.
configure_autotools() {
  local name=$1
  shift
  : >"$deps/build-$name.log"
  mkdir -p "$deps/build/$name"
  (cd "$deps/build/$name" &&
    logged "$name" env PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= \
      "$deps/src/$name/configure" --host=x86_64-w64-mingw32 CC=x86_64-w64-mingw32-gcc-posix \
      --prefix="$prefix" --disable-shared --enable-static "$@")
}

# Runs make in a dependency's build folder.
make_dependency() {
  local name=$1
  shift
  logged "$name" make -C "$deps/build/$name" -j"${ZK_JOBS:-$(nproc)}" "$@"
}

# build_autotools <package> <library file> <header> [configure options...]
# Builds a Debian source package with its configure script and installs it into deps/mingw,
# unless its library and header are there already.
build_autotools() {
  local package=$1 library=$2 header=$3
  shift 3
  [ -f "$prefix/lib/$library" ] && [ -f "$prefix/include/$header" ] && return 0
  local tarball
  tarball=$(fetch_source "$package" "${package}_*.orig.tar.*")
  echo "setup: building $package for Windows from $(basename "$tarball")"
  unpack "$tarball" "$package"
  configure_autotools "$package" "$@"
  make_dependency "$package" install
}

# libFLAC (C only, with Ogg FLAC) through its CMake build: its autotools files need automake.
build_flac() {
  [ -f "$prefix/lib/libFLAC.a" ] && [ -f "$prefix/include/FLAC/stream_decoder.h" ] && return 0
  local tarball
  tarball=$(fetch_source flac 'flac_*.orig.tar.*')
  echo "setup: building FLAC for Windows from $(basename "$tarball")"
  unpack "$tarball" flac
  configure_dependency flac -DBUILD_SHARED_LIBS=OFF -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF \
    -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF \
    -DWITH_OGG=ON -DOGG_INCLUDE_DIR="$prefix/include" -DOGG_LIBRARY="$prefix/lib/libogg.a"
  logged flac cmake --build "$deps/build/flac" --target install -j"${ZK_JOBS:-$(nproc)}"
}

# libmpg123, the MP3 decoder, alone: its build makes the player and the output libraries too,
# so only the library's target is made, and it is installed by hand with its headers and
# pkg-config file. The library links it only with ZK_AUDIO_MP3 (it is LGPL).
build_mpg123() {
  [ -f "$prefix/lib/libmpg123.a" ] && [ -f "$prefix/include/mpg123.h" ] && return 0
  local tarball
  tarball=$(fetch_source mpg123 'mpg123_*.orig.tar.*')
  echo "setup: building mpg123 for Windows from $(basename "$tarball")"
  unpack "$tarball" mpg123
  configure_autotools mpg123 --with-audio=dummy --with-default-audio=dummy --disable-modules \
    --enable-network=no
  make_dependency mpg123 src/libmpg123/libmpg123.la libmpg123.pc
  local build="$deps/build/mpg123"
  mkdir -p "$prefix/lib/pkgconfig" "$prefix/include"
  cp "$build/src/libmpg123/.libs/libmpg123.a" "$prefix/lib/"
  cp "$build/src/libmpg123/mpg123.h" "$deps/src/mpg123/src/libmpg123/fmt123.h" "$prefix/include/"
  cp "$build/libmpg123.pc" "$prefix/lib/pkgconfig/"
}

# The audio codecs: libogg, the Ogg container under Vorbis, Opus and Ogg FLAC; libvorbis, the
# decoder (vorbis), its file reader (vorbisfile) and the encoder (vorbisenc); opus, and
# opusfile, the Ogg Opus file reader, without its HTTP streaming (which would need OpenSSL).
build_audio_codecs() {
  build_autotools libogg libogg.a ogg/ogg.h
  build_autotools libvorbis libvorbisenc.a vorbis/vorbisfile.h --disable-docs --disable-examples \
    --disable-oggtest
  build_flac
  build_autotools opus libopus.a opus/opus.h --disable-doc --disable-extra-programs
  build_autotools opusfile libopusfile.a opus/opusfile.h --disable-http --disable-examples \
    --disable-doc
  build_mpg123
}

# The public test pictures the image corpus test decodes, unpacked from Debian's source packages
# into deps/corpus: the whole PngSuite, corrupt x*.png files included (libspng's tests/images),
# into pngsuite/; libpng1.6's contrib/pngsuite (its transparent ft*.png and interlaced copies)
# into libpng/; libjpeg-turbo's testimages/ into jpeg/. Their times are those of unpacking, so
# that the build remakes what it expects of them.
fetch_image_corpus() {
  local corpus="$deps/corpus" folder
  for folder in pngsuite libpng jpeg; do
    [ -n "$(ls "$corpus/$folder" 2>/dev/null)" ] || break
  done
  [ -n "$(ls "$corpus/$folder" 2>/dev/null)" ] && return 0
  local spng png jpeg
  spng=$(fetch_source libspng 'libspng_*.orig.tar.gz')
  png=$(fetch_source libpng1.6 'libpng1.6_*.orig.tar.*')
  jpeg=$(fetch_source libjpeg-turbo 'libjpeg-turbo_*.orig.tar.gz')
  echo "setup: unpacking the image test corpus from $(basename "$spng"), $(basename "$png")" \
    "and $(basename "$jpeg")"
  rm -rf "$corpus"
  mkdir -p "$corpus/pngsuite" "$corpus/libpng" "$corpus/jpeg"
  tar -xmf "$spng" -C "$corpus/pngsuite" --strip-components=3 --wildcards '*/tests/images/*.png'
  tar -xmf "$png" -C "$corpus/libpng" --strip-components=3 --wildcards '*/contrib/pngsuite/*.png'
  tar -xmf "$jpeg" -C "$corpus/jpeg" --strip-components=2 --wildcards '*/testimages/*.jpg' \
    '*/testimages/*.bmp' '*/testimages/*.ppm'
}

install_packages
build_libjpeg_turbo
build_zlib
build_libspng
build_freetype
build_audio_codecs
fetch_image_corpus
