# Shared by the checks of the example programs, each of which sources it first:
#   <example>.sh <wine> <example.exe> <WindowInspector.exe>
# Starts the example under Wine, waits for its windows and for its end, and captures and
# measures what it draws. Needs DISPLAY and WINEPREFIX (the test harness sets both), xdotool,
# xwininfo and ImageMagick.
set -u -o pipefail

wine=$1
example=$(readlink -f "$2")
inspector=$3

tools=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../tools" && pwd)
work=$(mktemp -d)
failures=0
example_pid=

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

inspect() {
  "$wine" "$inspector" "$@" | tr -d '\r'
}

# Starts the example from its own folder, with the given environment assignments if any; its
# standard output and error go to $work/stdout and $work/stderr.
start_example() {
  (cd "$(dirname "$example")" && exec env "$@" "$wine" "$example" >"$work/stdout" 2>"$work/stderr") &
  example_pid=$!
}

# Whether the example's process is still running (an ended child stays a zombie until waited
# for).
example_running() {
  local state
  state=$(ps -o stat= -p "$example_pid" 2>/dev/null) || return 1
  [[ $state != Z* ]]
}

# Waits up to the given seconds (15 by default) for the example to end; sets status to its exit
# status, or to "running".
wait_example() {
  local i
  status=running
  for i in $(seq $((${1:-15} * 10))); do
    if ! example_running; then
      status=0
      wait "$example_pid" || status=$?
      example_pid=
      return
    fi
    sleep 0.1
  done
}

# Says how the example ended, when it did, with what it wrote on standard error.
how_it_ended() {
  if [ -n "$example_pid" ] && ! example_running; then
    wait_example 1
    echo "; the program ended with status $status: $(head -c 2000 "$work/stderr")"
  fi
}

stop_example() {
  if [ -n "$example_pid" ] && example_running; then
    kill "$example_pid" 2>/dev/null
    wait "$example_pid" 2>/dev/null
  fi
  example_pid=
}
trap 'stop_example; rm -rf "$work"' EXIT

# Runs the command every tenth of a second until it succeeds, for up to the given seconds.
poll() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.1
  done
}

# Prints the X id of the first top-level window whose title matches the pattern (a regular
# expression), waiting up to the given seconds; fails when none appears or the example ends.
find_window() {
  local id
  id=$(timeout 10 xdotool search --name "$1" 2>/dev/null | head -n 1)
  [ -n "$id" ] && echo "$id"
}
wait_window() {
  local end=$((SECONDS + $2))
  until find_window "$1"; do
    [ "$SECONDS" -lt "$end" ] && example_running || return 1
    sleep 0.2
  done
}

# Presses keys in a window as a user would: the window gets the focus, and the keys go through
# the X server's input (XTEST). Keys sent to the window alone (xdotool key --window) never
# reach the server's key state, and a release that arrives after the window is gone can leave
# Wine believing the key held, so that the next program sees it pressed.
press() {
  timeout 10 xdotool windowfocus "$1" key "$2" 2>/dev/null
}

# Captures an X window into a picture file. The capture holds the display while it runs, so a
# capture that does not end is stopped rather than left to block every other client.
capture() {
  timeout 10 import -window "$1" "$2" 2>/dev/null
}

# Captures the client area of a top-level window. Without a window manager Wine draws the frame
# itself, and the client area is the X window's child.
capture_client() {
  local xid=$1 out=$2 client
  client=$(timeout 10 xwininfo -children -id "$xid" 2>/dev/null | awk '/^ +0x/ { print $1; exit }')
  capture "${client:-$xid}" "$out"
}

# Prints "width height" of a picture.
picture_size() {
  identify -format '%w %h' "$1" 2>/dev/null
}

# Prints "x y r g b" for every pixel of a picture, row by row from the top. The picture is read
# as plain PPM: after "P3 width height 255", three numbers a pixel.
pixels() {
  convert "$1" -depth 8 -compress none ppm:- | awk '
    {
      for (i = 1; i <= NF; i++) {
        if (header < 4) { if (++header == 2) width = $i; continue }
        channel[values++ % 3] = $i
        if (values % 3) continue
        pixel = values / 3 - 1
        print pixel % width, int(pixel / width), channel[0], channel[1], channel[2]
      }
    }'
}

# Prints "count x y left top right bottom" for the pixels of a picture whose channels r, g, b
# meet the awk condition: their number, centroid and bounding box ("0 -1 -1 -1 -1 -1 -1" for
# none).
measure() {
  pixels "$1" | awk '
    {
      x = $1; y = $2; r = $3; g = $4; b = $5
      if ('"$2"') {
        n++; sx += x; sy += y
        if (n == 1 || x < left) left = x
        if (n == 1 || x > right) right = x
        if (n == 1 || y < top) top = y
        if (n == 1 || y > bottom) bottom = y
      }
    }
    END {
      if (n) printf "%d %.1f %.1f %d %d %d %d\n", n, sx / n, sy / n, left, top, right, bottom
      else print "0 -1 -1 -1 -1 -1 -1"
    }'
}

# Whether two numbers are at most the tolerance apart.
near() {
  awk -v a="$1" -v b="$2" -v tolerance="$3" 'BEGIN { d = a - b; exit !(d <= tolerance && -d <= tolerance) }'
}

# Presses Escape in the window and expects the example to end with status 0 and, with "quiet",
# to have written nothing on its standard error.
escape_ends_it() {
  press "$1" Escape
  wait_example
  [ "$status" = 0 ] || fail "after Escape: exit status $status, expected 0"
  if [ "${2:-}" = quiet ] && [ -s "$work/stderr" ]; then
    fail "the program wrote to standard error: $(head -c 500 "$work/stderr")"
  fi
  stop_example
}

# Ends the check: the number of failures, or that all passed.
finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
  fi
  echo "$(basename "$example"): all checks passed"
  exit 0
}
