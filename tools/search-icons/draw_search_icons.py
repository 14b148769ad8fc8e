#!/usr/bin/env python3
"""Draws the search screens' three icons into resources/images: the magnifier of the search bar
("search-icon"), the bar's collapse arrow ("search-down-arrow") and the group footer's arrow
("search-more-arrow-down", turned by the footer when the group is open).

Filled and written as the portal icons are (tools/portal-icons). Run from the repository root:
    python3 tools/search-icons/draw_search_icons.py
"""
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "portal-icons"))
from draw_portal_icons import png, render, write_image  # noqa: E402


def circle(cx, cy, r, steps=48):
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def bar(x0, y0, x1, y1, half_width):
    """A band of the given half width along the segment from (x0, y0) to (x1, y1)."""
    length = math.hypot(x1 - x0, y1 - y0)
    nx, ny = -(y1 - y0) / length * half_width, (x1 - x0) / length * half_width
    return [(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)]


def chevron_down(width, height, thickness):
    """A down-pointing chevron filling the box, its strokes `thickness` high."""
    return [[(0, 0), (width / 2, height - thickness), (width, 0), (width, thickness),
             (width / 2, height), (0, thickness)]]


GREY = (0x90, 0x95, 0xA2)
BLUE = (0x34, 0x6D, 0xF1)
LIGHT_BLUE = (0x96, 0xB3, 0xF8)

ICONS = {
    # A magnifier: a ring with a handle towards the lower right, in the middle of the 48-point button.
    "search-icon": (48, 48, GREY, [circle(21, 21, 9), circle(21, 21, 6.5), bar(27.5, 27.5, 34, 34, 1.6)]),
    # A chevron pointing down: the search collapses.
    "search-down-arrow": (30, 30, BLUE, [[(x + 7, y + 11) for (x, y) in chevron_down(16, 9, 3)[0]]]),
    # The footer's arrow, 17 by 10 points at twice the pixels.
    "search-more-arrow-down": (34, 20, LIGHT_BLUE, chevron_down(34, 20, 5)),
}


def main():
    for name, (width, height, colour, polygons) in ICONS.items():
        write_image(name, png(render(polygons, width, height, colour), width, height))


if __name__ == "__main__":
    main()
