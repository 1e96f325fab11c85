#!/usr/bin/env bash
# Prints the X ids of the windows into which Wine draws the OpenGL of child windows, oldest
# (lowest id) first: the children of the 1x1 X windows Wine parks at (-1, -1).
set -euo pipefail
xwininfo -root -tree 2>/dev/null | awk '
  / 1x1\+-1\+-1 / { parent_indent = match($0, /[^ ]/); inside = 1; next }
  inside {
    indent = match($0, /[^ ]/)
    if (indent <= parent_indent) { inside = 0; next }
    if ($1 ~ /^0x/) print $1
  }' | while read -r id; do printf '%d %s\n' "$id" "$id"; done | sort -n -u | awk '{ print $2 }'
