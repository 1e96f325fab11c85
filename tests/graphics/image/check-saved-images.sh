#!/usr/bin/env bash
# Opens every picture the graphics tests saved with ImageMagick, a decoder independent of the
# library's, and checks it against the manifest the tests wrote beside them: the format, the
# size, and the pixels (exactly as RGBA, or within an error on red, green and blue).
#   check-saved-images.sh <saved folder> [<ImageMagick's bin folder>]
set -uo pipefail

folder=${1:?usage: check-saved-images.sh <saved folder> [ImageMagick bin folder]}
bin=${2:-/usr/bin}
manifest="$folder/manifest.txt"
[ -s "$manifest" ] || { echo "no saved pictures listed in $manifest" >&2; exit 1; }

failures=0
checked=0
fail() {
  echo "FAILED $1: $2" >&2
  failures=$((failures + 1))
}

while read -r name format width height mode; do
  file="$folder/$name"
  checked=$((checked + 1))
  found=$("$bin/identify" -format '%m %w %h' "$file" 2>&1) || { fail "$name" "$found"; continue; }
  [ "$found" = "$format $width $height" ] ||
    { fail "$name" "found '$found', expected '$format $width $height'"; continue; }

  case $mode in
  exact)
    # ImageMagick keeps a TGA's rows in file order and records the origin: -auto-orient applies it.
    if ! "$bin/convert" "$file" -auto-orient -depth 8 rgba:- | cmp -s - "$file.rgba"; then
      fail "$name" "pixels differ from $name.rgba"
    fi
    ;;
  near:*)
    tolerance=${mode#near:}
    # PAE: the peak absolute error over every channel, shown as "quantum (fraction)".
    result=$("$bin/compare" -metric PAE "$file" -size "${width}x${height}" -depth 8 \
      "rgb:$file.rgb" null: 2>&1)
    error=$(echo "$result" | sed -n 's/.*(\([0-9.e+-]*\)).*/\1/p')
    if [ -z "$error" ]; then
      fail "$name" "compare said: $result"
    elif ! awk -v e="$error" -v t="$tolerance" 'BEGIN { exit !(e * 255 <= t + 0.5) }'; then
      fail "$name" "largest error $(awk -v e="$error" 'BEGIN { printf "%.1f", e * 255 }'), allowed $tolerance"
    fi
    ;;
  *)
    fail "$name" "unknown comparison '$mode'"
    ;;
  esac
done <"$manifest"

echo "$checked saved pictures checked, $failures failed"
[ "$failures" -eq 0 ]
