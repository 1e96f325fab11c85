#!/usr/bin/env bash
# Checks the sprites example as a user would see it: the window and its title, many tinted
# sprites that move, the counter drawn as white text on a dark panel at the top left, a click
# that adds a sprite, mouse-look on the right button moving the camera by the mouse's own
# movement, a picture dropped from the shell that becomes a sprite and a file that is not one
# listed under the counter, F11 that switches to borderless fullscreen and back, Escape that
# ends the program with status 0.
#   sprites.sh <wine> <sprites.exe> <WindowInspector.exe>
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

start_example
xid=$(wait_window '^ZELK sprites: [0-9]+ sprites, [0-9]+ fps$' 30) || {
  fail "no window titled \"ZELK sprites: <n> sprites, <f> fps\" appeared$(how_it_ended)"
  finish
}

title() {
  xdotool getwindowname "$xid" 2>/dev/null
}
# Whether the title shows the given number of sprites and a frame rate above zero, and with a
# second argument "mouse-look", that mouse-look is on.
title_shows() {
  [[ $(title) =~ ^ZELK\ sprites:\ $1\ sprites,\ [1-9][0-9]*\ fps${2:+, $2}$ ]]
}
poll 15 title_shows 300 || fail "the title did not come to show 300 sprites and a frame rate: \"$(title)\""
echo "title: $(title)"

# The 800 x 600 client area shows the sprites over the background (24, 28, 40): a good part of
# it covered, in many colours, and moving.
capture_client "$xid" "$work/first.png"
sleep 0.3
capture_client "$xid" "$work/second.png"
if [ "$(picture_size "$work/first.png")" != "800 600" ]; then
  fail "the client area measures $(picture_size "$work/first.png"), not 800 600"
else
  read -r covered _ <<<"$(measure "$work/first.png" 'r != 24 || g != 28 || b != 40')"
  colours=$(convert "$work/first.png" -format '%k' info:)
  changed=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1)
  echo "sprites cover $covered pixels in $colours colours; $changed pixels changed in 0.3 s"
  [ "$covered" -gt 60000 ] || fail "sprites cover only $covered of 480000 pixels"
  [ "$colours" -gt 150 ] || fail "only $colours colours: the sprites are not tinted in many colours"
  [ "${changed%%.*}" -gt 5000 ] 2>/dev/null || fail "only $changed pixels changed in 0.3 s: the sprites do not move"
fi

# The counter: a panel of (10, 12, 20) at the top left with white text on it, two lines
# ("300 sprites", "<f> fps") in DejaVu Sans at 18 px.
if [ -f "$(dirname "$example")/DejaVuSans.ttf" ]; then
  convert "$work/first.png" -crop 160x60+0+0 +repage "$work/counter.png"
  read -r panel _ <<<"$(measure "$work/counter.png" 'r == 10 && g == 12 && b == 20')"
  read -r white _ _ left top right bottom <<<"$(measure "$work/counter.png" 'r > 200 && g > 200 && b > 200')"
  echo "counter: $panel panel pixels, $white white pixels from ($left, $top) to ($right, $bottom)"
  [ "$panel" -gt 1500 ] || fail "no dark panel at the top left: $panel pixels of (10, 12, 20)"
  [ "$white" -gt 150 ] || fail "no text on the panel: $white white pixels"
  [ "$top" -ge 2 ] && [ "$bottom" -le 50 ] && [ "$right" -gt 60 ] ||
    fail "the counter's text spans ($left, $top) to ($right, $bottom), not two lines at the top left"
else
  fail "the build did not put DejaVuSans.ttf beside the example"
fi

# Each click adds one sprite, which the title counts.
xdotool mousemove --window "$xid" 300 300 click 1
poll 10 title_shows 301 || fail "after a click the title shows \"$(title)\", not 301 sprites"
xdotool mousemove --window "$xid" 500 200 click 1
poll 10 title_shows 302 || fail "after a second click the title shows \"$(title)\", not 302 sprites"

# The field's frame, (20, 110, 190) two pixels wide along the edges of the field, where the
# camera looks from the start: the right and bottom ends of its pixels in the client area (the
# edges a sprite cannot hide whole).
frame_end() {
  capture_client "$xid" "$work/frame.png"
  local box
  box=$(measure "$work/frame.png" 'r == 20 && g == 110 && b == 190')
  echo "${box#* * * * * }"
}
frame_at() {
  frame=$(frame_end)
  [ "$frame" = "$1" ]
}
frame_at "799 599" || fail "the field's frame ends at $frame, not at the client area's edges"

# Mouse-look: the right button turns it on; the mouse's own movement (through the X server's
# input, below its acceleration's threshold) then moves the camera as far, so that the field's
# right and bottom edges come 30 and 20 pixels nearer. The right button again turns it off, and
# the camera stays where it is.
move_mouse() {
  local i
  for i in $(seq 10); do
    xdotool mousemove_relative -- "$1" "$2"
    sleep 0.02
  done
}
xdotool mousemove --window "$xid" 400 300 click 3
poll 10 title_shows 302 mouse-look || fail "after a right click the title shows \"$(title)\", not mouse-look"
move_mouse 3 2
poll 10 frame_at "769 579" || fail "after the mouse moved 30, 20 in mouse-look the frame ends at $frame, not 769 579"
xdotool click 3
poll 10 title_shows 302 || fail "after a second right click the title shows \"$(title)\", not mouse-look off"
move_mouse -3 -2
sleep 0.3
frame_at "769 579" || fail "with mouse-look off the mouse moved the camera: the frame ends at $frame"
echo "mouse-look: the frame's end moved to $frame"

# A drop from the shell (through the X drag-and-drop protocol, which Wine hands to the window as
# a drop of files): a 48 x 48 magenta picture becomes one more sprite in its own colour, and a
# text file, which is no picture, is named on a third line of the counter, with the image
# loader's message on standard error.
convert -size 48x48 xc:'rgb(255,0,255)' "$work/magenta.png"
echo "not a picture" >"$work/notes.txt"
client=$(timeout 10 xwininfo -children -id "$xid" | awk '/^ +0x/ { print $1; exit }')
read -r left top < <(timeout 10 xwininfo -id "$client" |
  awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }')
if ! python3 "$tools/xdnd-drop.py" "$xid" $((left + 400)) $((top + 300)) "$work/magenta.png" "$work/notes.txt"; then
  fail "the window did not take the drop"
fi
poll 10 title_shows 303 || fail "after the drop the title shows \"$(title)\", not 303 sprites"
capture_client "$xid" "$work/dropped.png"
read -r magenta _ <<<"$(measure "$work/dropped.png" 'r == 255 && g == 0 && b == 255')"
convert "$work/dropped.png" -crop 400x150+0+0 +repage "$work/listed.png"
read -r _ _ _ _ _ right bottom <<<"$(measure "$work/listed.png" 'r == 10 && g == 12 && b == 20')"
echo "drop: $magenta magenta pixels; the counter's panel reaches ($right, $bottom)"
[ "$magenta" -gt 1500 ] || fail "the dropped picture shows $magenta magenta pixels, not a sprite of 48 x 48"
[ "$bottom" -gt 60 ] && [ "$bottom" -le 90 ] && [ "$right" -gt 160 ] ||
  fail "the counter's panel reaches ($right, $bottom), not round a third line naming notes.txt"
expected="Failed to load image \"Z:${work//\//\\}\\notes.txt\". Reason: Image not of any known type, or corrupt"
grep -qxF "$expected" <(tr -d '\r' <"$work/stderr") ||
  fail "standard error does not say \"$expected\": $(head -c 500 "$work/stderr")"

# F11 switches to borderless fullscreen, the client area covering the screen, and back.
client_size() {
  timeout 10 xwininfo -id "$client" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }'
}
size_is() {
  size=$(client_size)
  [ "$size" = "$1" ]
}
screen=$(timeout 10 xwininfo -root | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
press "$xid" F11
poll 10 size_is "$screen" || fail "after F11 the client area measures $size, not the screen's $screen"
press "$xid" F11
poll 10 size_is "800 600" || fail "after F11 again the client area measures $size, not 800 600"

# Escape ends the program with status 0.
escape_ends_it "$xid"
finish
