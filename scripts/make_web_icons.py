#!/usr/bin/env python3
"""Draws the browser page's icons into web/page/ as PNG files, with the HUD pictures' helpers:

    python3 scripts/make_web_icons.py

A white fridge with its freezer door on top and a gold sparkle, on the game's blue. The maskable
icon (the one a phone cuts to its own shape) draws the same picture smaller, so all of it lies
inside the middle circle of 40 % of the width that every shape keeps, and the blue to its edges.
"""

import os

from make_sprites import cover, mix, over, png, rounded_rect, star

SIZES = (192, 512)
MASKABLE_SIZE = 512
MASKABLE_SCALE = 0.76  # the sparkle's far tip is 49.7 units from the middle at full size


def icon(size, scale=1.0):
    """The icon `size` pixels square, its picture `scale` times as big about the middle."""
    grid = size / 100  # drawn on a 100 x 100 grid
    s = grid * scale  # pixels per unit of the picture

    def pixel(x, y):
        sky = (*mix((0.36, 0.66, 0.98), (0.16, 0.38, 0.72), y / grid / 100), 1)
        u, v = 50 + (x / grid - 50) / scale, 50 + (y / grid - 50) / scale
        out = sky
        # The fridge: body, a shadow line under the freezer door, two handles.
        body = rounded_rect(u, v, 30, 18, 70, 84, 7)
        out = over((0.1, 0.18, 0.32, 0.35 * cover((body - 2.5) * s)), out)  # soft shadow
        white = mix((1, 1, 1), (0.86, 0.88, 0.92), (u - 30) / 40)
        out = over((*white, cover(body * s)), out)
        split = cover((abs(v - 40) - 0.9) * s) * cover(body * s)
        out = over((0.55, 0.6, 0.68, split), out)
        for top, bottom in ((26, 34), (46, 62)):
            handle = rounded_rect(u, v, 61, top, 64.5, bottom, 1.7)
            out = over((0.5, 0.55, 0.63, cover(handle * s)), out)
        sparkle = star(u, v, 76, 20, 10, 4)
        out = over((1.0, 0.8, 0.25, cover(sparkle * s)), out)
        return out

    return size, size, pixel


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "page")
    os.makedirs(folder, exist_ok=True)
    for size in SIZES:
        w, h, pixel = icon(size)
        png(os.path.join(folder, f"icon-{size}.png"), w, h, pixel)
    w, h, pixel = icon(MASKABLE_SIZE, MASKABLE_SCALE)
    png(os.path.join(folder, f"icon-maskable-{MASKABLE_SIZE}.png"), w, h, pixel)


if __name__ == "__main__":
    main()
