#!/usr/bin/env bash
# Writes small valid sound files of every format the library reads into a folder, as seeds for
# the audio-load fuzzer: WAV files of every sample format and channel layout written here byte
# by byte, and FLAC, Ogg FLAC, Ogg Vorbis, Opus and MP3 files encoded from some of them by
# Debian's flac, oggenc, opusenc and lame.
#   make-audio-seeds.sh <output folder>
set -euo pipefail

out=${1:?usage: make-audio-seeds.sh <output folder>}
mkdir -p "$out"

python3 - "$out" <<'PYTHON'
import math, struct, sys

out = sys.argv[1]

def samples(frames, channels, bits, is_float):
    data = bytearray()
    for f in range(frames):
        for c in range(channels):
            v = 0.8 * math.sin(2 * math.pi * (220 + 110 * c) * f / 8000)
            if is_float:
                data += struct.pack('<f' if bits == 32 else '<d', v)
            elif bits == 8:
                data += bytes([int(128 + v * 127)])
            else:
                data += int(v * (2 ** (bits - 1) - 1)).to_bytes(bits // 8, 'little', signed=True)
    return bytes(data)

def wav(name, channels, bits, is_float=False, extensible=False, frames=200, rate=8000):
    block = channels * bits // 8
    tag = 0xFFFE if extensible else (3 if is_float else 1)
    fmt = struct.pack('<HHIIHH', tag, channels, rate, rate * block, block, bits)
    if extensible:
        masks = {1: 0x4, 2: 0x3, 3: 0x7, 4: 0x33, 5: 0x37, 6: 0x3F, 7: 0x70F, 8: 0x63F}
        fmt += struct.pack('<HHIH', 22, bits, masks[channels], 3 if is_float else 1)
        fmt += bytes([0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71])
    data = samples(frames, channels, bits, is_float)
    body = b'WAVE' + b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    body += b'data' + struct.pack('<I', len(data)) + data
    with open(f'{out}/{name}', 'wb') as f:
        f.write(b'RIFF' + struct.pack('<I', len(body)) + body)

for bits in (8, 16, 24, 32):
    wav(f'int{bits}-mono.wav', 1, bits)
    wav(f'int{bits}-stereo.wav', 2, bits)
wav('float32.wav', 2, 32, is_float=True)
wav('float64.wav', 1, 64, is_float=True)
for channels in (3, 4, 5, 6, 7, 8):
    wav(f'extensible-{channels}.wav', channels, 16, extensible=True, frames=60)
wav('extensible-float.wav', 2, 32, is_float=True, extensible=True)
wav('encoder-input.wav', 2, 16, frames=4000, rate=44100)
wav('encoder-input-51.wav', 6, 16, extensible=True, frames=2000, rate=48000)
PYTHON

input="$out/encoder-input.wav"
surround="$out/encoder-input-51.wav"
flac --silent --force -o "$out/stereo.flac" "$input"
flac --silent --force -o "$out/51.flac" "$surround"
flac --silent --force --ogg -o "$out/ogg.oga" "$input"
oggenc --quiet -q 0 -o "$out/stereo.ogg" "$input"
oggenc --quiet -q 0 -o "$out/51.ogg" "$surround"
opusenc --quiet --bitrate 16 "$input" "$out/stereo.opus"
opusenc --quiet --bitrate 48 "$surround" "$out/51.opus"
lame --silent -b 32 "$input" "$out/stereo.mp3"
lame --silent -b 32 --add-id3v2 --tt seed "$input" "$out/tagged.mp3"
rm -f "$input" "$surround"
