#!/usr/bin/env bash
# Checks the gamepad example as a user would see it with no pad plugged in (none exists here):
# the window titled "ZELK gamepad: no pad connected", the pad's layout drawn at rest (idle
# buttons, two stick rings, two empty trigger bars, nothing lit), Escape that ends the program
# with status 0 and nothing on its standard error.
#   gamepad.sh <wine> <gamepad.exe> <WindowInspector.exe>
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

start_example
xid=$(wait_window '^ZELK gamepad: no pad connected$' 30) || {
  fail "no window titled \"ZELK gamepad: no pad connected\" appeared$(how_it_ended)"
  finish
}

# The 640 x 360 client area: background (20, 22, 30), the idle colour (70, 76, 96) on the
# buttons, rings and trigger frames, the rings' inside (34, 38, 50), and no lit (250, 200, 60).
sleep 0.5
capture_client "$xid" "$work/pad.png"
if [ "$(picture_size "$work/pad.png")" != "640 360" ]; then
  fail "the client area measures $(picture_size "$work/pad.png"), not 640 360"
else
  read -r idle _ <<<"$(measure "$work/pad.png" 'r == 70 && g == 76 && b == 96')"
  read -r ring _ <<<"$(measure "$work/pad.png" 'r == 34 && g == 38 && b == 50')"
  read -r lit _ <<<"$(measure "$work/pad.png" 'r == 250 && g == 200 && b == 60')"
  # The left trigger's frame: a 24 x 100 bar of the idle colour at (60, 40).
  convert "$work/pad.png" -crop 24x100+60+40 +repage "$work/trigger.png"
  read -r bar _ <<<"$(measure "$work/trigger.png" 'r == 70 && g == 76 && b == 96')"
  echo "idle $idle, ring inside $ring, lit $lit pixels; the left trigger bar $bar of 2400"
  [ "$idle" -gt 9000 ] || fail "only $idle pixels in the idle colour: the layout is not drawn"
  [ "$ring" -gt 12000 ] || fail "only $ring pixels inside the stick rings"
  [ "$lit" -eq 0 ] || fail "$lit lit pixels with no pad connected"
  [ "$bar" -ge 2300 ] || fail "the left trigger bar shows $bar idle pixels, not an empty bar"
fi

escape_ends_it "$xid" quiet
finish
