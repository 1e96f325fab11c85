#!/usr/bin/env bash
# Writes small valid image files of every format the library reads into a folder, as seeds for
# the image-load fuzzer: the graphics tests' fixtures (tools/make-image-fixtures.sh) and more
# kinds made by ImageMagick from one of them.
#   make-seeds.sh <output folder>
set -euo pipefail

out=${1:?usage: make-seeds.sh <output folder>}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
bash "$root/tools/make-image-fixtures.sh" "$out"
rm -f "$out"/*.rgba

source_picture="$out/rgba.png"
# <output file> <ImageMagick's format prefix, or - for the file's extension> <options...>
while read -r name format options; do
  [ "$format" = - ] && format=
  # shellcheck disable=SC2086
  convert "$source_picture" $options "$format$out/$name"
done <<'LIST'
grey16.png PNG: -colorspace Gray -depth 16
rgb16.png PNG48: -alpha off -depth 16
progressive.jpg - -alpha off -interlace JPEG -quality 80
grey.jpg - -colorspace Gray -quality 80
cmyk.jpg - -alpha off -colorspace CMYK -quality 80
palette8.bmp BMP3: -alpha off -colors 16 -type Palette
palette4.bmp BMP3: -alpha off -colors 8 -depth 4 -type Palette
bitmap.bmp BMP3: -alpha off -monochrome
rgba.bmp BMP: -define bmp:format=bmp4
os2.bmp BMP2: -alpha off
palette.tga TGA: -alpha off -colors 16 -type Palette
image.psd PSD: -alpha on
rgb.psd PSD: -alpha off -compress None
image.hdr HDR: 
ascii.pbm PBM: -monochrome -compress None
ascii.pgm PGM: -colorspace Gray -compress None
ascii.ppm PPM: -alpha off -compress None
bitmap.pbm PBM: -monochrome
grey.pgm PGM: -colorspace Gray
grey16.pgm PGM: -colorspace Gray -depth 16
image.ppm PPM: -alpha off
image89a.gif GIF: -alpha off -colors 8
LIST
