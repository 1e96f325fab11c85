#!/usr/bin/env bash
# Checks the sprites example as a user would see it: the window and its title, many tinted
# sprites that move, the counter drawn as white text on a dark panel at the top left, a click
# that adds a sprite, Escape that ends the program with status 0.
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
# Whether the title shows the given number of sprites and a frame rate above zero.
title_shows() {
  [[ $(title) =~ ^ZELK\ sprites:\ $1\ sprites,\ [1-9][0-9]*\ fps$ ]]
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

# Escape ends the program with status 0.
escape_ends_it "$xid"
finish
