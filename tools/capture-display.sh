#!/usr/bin/env bash
# Saves a picture of the whole X display as a PNG, with the OpenGL drawing of child windows put
# where it shows. Wine draws a child window's OpenGL into an X window of its own, parked under
# a 1x1 off-screen parent, so a capture of the root alone shows such a panel blank. Each of
# those X windows is captured on its own and pasted at the screen rectangle of its Windows
# window, given in the order the windows were created (which is the order of their X ids).
#   capture-display.sh <out.png> [x,y,width,height ...]
set -euo pipefail

out=$1
shift
targets=("$@")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A capture holds the display while it runs: one that does not end is stopped.
timeout 20 import -window root "$work/root.png"

mapfile -t parts < <(bash "$(dirname "${BASH_SOURCE[0]}")/gl-child-windows.sh")

composite=("$work/root.png")
count=${#targets[@]}
[ "${#parts[@]}" -lt "$count" ] && count=${#parts[@]}
for ((i = 0; i < count; i++)); do
  IFS=, read -r x y width height <<<"${targets[$i]}"
  part="$work/part$i.png"
  if timeout 10 import -window "${parts[$i]}" -crop "${width}x${height}+0+0" +repage "$part" 2>/dev/null; then
    composite+=("$part" -geometry "+$x+$y" -composite)
  fi
done

convert "${composite[@]}" "$out"
