#!/usr/bin/env bash
# Writes the MP3 files the sound file tests decode into a folder, encoded by LAME from test
# signals made here: stereo.mp3 (2 s at 44.1 kHz, 128 kbit/s) and mono-tagged.mp3 (1.5 s at
# 22.05 kHz, variable bitrate, behind an ID3v2 tag).
#   make-sound-fixtures.sh <output folder> <lame>
set -euo pipefail

out=${1:?usage: make-sound-fixtures.sh <output folder> <lame>}
lame=${2:?usage: make-sound-fixtures.sh <output folder> <lame>}
mkdir -p "$out"

python3 - "$out" <<'PYTHON'
import math, random, struct, sys

out = sys.argv[1]
random.seed(7)

def wav(name, channels, rate, seconds):
    frames = int(rate * seconds)
    data = bytearray()
    for f in range(frames):
        for c in range(channels):
            v = 9000 * math.sin(2 * math.pi * (330 + 220 * c) * f / rate)
            v += 4000 * math.sin(2 * math.pi * 2500 * f / rate) + random.randint(-1500, 1500)
            data += struct.pack('<h', int(v))
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * 2 * channels, 2 * channels, 16)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    body += b'data' + struct.pack('<I', len(data)) + bytes(data)
    with open(f'{out}/{name}', 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)

wav('stereo-input.wav', 2, 44100, 2)
wav('mono-input.wav', 1, 22050, 1.5)
PYTHON

"$lame" --silent -b 128 "$out/stereo-input.wav" "$out/stereo.mp3"
"$lame" --silent -V 4 --add-id3v2 --tt "Test tone" "$out/mono-input.wav" "$out/mono-tagged.mp3"
rm -f "$out/stereo-input.wav" "$out/mono-input.wav"
