#!/usr/bin/env python3
"""Draws the AR screen's four portal icons (lift, stairs, escalators, ramp) into resources/images.

Standard library only: each icon is a few polygons in a 64 x 64 box, filled with 4 x 4 supersampling
(even-odd rule) and written as an 8-bit RGBA PNG. Run from the repository root:
    python3 tools/portal-icons/draw_portal_icons.py
"""
import os
import struct
import zlib

SIZE = 64
SAMPLES = 4
COLOUR = (0x33, 0x33, 0x33)


def inside(polygon, x, y):
    hit = False
    count = len(polygon)
    for i in range(count):
        x0, y0 = polygon[i]
        x1, y1 = polygon[(i + 1) % count]
        if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
            hit = not hit
    return hit


def rectangle(x0, y0, x1, y1):
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def render(polygons, width=SIZE, height=SIZE, colour=COLOUR):
    rows = []
    for py in range(height):
        row = bytearray([0])  # filter: none
        for px in range(width):
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    if sum(inside(p, x, y) for p in polygons) % 2:
                        covered += 1
            alpha = round(255 * covered / (SAMPLES * SAMPLES))
            row += bytes(colour) + bytes([alpha])
        rows.append(bytes(row))
    return b"".join(rows)


def render_shape(size, shape):
    """Rows of a `size` x `size` RGBA picture: each pixel the mean colour of the samples `shape(x, y)`
    colours (None outside the shape), its alpha the share of samples inside."""
    rows = []
    for py in range(size):
        row = bytearray([0])  # filter: none
        for px in range(size):
            totals = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    colour = shape(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if colour is None:
                        continue
                    for i in range(3):
                        totals[i] += colour[i]
                    totals[3] += 1
            covered = totals[3]
            if covered == 0:
                row += bytes(4)
            else:
                row += bytes(round(totals[i] / covered) for i in range(3))
                row += bytes([round(255 * covered / (SAMPLES * SAMPLES))])
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels, width=SIZE, height=None):
    """An 8-bit RGBA PNG of `width` x `height` pixels (square without a height) from rows that each start
    with filter byte 0."""
    height = width if height is None else height

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
            chunk(b"IEND", b""))


ICONS = {
    # A lift car (a frame with its inside cut out) holding an up and a down arrow.
    "portal-lift-icon": [
        rectangle(10, 6, 54, 58),
        rectangle(15, 11, 49, 53),
        [(32, 14), (43, 27), (21, 27)],
        [(21, 37), (43, 37), (32, 50)],
    ],
    # A flight of four steps rising to the right.
    "portal-stairs-icon": [
        [(6, 58), (6, 48), (18, 48), (18, 37), (30, 37), (30, 26), (42, 26), (42, 15), (58, 15), (58, 58)],
    ],
    # A moving handrail band climbing to the right over two steps, a small step cut into it.
    "portal-escalators-icon": [
        [(4, 52), (18, 52), (46, 18), (60, 18), (60, 28), (50, 28), (22, 62), (4, 62)],
        [(26, 44), (34, 44), (34, 36), (40, 36), (40, 29), (33, 29), (26, 37)],
    ],
    # A ramp: a wedge rising to the right on its floor line.
    "portal-ramp-icon": [
        [(4, 54), (60, 16), (60, 54)],
        rectangle(4, 56, 60, 60),
    ],
}


def write_image(name, data):
    """Stores one PNG under the library's bundled images, wherever the tool is run from."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "images")
    with open(os.path.join(folder, name + ".png"), "wb") as out:
        out.write(data)


def main():
    for name, polygons in ICONS.items():
        write_image(name, png(render(polygons)))


if __name__ == "__main__":
    main()
