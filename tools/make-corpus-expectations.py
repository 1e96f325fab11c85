#!/usr/bin/env python3
"""Writes what the image corpus test expects of each picture in the corpus that tools/setup.sh
unpacks (deps/corpus): a manifest, one line per file, "<kind> <file> <width> <height>", and for
each picture that must decode, <file>.rgba, its 8-bit RGBA pixels (rows top to bottom) as
ImageMagick decodes them.

  make-corpus-expectations.py <corpus folder> <output folder> <ImageMagick's convert>

Kinds: png (8 bits or fewer a sample), png16 (16-bit samples), corrupt (PngSuite's x*.png,
which must fail), jpeg, jpeg12 (12-bit samples, which the library refuses), bmp, ppm. The
library does not apply a PNG's colour chunks (gAMA, cHRM, sRGB, iCCP), while ImageMagick turns
a gAMA of 1.0 into sRGB: ImageMagick is given a copy without them. A missing corpus leaves an
empty manifest; the test then says where the corpus should be.
"""
import os
import struct
import subprocess
import sys
import tempfile

COLOUR_CHUNKS = {b"gAMA", b"cHRM", b"sRGB", b"iCCP"}
FOLDERS = ("pngsuite", "libpng", "jpeg")


def png_chunks(data):
    """The PNG's chunks after its signature, each (type, whole chunk bytes)."""
    position = 8
    while position + 12 <= len(data):
        (length,) = struct.unpack(">I", data[position : position + 4])
        end = position + 12 + length
        yield data[position + 4 : position + 8], data[position:end]
        position = end


def png_kind(name, data):
    if name.startswith("x"):
        return "corrupt"
    return "png16" if data[24] == 16 else "png"


def jpeg_precision(data):
    """The sample precision of the first frame header (SOF0 to SOF15 but DHT, JPG, DAC)."""
    position = 2
    while position + 4 <= len(data):
        if data[position] != 0xFF:
            position += 1
            continue
        marker = data[position + 1]
        if 0xC0 <= marker <= 0xCF and marker not in (0xC4, 0xC8, 0xCC):
            return data[position + 4]
        if marker == 0xFF or 0xD0 <= marker <= 0xD9:
            position += 1 if marker == 0xFF else 2
            continue
        (length,) = struct.unpack(">H", data[position + 2 : position + 4])
        position += 2 + length
    return 8


def kind_of(name, data):
    extension = os.path.splitext(name)[1].lower()
    if extension == ".png":
        return png_kind(name, data)
    if extension == ".jpg":
        return "jpeg12" if jpeg_precision(data) == 12 else "jpeg"
    return extension[1:]


def decode(convert, path, data, kind, target, work):
    """Writes the file's RGBA bytes as ImageMagick reads them to target; returns its size."""
    if kind.startswith("png"):
        stripped = os.path.join(work, "stripped.png")
        with open(stripped, "wb") as out:
            out.write(data[:8])
            for chunk_type, chunk in png_chunks(data):
                if chunk_type not in COLOUR_CHUNKS:
                    out.write(chunk)
        path = stripped
    size = subprocess.run(
        [convert, path, "-depth", "8", "-print", "%w %h", "rgba:" + target],
        check=True,
        capture_output=True,
        text=True,
    ).stdout.split()
    width, height = int(size[0]), int(size[1])
    if os.path.getsize(target) != width * height * 4:
        sys.exit(f"{path}: ImageMagick wrote {os.path.getsize(target)} bytes for "
                 f"{width} x {height} pixels")
    return width, height


def main():
    corpus, output, convert = sys.argv[1:4]
    os.makedirs(output, exist_ok=True)
    lines = []
    with tempfile.TemporaryDirectory() as work:
        for folder in FOLDERS:
            source = os.path.join(corpus, folder)
            if not os.path.isdir(source):
                continue
            for directory, folders, names in os.walk(source):
                folders.sort()
                relative_directory = os.path.relpath(directory, corpus).replace(os.sep, "/")
                os.makedirs(os.path.join(output, relative_directory), exist_ok=True)
                for name in sorted(names):
                    path = os.path.join(directory, name)
                    with open(path, "rb") as file:
                        data = file.read()
                    kind = kind_of(name, data)
                    relative = relative_directory + "/" + name
                    width = height = 0
                    if kind not in ("corrupt", "jpeg12"):
                        target = os.path.join(output, relative + ".rgba")
                        width, height = decode(convert, path, data, kind, target, work)
                    lines.append(f"{kind} {relative} {width} {height}\n")
    with open(os.path.join(output, "manifest.txt"), "w") as manifest:
        manifest.writelines(lines)


if __name__ == "__main__":
    main()
