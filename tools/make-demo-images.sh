#!/usr/bin/env bash
# Draws the demo's two pictures with ImageMagick and writes them as JPEG files into
# demo/resources/. Each shows its orientation at a glance: an arrow pointing up (1) or right (2),
# a large seven-segment digit, and a red square in its top-left corner. The first is smaller
# than a 300 x 400 panel; the second is larger, so the panel clips it.
#   tools/make-demo-images.sh [output folder]
set -euo pipefail

out=${1:-"$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/demo/resources"}
mkdir -p "$out"

# The segments of a digit in a box at (x, y) with the given segment length and thickness.
segments() {
  local digit=$1 x=$2 y=$3 length=$4 thick=$5
  local right=$((x + length)) middle=$((y + length)) bottom=$((y + 2 * length))
  local a="rectangle $x,$y $right,$((y + thick))"
  local b="rectangle $((right - thick)),$y $right,$middle"
  local c="rectangle $((right - thick)),$middle $right,$bottom"
  local d="rectangle $x,$((bottom - thick)) $right,$bottom"
  local e="rectangle $x,$middle $((x + thick)),$bottom"
  local g="rectangle $x,$((middle - thick / 2)) $right,$((middle + thick / 2))"
  case $digit in
    1) echo "$b $c" ;;
    2) echo "$a $b $g $e $d" ;;
  esac
}

convert -size 200x260 gradient:'#2a6fdb-#0b2a5c' \
  -fill '#e03131' -draw 'rectangle 0,0 29,29' \
  -fill '#ffd43b' -draw 'polygon 100,18 150,78 118,78 118,118 82,118 82,78 50,78' \
  -fill white -draw "$(segments 1 70 135 55 14)" \
  -stroke white -strokewidth 4 -fill none -draw 'rectangle 2,2 197,257' \
  -quality 92 "$out/image1.jpg"

convert -size 420x520 gradient:'#2f9e44-#f08c00' \
  -fill '#e03131' -draw 'rectangle 0,0 39,39' \
  -fill '#1c1c1c' -draw 'polygon 330,110 250,50 250,85 90,85 90,135 250,135 250,170' \
  -fill white -draw "$(segments 2 150 220 110 26)" \
  -stroke white -strokewidth 6 -fill none -draw 'rectangle 3,3 416,516' \
  -stroke '#1c1c1c' -strokewidth 3 -draw 'line 0,400 420,400' -draw 'line 300,0 300,520' \
  -quality 92 "$out/image2.jpg"

echo "wrote $out/image1.jpg and $out/image2.jpg"
