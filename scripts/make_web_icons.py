#!/usr/bin/env python3
"""Draws the browser page's icons into web/page/ as PNG files, with the HUD pictures' helpers:

    python3 scripts/make_web_icons.py

A white fridge with its freezer door on top and a gold sparkle, on the game's blue.
"""

import os

from make_sprites import cover, mix, over, png, rounded_rect, star

SIZES = (192, 512)


def icon(size):
    s = size / 100  # drawn on a 100 x 100 grid

    def pixel(x, y):
        u, v = x / s, y / s
        sky = (*mix((0.36, 0.66, 0.98), (0.16, 0.38, 0.72), v / 100), 1)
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


if __name__ == "__main__":
    main()
