#!/usr/bin/env python3
"""Draws SelectAll.bmp, the select-all button's four 32-pixel pictures side by
side (normal, pushed, focused, disabled): three checked boxes, each with a
line of text beside it. Run from this folder; needs only Python."""
import struct

SIZE = 32
STATES = [  # background, box, tick and text colours (red, green, blue); content offset
    ((232, 240, 248), (255, 255, 255), (32, 128, 64), (64, 72, 96), 0),
    ((200, 216, 232), (240, 240, 240), (16, 96, 48), (40, 48, 72), 1),
    ((255, 240, 192), (255, 255, 255), (32, 144, 64), (64, 72, 96), 0),
    ((224, 224, 224), (240, 240, 240), (144, 144, 144), (160, 160, 160), 0),
]


def picture(background, box, tick, text, shift):
    pixels = [[background] * SIZE for _ in range(SIZE)]
    frame = tuple(c // 2 for c in text)
    for row in range(3):
        top = 4 + row * 9 + shift
        left = 4 + shift
        for y in range(top, top + 8):
            for x in range(left, left + 8):
                edge = y in (top, top + 7) or x in (left, left + 7)
                pixels[y][x] = frame if edge else box
        # A tick: down to the right, then up.
        for dx, dy in [(2, 4), (3, 5), (4, 4), (5, 3), (5, 2)]:
            pixels[top + dy][left + dx] = tick
            pixels[top + dy - 1][left + dx] = tick
        for y in (top + 3, top + 4):
            for x in range(left + 11, left + 24):
                pixels[y][x] = text
    return pixels


def main():
    pictures = [picture(*state) for state in STATES]
    width = SIZE * len(pictures)
    row_bytes = (width * 3 + 3) & ~3
    body = bytearray()
    for y in reversed(range(SIZE)):  # bottom-up rows
        row = bytearray()
        for pixels in pictures:
            for red, green, blue in pixels[y]:
                row += bytes((blue, green, red))
        body += row + bytes(row_bytes - len(row))
    header = struct.pack('<2sIHHI', b'BM', 54 + len(body), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, width, SIZE, 1, 24, 0, len(body), 2835, 2835, 0, 0)
    with open('SelectAll.bmp', 'wb') as out:
        out.write(header + info + body)


main()
