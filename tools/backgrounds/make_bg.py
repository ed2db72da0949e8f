#!/usr/bin/env python3
"""Draws the main window's background tile, resources/app/bg.png.

The window tiles the picture from its top-left corner in steps of the
picture's width and height, so every pattern here repeats exactly over the
tile: a pale blue ground that darkens gently towards the middle of each row
of tiles, a fine diagonal weave, and one small diamond per tile. Run it
after a change and commit both files:

    python3 tools/backgrounds/make_bg.py
"""
import math
import os
import struct
import zlib

WIDTH, HEIGHT = 120, 90
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "app", "bg.png")

BASE = (233, 241, 250)   # pale blue
SHADE = (214, 228, 244)  # the weave and the middle of a row
MARK = (186, 206, 232)   # the diamond


def mix(a, b, t):
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def pixel(x, y):
    # A soft band across each row of tiles (period: the tile's height).
    band = 0.5 - 0.5 * math.cos(2 * math.pi * y / HEIGHT)
    colour = mix(BASE, SHADE, 0.35 * band)
    # Two diagonal families of thin lines, 30 px apart along x, 30 along y:
    # both periods divide the tile's width and height.
    if (x + y) % 30 == 0 or (x - y) % 30 == 0:
        colour = mix(colour, SHADE, 0.8)
    # One diamond per tile, off centre so a misplaced tile shows.
    cx, cy = 84, 27
    if abs(x - cx) + abs(y - cy) <= 5:
        colour = MARK if abs(x - cx) + abs(y - cy) <= 3 else mix(colour, MARK, 0.5)
    return colour


def png(width, height, rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(v for px in row for v in px) for row in rows)
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    rows = [[pixel(x, y) for x in range(WIDTH)] for y in range(HEIGHT)]
    with open(OUT, "wb") as f:
        f.write(png(WIDTH, HEIGHT, rows))


if __name__ == "__main__":
    main()
