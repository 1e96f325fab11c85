#!/usr/bin/env bash
# Runs one test program under Wine on a virtual display of two screens, a 1280 x 1024 one and an
# 800 x 600 one, joined by Xinerama:
#   tools/two-screens.sh [--] COMMAND [ARGS...]
# COMMAND is the whole command line of the program, Wine first (ctest gives it the emulator:
# `bash tools/two-screens.sh -- /usr/lib/wine/wine64 tests.exe`).
#
# What the program finds: DISPLAY naming the script's own Xvfb, started without RandR so that
# Wine reads the screens from Xinerama (with RandR it sees the one screen RandR reports), and
# ZK_SCREENS=2. Wine keeps what it knows of the displays in its prefix and its desktop process,
# so the program gets a prefix and a wineserver of its own in a temporary folder, made with
# wineboot first. The Xvfb and the wineserver are the script's own, stopped by PID and with
# `wineserver -k` under that prefix afterwards; the folder is removed. The program's exit status
# is the script's.
#
# From a test folder's CMakeLists.txt, through zk_add_test_program's RUNNER:
#   zk_add_test_program(monitor-two-screen-tests LABEL window SOURCES ... LIBRARIES ...
#                       RUNNER ${ZK_TWO_SCREENS})
set -uo pipefail

[ "${1:-}" = "--" ] && shift
[ $# -gt 0 ] || { sed -n '2,6p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2; exit 2; }

wine=$1
wineserver="$(dirname "$wine")/wineserver"
folder=$(mktemp -d "${TMPDIR:-/tmp}/zk-two-screens.XXXXXX")
xvfb_pid=
stop_servers() {
  [ -d "$folder/prefix" ] && WINEPREFIX="$folder/prefix" "$wineserver" -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$folder"
}
trap stop_servers EXIT
trap 'exit 130' INT TERM

mkfifo "$folder/display"
Xvfb -displayfd 3 +xinerama -extension RANDR -screen 0 1280x1024x24 -screen 1 800x600x24 \
  -nolisten tcp 3>"$folder/display" >/dev/null 2>&1 &
xvfb_pid=$!
number=
read -r -t 20 number <"$folder/display" || true
[ -n "$number" ] || { echo "two-screens: the virtual display did not start" >&2; exit 1; }

export DISPLAY=":$number"
export WINEPREFIX="$folder/prefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
export ZK_SCREENS=2
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1 || true
# No window manager runs here: Wine manages its windows itself.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
# A program that crashes prints its backtrace and ends instead of waiting on the crash dialog.
"$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 || true
"$@"
