#!/usr/bin/env python3
"""Draws the direction icons of the guidance header and of the route summary, and the route bar's two
icons, into resources/images.

Standard library and the portal icons' polygon test and PNG writer only: each icon is a few layers of
polygons in a 64 x 64 box, each layer filled in its colour with 4 x 4 supersampling (even-odd rule) over
the layers below it, and written as an 8-bit RGBA PNG. The guidance header's direction icons are white
and fill the box, for the blue header; the route summary draws the same symbols in blue at half size in
the middle of the box, for its white rows whose text starts right after the icon. Run from the
repository root:
    python3 tools/guidance-icons/draw_guidance_icons.py
"""
import math
import os
import sys

# The polygon test, rectangle and PNG writer of the portal icons' generator.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "portal-icons"))
from draw_portal_icons import inside, png, rectangle, write_image  # noqa: E402

SIZE = 64
SAMPLES = 4
WHITE = (0xFF, 0xFF, 0xFF)
BLUE = (0x34, 0x6D, 0xF1)
DARK_BLUE = (0x0B, 0x37, 0x9D)


def circle(cx, cy, r, steps=48):
    return [(cx + r * math.cos(2 * math.pi * i / steps), cy + r * math.sin(2 * math.pi * i / steps))
            for i in range(steps)]


def mirrored(polygons):
    return [[(SIZE - x, y) for x, y in p] for p in polygons]


def flipped(polygons):
    return [[(x, SIZE - y) for x, y in p] for p in polygons]


def scaled(polygons, factor):
    """The polygons shrunk (or grown) by `factor` about the box's centre."""
    middle = SIZE / 2
    return [[(middle + (x - middle) * factor, middle + (y - middle) * factor) for x, y in p]
            for p in polygons]


def render(layers):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            colour, alpha = (0, 0, 0), 0.0
            for layer_colour, polygons in layers:
                covered = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        x = px + (sx + 0.5) / SAMPLES
                        y = py + (sy + 0.5) / SAMPLES
                        if sum(inside(p, x, y) for p in polygons) % 2:
                            covered += 1
                a = covered / (SAMPLES * SAMPLES)
                if a > 0:
                    out = a + alpha * (1 - a)
                    colour = tuple(round((c * a + b * alpha * (1 - a)) / out)
                                   for c, b in zip(layer_colour, colour))
                    alpha = out
            row += bytes(colour) + bytes([round(255 * alpha)])
        rows.append(bytes(row))
    return b"".join(rows)


# Shapes of the white direction icons.
ARROW_UP = [[(32, 6), (50, 26), (38, 26), (38, 58), (26, 58), (26, 26), (14, 26)]]
# Up from the bottom, then a turn to the left with the arrow's head.
TURN_LEFT = [[(40, 58), (40, 30), (24, 30), (24, 42), (6, 24), (24, 6), (24, 18), (52, 18), (52, 58)]]
# Up on the right, over the top and down on the left, ending in a head pointing down.
TURN_BACK = [[(50, 58), (50, 18), (26, 18), (26, 40), (36, 40), (20, 58), (4, 40), (14, 40), (14, 6),
              (62, 6), (62, 58)]]
LIFT_FRAME = [rectangle(12, 6, 52, 58), rectangle(17, 11, 47, 53)]
UP_HEAD = [(32, 15), (43, 28), (21, 28)]
DOWN_HEAD = [(21, 36), (43, 36), (32, 49)]
STEPS = [[(6, 58), (6, 48), (18, 48), (18, 37), (30, 37), (30, 26), (42, 26), (42, 15), (58, 15), (58, 58)]]
SMALL_UP = [[(14, 4), (24, 16), (17, 16), (17, 28), (11, 28), (11, 16), (4, 16)]]
BAND = [[(4, 52), (18, 52), (46, 18), (60, 18), (60, 28), (50, 28), (22, 62), (4, 62)]]
WEDGE = [[(4, 56), (60, 24), (60, 56)], rectangle(4, 58, 60, 62)]
SHUTTLE = [rectangle(8, 10, 56, 50), rectangle(13, 15, 51, 30), rectangle(12, 50, 22, 58),
           rectangle(42, 50, 52, 58)]
FLAG = [rectangle(14, 6, 19, 60), [(19, 8), (52, 16), (19, 32)]]

# The direction symbols by the names' common end; each screen puts its own prefix before it.
DIRECTIONS = {
    "follow-the-line": ARROW_UP,
    "hard-left": TURN_LEFT,
    "hard-right": mirrored(TURN_LEFT),
    "rotate-back": TURN_BACK,
    "lift": LIFT_FRAME + [UP_HEAD, DOWN_HEAD],
    "lift-up": LIFT_FRAME + [[(32, 16), (44, 34), (20, 34)], rectangle(28, 34, 36, 46)],
    "lift-down": LIFT_FRAME + flipped([[(32, 16), (44, 34), (20, 34)], rectangle(28, 34, 36, 46)]),
    "stairs": STEPS,
    "stairs-up": STEPS + SMALL_UP,
    "stairs-down": mirrored(STEPS) + mirrored(flipped(mirrored(SMALL_UP))),
    "escalator-up": BAND + SMALL_UP,
    "escalator-down": mirrored(BAND) + mirrored(flipped(mirrored(SMALL_UP))),
    "ramp-up": WEDGE + SMALL_UP,
    "ramp-down": mirrored(WEDGE) + mirrored(flipped(mirrored(SMALL_UP))),
    "shuttle-station": SHUTTLE,
    "destination-flag": FLAG,
}

ROUTE_SUMMARY_SCALE = 0.5

ICONS = {"pf-direction-" + name: [(WHITE, polygons)] for name, polygons in DIRECTIONS.items()}
ICONS.update({"pf-route-summary-" + name: [(BLUE, scaled(polygons, ROUTE_SUMMARY_SCALE))]
              for name, polygons in DIRECTIONS.items()})
# The route bar's user: a white disc with a blue dot; its flag: a white disc with a dark blue flag.
ICONS["pf-progress-bar-user"] = [(WHITE, [circle(32, 32, 30)]), (BLUE, [circle(32, 32, 16)])]
ICONS["pf-progress-bar-destination-flag"] = [
    (WHITE, [circle(32, 32, 30)]),
    (DARK_BLUE, [rectangle(22, 14, 26, 50), [(26, 15), (46, 21), (26, 31)]]),
]


def main():
    for name, layers in ICONS.items():
        write_image(name, png(render(layers)))


if __name__ == "__main__":
    main()
