#!/usr/bin/env bash
# Checks the shader example as a user would see it: the checkerboard in the window swaying and
# tinted as the shader draws it, changing over time; Escape ends the program with status 0;
# without shader support it says so and ends with status 1.
#   shader.sh <wine> <shader.exe> <WindowInspector.exe>
. "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# What the shader should draw at some time t: light squares of colour
# 255 * (0.5 + 0.5 cos(t + (0, 2.094, 4.189))), dark ones, and square edges that sway. Prints
# "ok t light dark sway" or "bad <why>" for one capture of the 640 x 480 client area.
judge() {
  pixels "$1" | awk '
    {
      x = $1; y = $2; r = $3; g = $4; b = $5
      max = r > g ? r : g; if (b > max) max = b
      light = max > 120
      if (light) { lights++; colours[r " " g " " b]++ } else if (max <= 60) darks++
      # Where each row first turns from the kind of its first pixel to the other kind.
      if (x == 0) { first = light; found = 0 }
      else if (!found && light != first && (light || max <= 60)) {
        found = 1
        if (!rows++ || x < leftmost) leftmost = x
        if (rows == 1 || x > rightmost) rightmost = x
      }
    }
    END {
      for (c in colours) if (colours[c] > best) { best = colours[c]; colour = c }
      split(colour, channel, " ")
      if (lights < 100000 || darks < 100000) { printf "bad %d light and %d dark pixels of 307200, expected about half each\n", lights, darks; exit }
      a = 2.094; cr = 2 * channel[1] / 255 - 1; cg = 2 * channel[2] / 255 - 1
      t = atan2((cr * cos(a) - cg) / sin(a), cr)
      expected = 255 * (0.5 + 0.5 * cos(t + 4.189))
      if (channel[3] - expected > 12 || expected - channel[3] > 12) { printf "bad the light squares are (%s), no hue of the shader\n", colour; exit }
      sway = rightmost - leftmost
      if (sway < 20) { printf "bad the square edges sway by %d pixels, expected about 38\n", sway; exit }
      printf "ok %.3f %d %d %d\n", t, lights, darks, sway
    }'
}

start_example
xid=$(wait_window '^ZELK shader$' 30) || {
  fail "no window titled \"ZELK shader\" appeared$(how_it_ended)"
  finish
}

# Two captures a second apart: each as the shader draws it, at two different times.
shot() {
  rest="no capture of 640 x 480"
  capture_client "$xid" "$work/$1.png" && [ "$(picture_size "$work/$1.png")" = "640 480" ] ||
    return 1
  read -r verdict rest <<<"$(judge "$work/$1.png")"
  [ "$verdict" = ok ]
}
times=()
for name in first second; do
  [ "$name" = second ] && sleep 1
  if poll 15 shot "$name"; then
    read -r t lights darks sway <<<"$rest"
    echo "$name capture: hue time $t, $lights light and $darks dark pixels, edges sway by $sway"
    times+=("$t")
  else
    fail "$name capture: $rest$(how_it_ended)"
  fi
done
if [ "${#times[@]}" = 2 ]; then
  changed=$(compare -metric AE "$work/first.png" "$work/second.png" null: 2>&1)
  [ "${changed%%.*}" -gt 30000 ] 2>/dev/null || fail "only $changed pixels changed in a second"
  # The hue moves on by a radian a second, whatever the frame rate.
  awk -v a="${times[0]}" -v b="${times[1]}" 'BEGIN {
    d = b - a; while (d < 0) d += 6.2832; exit !(d > 0.5 && d < 4) }' ||
    fail "the hue went from time ${times[0]} to ${times[1]}, not about a second on"
fi

# Escape ends the program with status 0.
escape_ends_it "$xid"

# Without shader support (Mesa told to hide it) the example says so and ends with status 1.
start_example MESA_EXTENSION_OVERRIDE=-GL_ARB_shader_objects
wait_example 30
[ "$status" = 1 ] || fail "without shaders: exit status $status, expected 1"
grep -q "This example needs GLSL shaders" "$work/stderr" ||
  fail "without shaders: no message on standard error: $(cat "$work/stderr")"
stop_example
finish
