#!/usr/bin/env python3
"""Draws the debug joystick's four images into resources/images.

"js-analogue-background" is the stick's base (a grey disc with a darker rim), "js-analogue-handle" its
knob (a light disc), "js-button" and "js-button-pressed" the control buttons' backgrounds (a light and a
darker rounded square). Standard library and the portal icons' PNG writer only: 8-bit RGBA PNGs with
4 x 4 supersampling. Run from the repository root:
    python3 tools/joystick-images/draw_joystick_images.py
"""
import os
import sys

# The PNG writer of the portal icons' generator.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "portal-icons"))
from draw_portal_icons import png, render_shape, write_image  # noqa: E402



def disc(size, fill, rim=None, rim_width=0):
    centre = size / 2
    radius = size / 2

    def colour(x, y):
        distance = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
        if distance > radius:
            return None
        if rim is not None and distance > radius - rim_width:
            return rim
        return fill

    return colour


def rounded_square(size, fill, corner):
    def colour(x, y):
        inner = min(max(x, corner), size - corner), min(max(y, corner), size - corner)
        if (x - inner[0]) ** 2 + (y - inner[1]) ** 2 > corner ** 2:
            return None
        return fill

    return colour


IMAGES = {
    "js-analogue-background": (160, disc(160, (0x5A, 0x5F, 0x6B), (0x30, 0x33, 0x3A), 8)),
    "js-analogue-handle": (108, disc(108, (0xD9, 0xDC, 0xE3), (0xA0, 0xA5, 0xB0), 4)),
    "js-button": (70, rounded_square(70, (0xE8, 0xEA, 0xEE), 12)),
    "js-button-pressed": (70, rounded_square(70, (0x90, 0x95, 0xA2), 12)),
}

if __name__ == "__main__":
    for name, (size, shape) in IMAGES.items():
        write_image(name, png(render_shape(size, shape), size, size))
