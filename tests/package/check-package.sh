#!/usr/bin/env bash
# Uses the library as its users do, from a build folder of it:
#   check-package.sh <library build> <wine> <static|shared> <c++ compiler> <objdump> [subproject]
# installs it into a fresh prefix, moves the prefix elsewhere (the package must not depend on
# where it was installed), then builds this folder's program against it with find_package and
# with pkg-config, checks which DLLs the programs import and runs them under Wine. With
# "subproject" the program is also built with the library's sources as a subproject, under a
# plain toolchain file of a user's, and a source tree without the dependencies must stop at
# configure with its message.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source_dir=$(cd "$here/../.." && pwd)
library_build=$(cd "$1" && pwd)
wine=$2 mode=$3 compiler=$4 objdump=$5 subproject=${6:-}
toolchain="$here/user-toolchain.cmake"
work="$library_build/package-check"
jobs=$(nproc 2>/dev/null || echo 2)

fail() {
  echo "package check: $*" >&2
  exit 1
}

rm -rf "$work"
mkdir -p "$work"
cmake --install "$library_build" --prefix "$work/installed" >/dev/null
mv "$work/installed" "$work/prefix"
prefix="$work/prefix"
if grep -rlI -e "$library_build" -e "$source_dir" "$prefix"; then
  fail "the installed files above name the build's own folders"
fi

# The DLLs an executable imports, one name a line, lower case.
imports() {
  "$objdump" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z' | sort
}

# Only system DLLs, and in the DLL build the library's four as well.
check_imports() {
  local exe=$1 names expected_own=
  names=$(imports "$exe")
  [ "$mode" = shared ] && expected_own=$'zelk-audio.dll\nzelk-graphics.dll\nzelk-system.dll\nzelk-window.dll'
  local own
  own=$(grep '^zelk-' <<<"$names" || true)
  [ "$own" = "$expected_own" ] || fail "$exe imports [$own] of the library's DLLs"
  local other
  other=$(grep -v -E '^(zelk-.*|advapi32|gdi32|kernel32|msvcrt|opengl32|user32|winmm|shell32|ole32|shlwapi)\.dll$' \
    <<<"$names" || true)
  [ -z "$other" ] || fail "$exe imports DLLs a Windows PC may not have: $other"
  echo "$exe imports: $(echo $names)"
}

run_consumer() {
  local exe=$1 output
  [ "$mode" = shared ] && cp "$prefix"/bin/zelk-*.dll "$(dirname "$exe")/"
  output=$(cd "$(dirname "$exe")" && "$wine" "$exe" | tr -d '\r') || fail "$exe failed: $output"
  local kind=static
  [ "$mode" = shared ] && kind=DLLs
  [ "$output" = "ZELK 0.1.0 $kind: sprite 255,128,0 on 0,0,255, 100 ms of sound played" ] || fail "$exe said: $output"
  echo "$exe: $output"
}

# The version rule (the same minor version before 1.0) and the component names.
probe() {
  cmake -S "$here/probe" -B "$work/probe-$1-$2" -DZELK_DIR="$prefix/lib/cmake/ZELK" \
    -DPROBE_VERSION="$1" -DPROBE_COMPONENTS="$2" >"$work/probe-$1-$2.log" 2>&1
}
probe 0.1 graphics || fail "find_package(ZELK 0.1 COMPONENTS graphics) failed"
probe 0.1.0 "system;window" || fail "find_package(ZELK 0.1.0 COMPONENTS system window) failed"
probe 0.1 audio || fail "find_package(ZELK 0.1 COMPONENTS audio) failed"
for refused in "0.2 graphics" "1.0 graphics" "0.1 network"; do
  # shellcheck disable=SC2086
  if probe $refused; then
    fail "find_package(ZELK ${refused% *} COMPONENTS ${refused#* }) was accepted"
  fi
done
grep -q 'ZELK has no component "network"' "$work/probe-0.1-network.log" ||
  fail "no message on an unknown component"
echo "find_package accepts 0.1, 0.1.0 and audio, refuses 0.2, 1.0 and an unknown component"

# find_package, with the package found through ZELK_DIR: a cross toolchain confines the usual
# search to its own root.
cmake -S "$here" -B "$work/package-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DZELK_DIR="$prefix/lib/cmake/ZELK" >/dev/null
cmake --build "$work/package-build" -j"$jobs" >/dev/null
check_imports "$work/package-build/consumer.exe"
run_consumer "$work/package-build/consumer.exe"

# pkg-config, as a Makefile or meson build would ask it.
mkdir -p "$work/pkg-config-build"
flags=$(PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" PKG_CONFIG_PATH= pkg-config --static --cflags \
  --libs zelk-graphics zelk-audio)
# shellcheck disable=SC2086
"$compiler" -O2 "$here/main.cpp" -o "$work/pkg-config-build/consumer.exe" $flags
check_imports "$work/pkg-config-build/consumer.exe"
run_consumer "$work/pkg-config-build/consumer.exe"

[ "$subproject" = subproject ] || exit 0

# The library as a subproject: only its libraries are built, as a unity build (the sources
# merged a few at a time, which many projects do to build faster) and at -O1: this checks how
# the sources build as a part of another project, which the optimisation does not change.
cmake -S "$here" -B "$work/subproject-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" -DCMAKE_UNITY_BUILD=ON \
  -DZELK_SOURCE_DIR="$source_dir" >/dev/null
if cmake --build "$work/subproject-build" --target help | grep -q -E 'zelk-demo|system-tests|sprites'; then
  fail "the subproject declares the library's tests, demo or examples"
fi
cmake --build "$work/subproject-build" -j"$jobs" --target consumer >/dev/null
check_imports "$work/subproject-build/consumer.exe"
run_consumer "$work/subproject-build/consumer.exe"

# Without the dependencies the configure stops with a message that says how to get them.
if command -v git >/dev/null && git -C "$source_dir" rev-parse >/dev/null 2>&1; then
  mkdir -p "$work/bare-source"
  (cd "$source_dir" && git ls-files -z | xargs -0 cp --parents -t "$work/bare-source")
  if cmake -S "$here" -B "$work/bare-build" -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
      -DZELK_SOURCE_DIR="$work/bare-source" >"$work/bare.log" 2>&1; then
    fail "a source tree without libjpeg configured"
  fi
  tr -s ' \n' ' ' <"$work/bare.log" | grep -q 'libjpeg-turbo for Windows was not found: run tools/setup.sh, or set JPEG_ROOT' ||
    { cat "$work/bare.log" >&2; fail "no message on the missing libjpeg"; }
  echo "a source tree without libjpeg stops at configure with its message"
fi
