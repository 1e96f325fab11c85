#!/usr/bin/env bash
# Writes the picture the image benchmark decodes, 2048 x 1536 and photo-like (a plasma fractal
# over a gradient, flat shapes with dark outlines for edges, Gaussian grain over everything),
# as picture.png, and made by ImageMagick from it the files of the formats the library reads
# but cannot write: picture.gif, picture.psd, picture.hdr and picture.ppm.
#   make-benchmark-images.sh <output folder> [<ImageMagick's convert>]
set -euo pipefail

out=${1:?usage: make-benchmark-images.sh <output folder> [convert]}
convert=${2:-/usr/bin/convert}
mkdir -p "$out"

"$convert" -seed 20261220 -size 2048x1536 plasma:fractal -blur 0x3 \
  \( -size 2048x1536 gradient:'#1a3060-#f0c070' \) \
  -compose blend -define compose:args=60 -composite \
  -fill '#f4f0e0' -stroke '#202020' -strokewidth 5 \
  -draw 'circle 620,700 620,1080' -draw 'rectangle 1150,260 1820,820' \
  -fill '#305020' -draw 'polygon 200,1500 900,1150 1600,1500' \
  -attenuate 0.4 +noise Gaussian -depth 8 -type TrueColor "PNG24:$out/picture.png"
for format in gif psd hdr ppm; do
  "$convert" "$out/picture.png" "${format^^}:$out/picture.$format"
done
