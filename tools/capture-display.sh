#!/usr/bin/env bash
# Saves a picture of the whole X display as a PNG.
#   capture-display.sh <out.png>
set -euo pipefail
out=$1
import -window root "$out"
