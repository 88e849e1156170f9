#!/usr/bin/env python3
"""Rebuilds the two button pictures from CC0 photographs of Debian's
python3-skimage package, byte for byte the same on every run.

  res/PictureButton.bmp  bitmap 201: 80 x 80, 8 bits per pixel (coffee.png)
  res/BitmapButton.bmp   bitmap 202: 324 x 81, 8 bits per pixel, four 81 x 81
                         variants of one picture (chelsea.png): plain, inside a
                         thin coloured frame, inside a light frame, darkened grey

Usage: make-pictures.py [DIR]   DIR holds coffee.png and chelsea.png; without
it the package is fetched with apt-get download and unpacked in a temporary
folder. The inputs are checked against the hashes below, and everything after
that is plain integer arithmetic, so the output does not depend on the machine.
"""
import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import zlib

PACKAGE = "python3-skimage=0.19.3-8"
DATA_DIR = "usr/lib/python3/dist-packages/skimage/data"
SOURCES = {
    "coffee.png": "cc02f8ca188b167c775a7101b5d767d1e71792cf762c33d6fa15a4599b5a8de7",
    "chelsea.png": "596aa1e7cb875eb79f437e310381d26b338a81c2da23439704a73c4651e8c4bb",
}
HERE = os.path.dirname(os.path.abspath(__file__))
RES = os.path.join(HERE, "..", "res")


def read_png(path):
    """Decodes an 8-bit RGB or RGBA PNG without interlace into rows of (r, g, b)."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f"{path}: only 8-bit RGB or RGBA without interlace is read")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                best = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + best) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return rows


def crop_and_shrink(rows, left, top, size, factor):
    """The square at (left, top) of size * factor pixels, averaged down to size."""
    out = []
    for y in range(size):
        line = []
        for x in range(size):
            total = [0, 0, 0]
            for dy in range(factor):
                for dx in range(factor):
                    pixel = rows[top + y * factor + dy][left + x * factor + dx]
                    for c in range(3):
                        total[c] += pixel[c]
            n = factor * factor
            line.append(tuple((t + n // 2) // n for t in total))
        out.append(line)
    return out


def framed(picture, width, colour):
    size = len(picture)
    return [[colour if min(x, y, size - 1 - x, size - 1 - y) < width else picture[y][x] for x in range(size)]
            for y in range(size)]


def darkened_grey(picture):
    # Grey tones from the usual luma weights, at three fifths of their brightness.
    return [[(lambda v: (v, v, v))((299 * r + 587 * g + 114 * b) * 3 // 5000) for (r, g, b) in line]
            for line in picture]


def median_cut(pixels, count):
    """A palette of up to count colours: boxes split at the median of their widest channel."""
    boxes = [sorted(pixels)]
    while len(boxes) < count:
        def spread(box):
            return max(max(p[c] for p in box) - min(p[c] for p in box) for c in range(3))
        candidates = [b for b in boxes if len(b) > 1 and spread(b) > 0]
        if not candidates:
            break
        box = max(candidates, key=lambda b: (spread(b), len(b)))
        boxes.remove(box)
        channel = max(range(3), key=lambda c: (max(p[c] for p in box) - min(p[c] for p in box), -c))
        box.sort(key=lambda p: (p[channel], p))
        half = len(box) // 2
        boxes += [box[:half], box[half:]]
    palette = []
    for box in boxes:
        n = len(box)
        palette.append(tuple((sum(p[c] for p in box) + n // 2) // n for c in range(3)))
    return sorted(set(palette))


def nearest(palette, cache, pixel):
    if pixel not in cache:
        cache[pixel] = min(range(len(palette)),
                           key=lambda i: (sum((palette[i][c] - pixel[c]) ** 2 for c in range(3)), i))
    return cache[pixel]


def write_bmp(path, rows):
    """An 8-bit bottom-up BMP with its own palette of at most 256 colours."""
    height, width = len(rows), len(rows[0])
    pixels = [p for line in rows for p in line]
    palette = median_cut(pixels, 256)
    cache = {}
    stride = (width + 3) & ~3
    image = bytearray()
    for line in reversed(rows):
        image += bytes(nearest(palette, cache, p) for p in line) + bytes(stride - width)
    colours = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(colours)
    header = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(image), 2835, 2835, len(palette), 0)
    with open(path, "wb") as out:
        out.write(header + info + colours + bytes(image))


def fetch_sources(folder):
    subprocess.run(["apt-get", "download", PACKAGE], cwd=folder, check=True)
    deb = [name for name in os.listdir(folder) if name.endswith(".deb")][0]
    subprocess.run(["dpkg-deb", "-x", deb, "unpacked"], cwd=folder, check=True)
    return os.path.join(folder, "unpacked", DATA_DIR)


def main():
    if len(sys.argv) > 1:
        make(sys.argv[1])
        return
    with tempfile.TemporaryDirectory(prefix="trellwick-pictures-") as folder:
        os.chmod(folder, 0o755)  # apt-get downloads as its own user where it can
        make(fetch_sources(folder))


def make(source):
    for name, expected in SOURCES.items():
        digest = hashlib.sha256(open(os.path.join(source, name), "rb").read()).hexdigest()
        if digest != expected:
            raise SystemExit(f"{name}: sha256 {digest}, expected {expected}")

    coffee = read_png(os.path.join(source, "coffee.png"))
    write_bmp(os.path.join(RES, "PictureButton.bmp"), crop_and_shrink(coffee, 80, 0, 80, 5))

    cat = crop_and_shrink(read_png(os.path.join(source, "chelsea.png")), 105, 12, 81, 3)
    variants = [cat, framed(cat, 2, (0, 102, 204)), framed(cat, 4, (236, 236, 236)), darkened_grey(cat)]
    strip = [sum((variant[y] for variant in variants), []) for y in range(81)]
    write_bmp(os.path.join(RES, "BitmapButton.bmp"), strip)


if __name__ == "__main__":
    main()
