#!/usr/bin/env bash
# Checks the embedded example as a user would see it: the host window with its two panels side
# by side, each showing its 84 x 84 tinted square at its centre (turning on the left, upright
# on the right); the host resized by dragging its corner and by maximising it, the panels
# following with their pictures neither stretched nor off centre; closing ends the program
# with status 0.
#   embedded.sh <wine> <embedded.exe> <WindowInspector.exe>
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# Reads the host's outer rectangle on the screen (host_x host_y host_width host_height), its
# client size (client_width client_height) and its panels' rectangles in the client area.
read_layout() {
  layout=$(inspect describe "$host") || return 1
  IFS=, read -r host_x host_y host_width host_height <<<"$(sed -n 's/^window .* rect=//p' <<<"$layout")"
  IFS=, read -r client_width client_height <<<"$(sed -n 's/^client size=//p' <<<"$layout")"
  mapfile -t panel_rects < <(sed -n 's/^child class="Static" .* rect=//p' <<<"$layout")
}

# Whether the panels share the client area as the example lays them out: side by side inside a
# 10-pixel margin. Sets panel_width and panel_height.
layout_fits() {
  read_layout || return 1
  panel_width=$(((client_width - 30) / 2))
  panel_height=$((client_height - 20))
  [ "${#panel_rects[@]}" = 2 ] &&
    [ "${panel_rects[0]}" = "10,10,$panel_width,$panel_height" ] &&
    [ "${panel_rects[1]}" = "$((20 + panel_width)),10,$panel_width,$panel_height" ]
}

# Prints the X windows into which Wine draws the panels' OpenGL: those of the panels' size,
# the left panel's first (its id is the lower one, both being made by one X client).
panel_gl_windows() {
  local id
  for id in $(bash "$tools/gl-child-windows.sh"); do
    timeout 10 xwininfo -id "$id" 2>/dev/null |
      awk -v id="$id" -v size="$panel_width $panel_height" '
        /Width:/ { width = $2 } /Height:/ { height = $2 } END { if (width " " height == size) print id }'
  done
}

# Whether both panels' OpenGL drawing shows the panel's size and its picture: the turning
# orange square's area and centre on the left, the upright blue one's box and centre on the
# right. Sets verdict to what was seen.
panels_show() {
  local gl size count x y l t r b
  mapfile -t gl < <(panel_gl_windows)
  [ "${#gl[@]}" = 2 ] || { verdict="${#gl[@]} OpenGL windows of the panels' size, not 2"; return 1; }
  capture "${gl[-2]}" "$work/left.png" && capture "${gl[-1]}" "$work/right.png" ||
    { verdict="no capture"; return 1; }
  # Those X windows stand at (-1, -1), so a capture lacks the panel's top row and left column.
  for side in left right; do
    size=$(picture_size "$work/$side.png")
    [ "$size" = "$((panel_width - 1)) $((panel_height - 1))" ] ||
      { verdict="the $side panel draws $size, not $panel_width $panel_height"; return 1; }
  done
  local center_x=$(((panel_width - 1) / 2 - 1)) center_y=$(((panel_height - 1) / 2 - 1))
  read -r count x y _ <<<"$(measure "$work/left.png" 'r > 200 && g > 110 && g < 190 && b < 100')"
  verdict="left: $count orange pixels about ($x, $y)"
  # A square of 84 x 84 keeps its area of about 7056 pixels as it turns.
  [ "$count" -gt 6000 ] && [ "$count" -lt 8000 ] || return 1
  near "$x" "$center_x" 3 && near "$y" "$center_y" 3 || return 1
  read -r count x y l t r b <<<"$(measure "$work/right.png" 'r < 120 && g > 160 && b > 200')"
  verdict="$verdict; right: $count blue pixels, box $((r - l + 1)) x $((b - t + 1)) about ($x, $y)"
  near $((r - l + 1)) 84 2 && near $((b - t + 1)) 84 2 || return 1
  near "$x" "$center_x" 2 && near "$y" "$center_y" 2
}

# Checks the layout and the pictures, giving the program up to ten seconds to catch up.
check_panels() {
  local when=$1
  poll 10 layout_fits ||
    fail "$when: the panels do not share the client area of $client_width x $client_height: ${panel_rects[*]}"
  if poll 10 panels_show; then
    echo "$when: client $client_width x $client_height, panels $panel_width x $panel_height; $verdict"
  else
    fail "$when: the panels do not show their pictures: $verdict"
  fi
}

start_example
host=$(inspect find "ZELK Embedded Host" "ZELK embedded" 30000) || {
  fail "no window \"ZELK embedded\" of class \"ZELK Embedded Host\" appeared$(how_it_ended)"
  finish
}
check_panels "at the start"
read_layout
[ "$client_width,$client_height" = "640,480" ] ||
  fail "the client area measures $client_width x $client_height, not 640 x 480"

# Dragging the bottom-right corner of the frame, which Wine draws itself without a window
# manager, makes the host larger.
start_size="$host_width,$host_height"
corner_x=$((host_x + host_width - 2))
corner_y=$((host_y + host_height - 2))
xdotool mousemove "$corner_x" "$corner_y" mousedown 1 sleep 0.3 \
  mousemove $((corner_x + 100)) $((corner_y + 60)) sleep 0.3 \
  mousemove $((corner_x + 200)) $((corner_y + 120)) sleep 0.3 mouseup 1
grown() {
  read_layout && [ "$host_width,$host_height" != "$start_size" ]
}
if poll 10 grown; then
  check_panels "dragged larger"
  [ "$client_width" -gt 700 ] && [ "$client_height" -gt 520 ] ||
    fail "after the drag the client area measures only $client_width x $client_height"
else
  fail "dragging the corner did not resize the host"
fi

# Maximising from the window menu (WM_SYSCOMMAND, SC_MAXIMIZE) makes it fill the screen.
start_size="$host_width,$host_height"
inspect post "$host" 0x0112 0xF030 0 || fail "posting SC_MAXIMIZE failed"
if poll 10 grown; then
  check_panels "maximised"
else
  fail "maximising did not resize the host"
fi

# Closing the host (Alt+F4) ends the program with status 0.
xid=$(find_window '^ZELK embedded$') || fail "no X window named \"ZELK embedded\""
press "$xid" alt+F4
wait_example
[ "$status" = 0 ] || fail "closing the host: exit status $status, expected 0"
stop_example
finish
