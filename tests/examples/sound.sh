#!/usr/bin/env bash
# Checks the sound example as a user would meet it, with its output going to the audio test
# harness's private device: the window titled "ZELK sound: 0 clicks", a click that the title
# counts, Escape that ends the program with status 0 and nothing on its standard error (so every
# sound opened and played).
#   sound.sh <wine> <sound.exe> <WindowInspector.exe>
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The example runs under tools/audio-sink.sh, which gives it a device that plays into a file.
(cd "$(dirname "$example")" &&
  exec bash "$tools/audio-sink.sh" -- "$wine" "$example" >"$work/stdout" 2>"$work/stderr") &
example_pid=$!

xid=$(wait_window '^ZELK sound: 0 clicks$' 30) || {
  fail "no window titled \"ZELK sound: 0 clicks\" appeared$(how_it_ended)"
  finish
}

title() {
  timeout 10 xdotool getwindowname "$xid" 2>/dev/null
}
title_is() {
  [ "$(title)" = "$1" ]
}

sleep 0.5
xdotool mousemove --window "$xid" 100 180 sleep 0.2 mousemove --window "$xid" 540 180 click 1
poll 10 title_is "ZELK sound: 1 click" || fail "after a click the title shows \"$(title)\""
xdotool mousemove --window "$xid" 320 100 click 1
poll 10 title_is "ZELK sound: 2 clicks" || fail "after a second click the title shows \"$(title)\""

escape_ends_it "$xid" quiet
finish
