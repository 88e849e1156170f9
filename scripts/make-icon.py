#!/usr/bin/env python3
"""Writes res/Trellwick.ico: a wooden trellis panel with a green leaf,
transparent background: 32x32 and 16x16 images drawn by hand, and for the
larger scales 20, 24, 40, 48 and 64 pixels, drawn by whole pixels from the
16x16 image (20) or the 32x32 one (the others), so that none is what the
system makes by scaling the frame of 16 for the 150% caption. Every frame is
a paletted PNG of the standard 16 colours, which keeps them small (Windows
reads PNG frames since Vista)."""

import os
import struct
import zlib

# The standard 16-colour Windows palette, as (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# Map characters to palette indices; '.' is transparent.
INK = {
    '.': None,
    'K': 0,   # black outline
    'g': 2,   # dark green
    'o': 3,   # dark yellow (wood)
    'G': 10,  # bright green
}

ICON_32 = [
    "................................",
    ".KKKKKKKKKKKKKKKKKKKKKKKK.......",
    ".KooooooooooooooooooooooK.......",
    ".KooooooooooooooooooooooK.......",
    ".Koooo.....oooo.....ooooK.......",
    ".Koo.oo...oo..oo...oo.ooK.......",
    ".Koo..oo.oo....oo.oo..ooK.......",
    ".Koo...ooo......ooo...ooK.......",
    ".Koo...ooo......ooo...ooK.......",
    ".Koo..oo.oo....oo.oo..ooK.......",
    ".Koo.oo...oo..oo...oo.ooK.......",
    ".Koooo.....oooo.....ooooK.......",
    ".Kooo.......oo.......oooK....KK.",
    ".Koooo.....oooo.....ooooK.KKKGGK",
    ".Koo.oo...oo..oo...oo.ooKKGGGGgK",
    ".Koo..oo.oo....oo.oo..KKGGGGggK.",
    ".Koo...ooo......ooo..KGGGGGgggK.",
    ".Koo...ooo......oooKKGGGGGgGggK.",
    ".Koo..oo.oo....oo.KGGGGGGgGGgK..",
    ".Koo.oo...oo..oo.KGGGGGGgGGggK..",
    ".Koooo.....oooo.KGGGGGGgGGGgK...",
    ".Kooo.......oo.KGGGGGGgGGGggK...",
    ".KoooooooooooooKGGGGGgGGGggK....",
    ".KooooooooooooKGGGGGgGGGggK.....",
    ".KKKKKKKKKKKKKKGGGGgGGGGggK.....",
    "..............KGGGgGGGGggK......",
    "..............KGGgGGGgggK.......",
    "..............KGgGGggggK........",
    "..............KgggggKK..........",
    ".............KgKKKKK............",
    "............KgK.................",
    ".............K..................",
]

ICON_16 = [
    "KKKKKKKKKKKKKK..",
    "KooooooooooooK..",
    "Koo..o..o..ooK..",
    "Ko.oo....oo.oK..",
    "Ko.oo....oo.oK..",
    "Koo..o..o..ooKKK",
    "Ko....oo....KKGK",
    "Ko....oo..KKGGgK",
    "Koo..o..oKGGGgGK",
    "Ko.oo...KGGGgGGK",
    "Ko.oo..KGGGgGGgK",
    "Koo..oKGGGgGGgK.",
    "KoooooKGGgGGgK..",
    "KKKKKKKGgGggKK..",
    "......KgKKKK....",
    ".....Kg.........",
]


def scaled(rows, size):
    """The picture at another size, each pixel taken from the nearest source pixel."""
    n = len(rows)
    return ["".join(rows[y * n // size][x * n // size] for x in range(size)) for y in range(size)]


def png(rows):
    """One icon image as a 4-bit paletted PNG; index 0 is transparent."""
    size = len(rows)
    inks = [i for i in sorted(set(v for v in INK.values() if v is not None))]
    index = {c: (0 if v is None else 1 + inks.index(v)) for c, v in INK.items()}
    raw = b""
    for row in rows:
        nibbles = [index[c] for c in row] + [0]
        raw += b"\0" + bytes((nibbles[x] << 4) | nibbles[x + 1] for x in range(0, size, 2))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    palette = b"\0\0\0" + b"".join(bytes(PALETTE[i]) for i in inks)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)) +
            chunk(b"PLTE", palette) + chunk(b"tRNS", b"\0") + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def icon(images):
    blobs = [png(rows) for rows in images]
    out = struct.pack("<HHH", 0, 1, len(blobs))  # ICONDIR: reserved, type icon, count
    offset = 6 + 16 * len(blobs)
    for rows, blob in zip(images, blobs):
        size = len(rows)
        out += struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(blob), offset)
        offset += len(blob)
    return out + b"".join(blobs)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "res", "Trellwick.ico")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(icon([ICON_32, ICON_16, scaled(ICON_16, 20), scaled(ICON_32, 24), scaled(ICON_32, 40),
                      scaled(ICON_32, 48), scaled(ICON_32, 64)]))
    print("wrote", path)


if __name__ == "__main__":
    main()
