#!/usr/bin/env bash
# Drives the real demo under Wine as a user would: looks at its windows and at what its panels
# show while the pictures move, sends it commands that must not end it, clicks "Quit", closes
# it with Alt+F4, and starts it without its pictures. Needs DISPLAY and WINEPREFIX (the test
# harness sets both), xdotool and ImageMagick.
#   demo_end_to_end.sh <wine> <zelk-demo.exe> <WindowInspector.exe>
set -u -o pipefail

wine=$1
demo=$(readlink -f "$2")
inspector=$3

tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)
work=$(mktemp -d)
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
  (cd "$(dirname "$demo")" && exec "$wine" "$demo" 2>"$work/stderr") &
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
trap 'stop_demo; rm -rf "$work"' EXIT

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

# What the panels show. Wine draws each panel's OpenGL into an X window of its own; the left
# panel's is the older one. In the left panel, the red corner mark of picture 1 (200 x 260,
# mark 30 x 30 centred at (15, 15)) turns about the picture's centre (100, 130) at 100 degrees
# per second; in the right panel, the mark of picture 2 (40 x 40 at its top-left corner) has
# its left edge at 100 cos t. Both follow one clock, so a capture of the two panels gives t
# twice, and the two must agree. A capture counts while both marks are whole in their panels.
red_mark() { # prints "x y count right" of the red pixels of a capture: centroid, number, max x
  convert "$1" -depth 8 txt:- | awk -F'[ ,:()]+' '
    /^[0-9]/ { if ($3 > 180 && $4 < 100 && $5 < 100) { sx += $1; sy += $2; n++; if ($1 > mx) mx = $1 } }
    END { if (n) printf "%.1f %.1f %d %d\n", sx / n, sy / n, n, mx; else print "0 0 0 -1" }'
}
# Prints "ok t", "skip" (a mark not whole) or "bad <why>" for one capture of both panels.
judge_frame() {
  local lx ly lcount lmax rx ry rcount rmax
  read -r lx ly lcount lmax <<<"$(red_mark "$1")"
  read -r rx ry rcount rmax <<<"$(red_mark "$2")"
  awk -v cx="$lx" -v cy="$ly" -v count="$lcount" -v rcount="$rcount" -v rx="$rx" 'BEGIN {
    # JPEG softens the marks'"'"' edges: about 620 and 1090 of their pixels read as red when whole.
    if (count < 550 || rcount < 1000) { print "skip"; exit }
    pi = atan2(0, -1)
    dx = cx - 100; dy = cy - 130; r = sqrt(dx * dx + dy * dy)
    if (r < 130 || r > 150) { printf "bad the mark is %.1f pixels from the centre, not 143\n", r; exit }
    # Clockwise on screen from its place at rest, (-85, -115) from the centre.
    angle = atan2(-85 * dy + 115 * dx, -85 * dx - 115 * dy) * 180 / pi
    if (angle < 0) angle += 360
    edge = rx - 19.5
    c = edge / 100; if (c > 1) c = 1; if (c < -1) c = -1
    t = atan2(sqrt(1 - c * c), c) # edge = 100 cos t, t within [0, pi]
    expected = 100 * t # degrees
    expected -= 360 * int(expected / 360)
    diff = angle - expected; if (diff < 0) diff = -diff; if (diff > 180) diff = 360 - diff
    if (diff > 20) { printf "bad turned %.0f degrees while the right panel shows t = %.2f s (%.0f degrees)\n", angle, t, expected; exit }
    printf "ok %.3f %.0f %d\n", t, angle, edge
  }'
}
for attempt in $(seq 100); do
  mapfile -t gl_windows < <(bash "$tools/gl-child-windows.sh")
  [ "${#gl_windows[@]}" -ge 2 ] && break
  sleep 0.1
done
if [ "${#gl_windows[@]}" -lt 2 ]; then
  fail "expected two OpenGL panels, found ${#gl_windows[@]}"
else
  # Capture first, as fast as the display allows, and judge afterwards.
  for sample in $(seq 30); do
    timeout 10 import -window "${gl_windows[0]}" "$work/left-$sample.png" 2>/dev/null
    timeout 10 import -window "${gl_windows[1]}" "$work/right-$sample.png" 2>/dev/null
  done
fi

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

# The captures are judged once the demo has ended, so that it does not compete for the
# processor; a pair more than 0.3 s after the first accepted one ends the search.
if [ "${#gl_windows[@]}" -ge 2 ]; then
  seen=()
  for sample in $(seq 30); do
    read -r verdict rest <<<"$(judge_frame "$work/left-$sample.png" "$work/right-$sample.png")"
    case $verdict in
      ok)
        read -r t angle edge <<<"$rest"
        echo "capture $sample: t = $t s, picture 1 turned $angle degrees, picture 2 at x = $edge"
        seen+=("$t")
        awk -v a="${seen[0]}" -v b="$t" 'BEGIN { exit !(b - a > 0.3) }' && break
        ;;
      bad) fail "capture $sample: $rest" ;;
    esac
  done
  [ "${#seen[@]}" -ge 2 ] || fail "fewer than two captures showed both pictures whole"
  [ "${#seen[@]}" -ge 2 ] && ! awk -v a="${seen[0]}" -v b="${seen[-1]}" 'BEGIN { exit !(b - a > 0.3) }' &&
    fail "the captures that showed both pictures whole were not 0.3 s apart"
fi

# Closing the window (Alt+F4) ends the demo with status 0.
start_demo || exit 1
xid=$(xdotool search --name '^ZELK Win32$' | head -n 1)
[ -n "$xid" ] || fail "no X window named \"ZELK Win32\""
# Through the server's input with the focus on the window: a key sent to the window alone can
# leave Wine believing it still held once the window is gone, and the next program sees it.
timeout 10 xdotool windowfocus "$xid" key alt+F4 2>/dev/null
wait_demo
[ "$status" = 0 ] || fail "closing the window: exit status $status, expected 0"
stop_demo

# Without its pictures the demo ends with status 1, and the loader says why.
run_from() {
  local folder=$1
  (cd "$folder" && exec "$wine" "$demo" 2>"$work/stderr") &
  demo_pid=$!
  wait_demo 20
  stop_demo
}
expect_missing() {
  local description=$1 folder=$2 file=$3
  run_from "$folder"
  [ "$status" = 1 ] || fail "$description: exit status $status, expected 1"
  grep -qF "Failed to load image \"resources/$file\". Reason: Unable to open file (No such file or directory)" "$work/stderr" ||
    fail "$description: no message about resources/$file on standard error: $(cat "$work/stderr")"
}
resources=$(dirname "$demo")/resources
mkdir -p "$work/only2/resources" "$work/only1/resources" "$work/none"
cp "$resources/image2.jpg" "$work/only2/resources/"
cp "$resources/image1.jpg" "$work/only1/resources/"
expect_missing "without image1.jpg" "$work/only2" image1.jpg
grep -q 'image2' "$work/stderr" && fail "without image1.jpg: the second picture was still loaded"
expect_missing "without image2.jpg" "$work/only1" image2.jpg
expect_missing "without a resources folder" "$work/none" image1.jpg

if [ "$failures" -ne 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "demo end-to-end: all checks passed"
