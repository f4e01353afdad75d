#!/usr/bin/env python3
"""Draws the house ads' videos, one short looping clip for each promoted app, in the order of
services/publisher.h:

    python3 scripts/make_house_ads.py

content/CustomAds/<n>/: the frames 0000.png ... and fps.txt, 3 s at 8 frames a second, 192 x 108
(the house-ad card shows them at 320 x 180). Each clip plays its app's game in a few strokes: a
sock hops along a washing line, spice jars drop onto a rack, shoes slide onto a shelf, a wrench
turns over a tool box; a pulsing "get" button sits in the corner.
"""

import math
import os

from make_sprites import bar, circle, cover, mix, over, png, polygon, rounded_rect, star
from make_menu_sprites import jar_mark, shoe_mark, sock_mark, wrench_mark

WIDTH, HEIGHT, FPS, SECONDS = 192, 108, 8, 3
FRAMES = FPS * SECONDS
WHITE = (1, 1, 1)


def backdrop(x, y, top, bottom):
    return (*mix(top, bottom, y / HEIGHT), 1)


def get_button(x, y, t):
    """The corner's "get" button, pulsing once a second, with a white arrow."""
    pulse = 1 + 0.08 * math.sin(2 * math.pi * t)
    cx, cy, hw, hh = WIDTH - 30, HEIGHT - 18, 22 * pulse, 11 * pulse
    d = rounded_rect(x, y, cx - hw, cy - hh, cx + hw, cy + hh, hh)
    arrow = polygon(x, y, [(cx - 5, cy - 6), (cx + 6, cy), (cx - 5, cy + 6)])
    return d, arrow


def with_button(out, x, y, t):
    d, arrow = get_button(x, y, t)
    out = over((1.0, 0.74, 0.22, cover(d)), out)
    return over((*WHITE, cover(arrow) * cover(d)), out)


def mark_at(mark, x, y, cx, cy, size):
    """A mark of make_menu_sprites.py drawn `size` pixels wide, centred at (cx, cy)."""
    scale = 192 / size  # the marks are drawn for an icon of 192
    return mark(96 + (x - cx) * scale, 96 + (y - cy) * scale, 96, 192) / scale


def sock_quest(x, y, t):
    out = backdrop(x, y, (0.78, 0.68, 1.0), (0.48, 0.32, 0.86))
    line = bar(x, y, -10, 30, WIDTH + 10, 30, 1.2)
    out = over((1, 1, 1, 0.8 * cover(line)), out)
    # The sock hops once a second from one peg to the next and wraps round.
    sx = (t / SECONDS) * (WIDTH + 60) - 30
    hop = abs(math.sin(math.pi * t)) * 16
    d = mark_at(sock_mark, x, y, sx, 58 - hop, 52)
    out = over((0.15, 0.1, 0.3, 0.25 * cover(circle(x, y, sx, 92, 12 - hop * 0.3))), out)
    out = over((*WHITE, cover(d)), out)
    for k in range(4):  # pegs
        px = (k + 0.5) * WIDTH / 4
        out = over((0.95, 0.55, 0.4, cover(rounded_rect(x, y, px - 2, 24, px + 2, 36, 1.5))), out)
    return with_button(out, x, y, t)


def spice_rack(x, y, t):
    out = backdrop(x, y, (1.0, 0.78, 0.66), (0.9, 0.42, 0.36))
    shelf = rounded_rect(x, y, 12, 78, WIDTH - 60, 84, 2)
    out = over((0.55, 0.3, 0.2, cover(shelf)), out)
    # Four jars drop one after another.
    for k in range(4):
        start = k * 0.55
        u = max(0.0, min(1.0, (t - start) / 0.35))
        jy = -20 + (61 - -20) * (1 - (1 - u) ** 2)
        if t < start:
            continue
        d = mark_at(jar_mark, x, y, 30 + k * 30, jy, 40)
        out = over((*mix((1, 1, 1), (1.0, 0.9, 0.6), k / 3), cover(d)), out)
    return with_button(out, x, y, t)


def shoe_shelf(x, y, t):
    out = backdrop(x, y, (0.7, 0.84, 1.0), (0.28, 0.5, 0.92))
    for sy in (48, 92):
        out = over((0.2, 0.26, 0.5, cover(rounded_rect(x, y, 10, sy, WIDTH - 60, sy + 5, 2))), out)
    # Shoes slide in from the left and settle on their shelf.
    for k, (sy, delay) in enumerate(((30, 0.0), (30, 0.7), (74, 1.4), (74, 2.1))):
        u = max(0.0, min(1.0, (t - delay) / 0.5))
        target = 30 + (k % 2) * 48
        sx = -30 + (target + 30) * (1 - (1 - u) ** 3)
        if t < delay:
            continue
        out = over((*WHITE, cover(mark_at(shoe_mark, x, y, sx, sy, 44))), out)
    return with_button(out, x, y, t)


def tool_box(x, y, t):
    out = backdrop(x, y, (0.72, 0.94, 0.7), (0.3, 0.66, 0.32))
    box = rounded_rect(x, y, 40, 62, 120, 96, 4)
    handle = abs(rounded_rect(x, y, 66, 50, 94, 66, 5)) - 2.5
    out = over((0.85, 0.25, 0.2, cover(min(box, handle))), out)
    out = over((0.6, 0.12, 0.1, cover(bar(x, y, 40, 74, 120, 74, 1.5))), out)
    # The wrench turns a full circle over the box in the clip's length.
    a = 2 * math.pi * t / SECONDS
    cx, cy = 80, 36
    rx = cx + (x - cx) * math.cos(a) + (y - cy) * math.sin(a)
    ry = cy - (x - cx) * math.sin(a) + (y - cy) * math.cos(a)
    out = over((*WHITE, cover(mark_at(wrench_mark, rx, ry, cx, cy, 46))), out)
    for k in range(3):  # sparkles
        u = (t * 1.5 + k / 3) % 1
        out = over((1, 1, 0.8, (1 - u) * cover(star(x, y, 140 + 12 * k, 20 + 14 * k, 6 * u + 2,
                                                      2.5 * u + 1))), out)
    return with_button(out, x, y, t)


CLIPS = (sock_quest, spice_rack, shoe_shelf, tool_box)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "CustomAds")
    for n, clip in enumerate(CLIPS):
        folder = os.path.join(root, str(n))
        os.makedirs(folder, exist_ok=True)
        for old in os.listdir(folder):
            os.remove(os.path.join(folder, old))
        with open(os.path.join(folder, "fps.txt"), "w") as f:
            f.write("%d\n" % FPS)
        for frame in range(FRAMES):
            t = frame / FPS
            png(os.path.join(folder, "%04d.png" % frame), WIDTH, HEIGHT,
                lambda x, y, t=t: clip(x, y, t))


if __name__ == "__main__":
    main()
