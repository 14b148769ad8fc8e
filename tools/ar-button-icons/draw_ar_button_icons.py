#!/usr/bin/env python3
"""Draws the map widget's two AR button images into resources/images.

"ar-launchbutton-blue" (AR ready) is a blue rounded square with a white camera; "ar-launchbutton-white"
(not ready) a white rounded square with a grey camera. Standard library and the portal icons' PNG writer only: 96 x 96 pixels (48 points
at scale 2), 4 x 4 supersampling, written as 8-bit RGBA PNGs. Run from the repository root:
    python3 tools/ar-button-icons/draw_ar_button_icons.py
"""
import os
import sys

# The PNG writer of the portal icons' generator.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "portal-icons"))
from draw_portal_icons import png, render_shape, write_image  # noqa: E402

SIZE = 96
RADIUS = 16


def in_rounded_square(x, y):
    inner = min(max(x, RADIUS), SIZE - RADIUS), min(max(y, RADIUS), SIZE - RADIUS)
    return (x - inner[0]) ** 2 + (y - inner[1]) ** 2 <= RADIUS ** 2


def in_camera(x, y):
    body = 20 <= x <= 76 and 34 <= y <= 72
    bump = 38 <= x <= 58 and 26 <= y <= 34
    lens = (x - 48) ** 2 + (y - 53) ** 2 <= 12 ** 2
    ring = (x - 48) ** 2 + (y - 53) ** 2 <= 7 ** 2
    return (body or bump) and not (lens and not ring)


def render(background, glyph):
    def shape(x, y):
        if not in_rounded_square(x, y):
            return None
        return glyph if in_camera(x, y) else background

    return render_shape(SIZE, shape)


IMAGES = {
    "ar-launchbutton-blue": ((0x34, 0x6D, 0xF1), (0xFF, 0xFF, 0xFF)),
    "ar-launchbutton-white": ((0xFF, 0xFF, 0xFF), (0x90, 0x95, 0xA2)),
}

if __name__ == "__main__":
    for name, (background, glyph) in IMAGES.items():
        write_image(name, png(render(background, glyph), SIZE, SIZE))
