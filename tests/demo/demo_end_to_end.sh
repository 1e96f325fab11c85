#!/usr/bin/env bash
# Drives the real demo under Wine as a user would: looks at its windows, sends it commands
# that must not end it, clicks "Quit", and closes it with Alt+F4. Needs DISPLAY and WINEPREFIX
# (the test harness sets both) and xdotool.
#   demo_end_to_end.sh <wine> <zelk-demo.exe> <WindowInspector.exe>
set -u -o pipefail

wine=$1
demo=$(readlink -f "$2")
inspector=$3

failures=0
demo_pid=

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

inspect() {
  "$wine" "$inspector" "$@" | tr -d '\r'
}

start_demo() {
  (cd "$(dirname "$demo")" && exec "$wine" "$demo") &
  demo_pid=$!
  host=$(inspect find "ZELK App" "ZELK Win32" 20000)
  [ -n "$host" ] || { fail "the window \"ZELK Win32\" did not appear"; return 1; }
}

# Whether the demo's process is still running (an ended child stays a zombie until waited for).
demo_running() {
  local state
  state=$(ps -o stat= -p "$demo_pid" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# Waits up to the given seconds (15 by default) for the demo to end; sets status to its exit
# status, or to "running".
wait_demo() {
  local i
  status=running
  for i in $(seq $((${1:-15} * 10))); do
    if ! demo_running; then
      status=0
      wait "$demo_pid" || status=$?
      demo_pid=
      return
    fi
    sleep 0.1
  done
}

stop_demo() {
  if [ -n "$demo_pid" ] && demo_running; then
    kill "$demo_pid" 2>/dev/null
    wait "$demo_pid" 2>/dev/null
  fi
  demo_pid=
}
trap stop_demo EXIT

expect_line() {
  local description=$1 expected=$2
  grep -qxF -- "$expected" <<<"$layout" || fail "$description: expected line '$expected' in:
$layout"
}

# The window tree: host, button and panels with their classes, texts, styles and geometry.
start_demo || exit 1
layout=$(inspect describe "$host")
echo "$layout"
# WS_SYSMENU | WS_VISIBLE, plus WS_CAPTION and WS_CLIPSIBLINGS that the system gives every
# overlapped window: no sizing border, no minimise or maximise box.
expect_line "host window" 'window class="ZELK App" text="ZELK Win32" style=0x14C80000 exstyle=0x00000100 rect=200,200,660,520'
expect_line "Quit button" 'child class="Button" text="Quit" style=0x50000000 exstyle=0x00000000 rect=560,440,80,40'
expect_line "left panel" 'child class="Static" text="" style=0x54000000 exstyle=0x00000000 rect=20,20,300,400'
expect_line "right panel" 'child class="Static" text="" style=0x54000000 exstyle=0x00000000 rect=340,20,300,400'
[ "$(grep -c '^child ' <<<"$layout")" -eq 3 ] || fail "expected exactly three child windows"

# A WM_COMMAND from a menu or accelerator (lParam 0), or from another control, does not quit.
panel=$(inspect child "$host" Static -)
inspect post "$host" 0x0111 0 0 || fail "posting WM_COMMAND failed"
inspect post "$host" 0x0111 0 "${panel:-0}" || fail "posting WM_COMMAND failed"
# Ending takes Wine a moment (it waits for the X window to go), so give it time to show.
wait_demo 5
[ "$status" = running ] || fail "a WM_COMMAND not from the Quit button ended the demo (status $status)"
inspect exists "$host" || fail "a WM_COMMAND not from the Quit button destroyed the window"

# A click on "Quit" ends the demo with status 0.
button_point=$(inspect center "$(inspect child "$host" Button Quit)")
read -r x y <<<"$button_point"
xdotool mousemove "$x" "$y" click 1
wait_demo
[ "$status" = 0 ] || fail "clicking Quit: exit status $status, expected 0"
stop_demo

# Closing the window (Alt+F4) ends the demo with status 0.
start_demo || exit 1
xid=$(xdotool search --name '^ZELK Win32$' | head -n 1)
[ -n "$xid" ] || fail "no X window named \"ZELK Win32\""
xdotool key --window "$xid" alt+F4 2>/dev/null
wait_demo
[ "$status" = 0 ] || fail "closing the window: exit status $status, expected 0"
stop_demo

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "demo end-to-end: all checks passed"
