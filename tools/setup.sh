#!/usr/bin/env bash
# Prepares a Debian machine for building ZELK for 64-bit Windows and running it under Wine:
# installs the Debian packages the build and the tests need, then cross-builds libjpeg-turbo
# from Debian's source package into deps/ (ignored by git). Safe to run again: it only does
# what is still missing. With the argument "docs" it also installs doxygen, for ./zk docs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
deps="$root/deps"
prefix="$deps/mingw"

packages=(
  cmake make procps pkgconf
  g++-mingw-w64-x86-64-posix
  wine64
  xvfb xauth x11-utils xdotool imagemagick
  libgl1-mesa-dri
  libstb-dev
  googletest
  nasm
  dpkg-dev
)
if [ "${1:-}" = docs ]; then
  packages+=(doxygen)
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
  echo "setup: installing $(echo $missing)"
  as_root apt-get update -qq
  # shellcheck disable=SC2086
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
}

build_libjpeg_turbo() {
  [ -f "$prefix/lib/libjpeg.a" ] && [ -f "$prefix/include/jpeglib.h" ] && return 0
  mkdir -p "$deps/src"
  local tarball
  tarball=$(ls "$deps"/src/libjpeg-turbo_*.orig.tar.gz 2>/dev/null | head -n 1 || true)
  if [ -z "$tarball" ]; then
    if ! has_deb_src; then
      add_deb_src
    fi
    as_root apt-get update -qq
    (cd "$deps/src" && apt-get source --download-only libjpeg-turbo >/dev/null 2>&1) ||
      { echo "setup: apt-get source libjpeg-turbo failed" >&2; exit 1; }
    tarball=$(ls "$deps"/src/libjpeg-turbo_*.orig.tar.gz | head -n 1)
  fi
  echo "setup: building libjpeg-turbo for Windows from $(basename "$tarball")"
  rm -rf "$deps/src/libjpeg-turbo" "$deps/build/libjpeg-turbo"
  mkdir -p "$deps/src/libjpeg-turbo"
  tar -xzf "$tarball" -C "$deps/src/libjpeg-turbo" --strip-components=1
  cmake -S "$deps/src/libjpeg-turbo" -B "$deps/build/libjpeg-turbo" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=ON \
    -DREQUIRE_SIMD=ON >"$deps/build-libjpeg-turbo.log" 2>&1 ||
    { cat "$deps/build-libjpeg-turbo.log" >&2; exit 1; }
  cmake --build "$deps/build/libjpeg-turbo" --target install -j"$(nproc)" \
    >>"$deps/build-libjpeg-turbo.log" 2>&1 ||
    { tail -n 40 "$deps/build-libjpeg-turbo.log" >&2; exit 1; }
}

install_packages
build_libjpeg_turbo
