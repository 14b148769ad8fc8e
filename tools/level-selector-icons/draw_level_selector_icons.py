#!/usr/bin/env python3
"""Draws the level selector's two images into resources/images: "caret-up", the hint of levels above
(the selector turns it upside down for levels below), and "current-level", the mark of the user's level.

Standard library only, with the portal icons' polygon filler and PNG writer. Run from the repository
root:
    python3 tools/level-selector-icons/draw_level_selector_icons.py
"""
import importlib.util
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location(
    "draw_portal_icons", os.path.join(HERE, "..", "portal-icons", "draw_portal_icons.py"))
icons = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(icons)


def circle(cx, cy, radius, steps=48):
    return [(cx + radius * math.cos(2 * math.pi * i / steps), cy + radius * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


IMAGES = {
    # A chevron pointing up, 12 x 6 points, in the selector's grey.
    "caret-up": (12, 6, (0x90, 0x95, 0xA2), [[(0, 5), (6, 0), (12, 5), (10.5, 6), (6, 2.2), (1.5, 6)]]),
    # A dot in the selected title's blue, 8 x 8 points.
    "current-level": (8, 8, (0x34, 0x6D, 0xF1), [circle(4, 4, 3.5)]),
}


def main():
    for name, (width, height, colour, polygons) in IMAGES.items():
        icons.write_image(name, icons.png(icons.render(polygons, width, height, colour), width, height))


if __name__ == "__main__":
    main()
