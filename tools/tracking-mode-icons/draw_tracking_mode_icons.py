#!/usr/bin/env python3
"""Draws the map widget's five tracking-mode button images into resources/images.

Each is the AR button's white rounded square with a location arrow pointing up and to the right:
"map-tracking-mode-no-location" a grey outlined arrow struck through (no location), "-no-tracking" a
blue outlined arrow (located, the map does not follow), "-location-tracking" a filled blue arrow,
"-rotational-tracking" a smaller filled arrow inside a turning ring, "-path-tracking" a smaller filled
arrow at the end of a dotted route. Standard library and the portal icons' sampler and PNG writer only:
96 x 96 pixels (48 points at scale 2), 4 x 4 supersampling, written as 8-bit RGBA PNGs. Run from the
repository root:
    python3 tools/tracking-mode-icons/draw_tracking_mode_icons.py
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
# The sampler and the PNG writer of the portal icons' generator, the AR button's rounded square.
sys.path.insert(0, os.path.join(HERE, "..", "portal-icons"))
sys.path.insert(0, os.path.join(HERE, "..", "ar-button-icons"))
from draw_portal_icons import inside, png, render_shape, write_image  # noqa: E402
from draw_ar_button_icons import SIZE, in_rounded_square  # noqa: E402

BACKGROUND = (0xFF, 0xFF, 0xFF)
BLUE = (0x34, 0x6D, 0xF1)
GREY = (0x90, 0x95, 0xA2)
OUTLINE = 4.5

# The arrow about its centre at scale 1: tip, left wing, notch, right wing (y grows downwards).
ARROW = [(22, -23), (-24, -3), (-4, 3), (2, 23)]


def arrow(cx, cy, scale):
    return [(cx + scale * x, cy + scale * y) for x, y in ARROW]


def segment_distance(x, y, a, b):
    dx, dy = b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (a[0] + t * dx), y - (a[1] + t * dy))


def edge_distance(polygon, x, y):
    return min(segment_distance(x, y, polygon[i], polygon[(i + 1) % len(polygon)]) for i in range(len(polygon)))


def in_outline(polygon, x, y):
    return inside(polygon, x, y) and edge_distance(polygon, x, y) <= OUTLINE


def no_location(x, y):
    # The stroke runs from top-left to bottom-right, with a white margin cut through the arrow beside it.
    stroke = segment_distance(x, y, (22, 22), (74, 74))
    if stroke <= 3.5:
        return GREY
    if stroke <= 7.5:
        return BACKGROUND
    return GREY if in_outline(arrow(48, 49, 1.0), x, y) else BACKGROUND


def no_tracking(x, y):
    return BLUE if in_outline(arrow(48, 49, 1.0), x, y) else BACKGROUND


def location_tracking(x, y):
    return BLUE if inside(arrow(48, 49, 1.0), x, y) else BACKGROUND


def rotational_tracking(x, y):
    if inside(arrow(48, 49, 0.55), x, y):
        return BLUE
    # A ring open at the top-left, its arrowhead at the open end turning clockwise.
    radius = math.hypot(x - 48, y - 48)
    angle = math.degrees(math.atan2(y - 48, x - 48)) % 360
    if 30 <= radius <= 35 and not 200 <= angle <= 250:
        return BLUE
    return BLUE if inside(RING_HEAD, x, y) else BACKGROUND


def ring_head(angle, radius=32.5, half_width=7.5, length=11):
    """The arrowhead at the ring's end at `angle` (degrees), pointing on along the ring."""
    a = math.radians(angle)
    px, py = 48 + radius * math.cos(a), 48 + radius * math.sin(a)
    rx, ry = math.cos(a), math.sin(a)
    tx, ty = -math.sin(a), math.cos(a)
    return [(px + half_width * rx, py + half_width * ry), (px + length * tx, py + length * ty),
            (px - half_width * rx, py - half_width * ry)]


RING_HEAD = ring_head(200)


def path_tracking(x, y):
    if inside(arrow(60, 36, 0.55), x, y):
        return BLUE
    for cx, cy in ((47, 52), (36, 63), (25, 74)):
        if math.hypot(x - cx, y - cy) <= 4.5:
            return BLUE
    return BACKGROUND


IMAGES = {
    "map-tracking-mode-no-location": no_location,
    "map-tracking-mode-no-tracking": no_tracking,
    "map-tracking-mode-location-tracking": location_tracking,
    "map-tracking-mode-rotational-tracking": rotational_tracking,
    "map-tracking-mode-path-tracking": path_tracking,
}


def main():
    for name, glyph in IMAGES.items():
        def shape(x, y, glyph=glyph):
            return glyph(x, y) if in_rounded_square(x, y) else None

        write_image(name, png(render_shape(SIZE, shape), SIZE, SIZE))


if __name__ == "__main__":
    main()
