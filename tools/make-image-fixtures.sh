#!/usr/bin/env bash
# Writes the small image files the graphics tests decode, with ImageMagick from pixel patterns
# computed here: for each picture NAME it also writes NAME.rgba, the 8-bit RGBA bytes that
# were encoded (rows top to bottom), which a decoder must give back (within a small error for
# the JPEG; the colour of fully transparent pixels is free for the GIF).
#   make-image-fixtures.sh <output folder> [<ImageMagick's convert>]
set -euo pipefail

out=${1:?usage: make-image-fixtures.sh <output folder> [convert]}
convert=${2:-/usr/bin/convert}
width=13
height=7
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# ImageMagick's own text format: one "x,y: (r,g,b,a)" line per pixel.
pattern() {
  awk -v kind="$1" -v W="$width" -v H="$height" 'BEGIN {
    split("255 0 0,0 128 255,20 200 40,250 250 10,90 10 140", palette, ",")
    printf "# ImageMagick pixel enumeration: %d,%d,255,srgba\n", W, H
    for (y = 0; y < H; y++) for (x = 0; x < W; x++) {
      r = (x * 19 + y * 5) % 256; g = (x * 3 + y * 37) % 256; b = (x * y * 11 + 7) % 256; a = 255
      if (kind == "rgba") a = ((x + W * y) * 23) % 256
      if (kind == "gray") { r = (x * 19 + y * 31) % 256; g = r; b = r }
      if (kind == "smooth") { r = 20 + x * 16; g = 10 + y * 30; b = 128 + x * 4 - y * 8 }
      if (kind == "palette" || kind == "transparent") {
        idx = (x + 2 * y) % 5
        split(palette[idx + 1], c, " "); r = c[1]; g = c[2]; b = c[3]
        if (kind == "transparent" && idx == 4) a = 0
      }
      printf "%d,%d: (%d,%d,%d,%d)\n", x, y, r, g, b, a
    }
  }' >"$work/$1.txt"
}

# make <pattern> <file name> <ImageMagick options and output prefix...>
make() {
  local kind=$1 name=$2
  shift 2
  local prefix=${*: -1} options=("${@:1:$#-1}")
  [ -f "$work/$kind.txt" ] || pattern "$kind"
  "$convert" "$work/$kind.txt" "${options[@]}" "$prefix$out/$name"
  "$convert" "$work/$kind.txt" -depth 8 "rgba:$out/$name.rgba"
}

# The PNG colour types must be the ones meant (0 grey, 3 palette, 6 RGBA).
check_png_type() {
  local type
  type=$("$convert" "$out/$1" -format '%[png:IHDR.color-type-orig]' info:)
  [ "$type" = "$2" ] || { echo "$1: PNG colour type $type instead of $2" >&2; exit 1; }
}

make gray gray.png -depth 8 -define png:color-type=0 -define png:bit-depth=8 PNG:
make palette palette.png -define png:color-type=3 PNG8:
make rgba rgba.png PNG32:
make rgba interlaced.png -interlace PNG PNG32:
make smooth photo.jpg -quality 95 -sampling-factor 1x1 JPEG:
make rgb image.bmp -type TrueColor BMP3:
# ImageMagick keeps a TGA's rows in memory order and only records the origin, so the bottom-up
# file is written from the flipped rows.
make rgba image.tga -flip -orient BottomLeft -compress RLE TGA:
make rgba topdown.tga -orient TopLeft TGA:
make transparent image.gif GIF:

# Read back by ImageMagick (turned upright by the recorded origin), the lossless files give the
# pattern they were made from.
for name in gray.png palette.png rgba.png interlaced.png image.bmp image.tga topdown.tga; do
  "$convert" "$out/$name" -auto-orient -depth 8 rgba:- | cmp -s - "$out/$name.rgba" ||
    { echo "$name: ImageMagick reads other pixels than the pattern" >&2; exit 1; }
done

check_png_type gray.png 0
check_png_type palette.png 3
check_png_type rgba.png 6
