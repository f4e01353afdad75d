#!/usr/bin/env python3
"""Draws the HUD's pictures into content/sprites/hud/ as PNG files, with no picture library:

    python3 scripts/make_sprites.py

Rounded buttons with a darker lip and a shine, a gold star, the water gauge's frame and its
water. Shapes are drawn from their distance to the edge, so edges are smooth at any size; each
picture is twice the size it takes on the 720 x 1280 reference canvas. The HUD images show them
with a white colour, so the colours here are the ones on screen.
"""

import math
import os
import struct
import zlib


def png(path, width, height, pixel):
    """Writes the picture whose pixel (x, y) (top row first) is pixel(x, y) -> (r, g, b, a)."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(max(0, min(255, round(c * 255))) for c in pixel(x + 0.5, y + 0.5))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def rounded_rect(x, y, x0, y0, x1, y1, r):
    """Signed distance from (x, y) to a rounded rectangle: negative inside."""
    cx, cy = min(max(x, x0 + r), x1 - r), min(max(y, y0 + r), y1 - r)
    inside = x0 + r <= x <= x1 - r or y0 + r <= y <= y1 - r
    d = math.hypot(x - cx, y - cy) - r
    if inside and x0 <= x <= x1 and y0 <= y <= y1:
        return -min(x - x0, x1 - x, y - y0, y1 - y)
    return d


def star(x, y, cx, cy, outer, inner):
    """Signed distance (approximate) to a five-pointed star pointing up."""
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    best, inside = 1e9, False
    for i in range(10):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % 10]
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
        if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
            inside = not inside
    return -best if inside else best


def cover(d):
    """How much of a pixel a shape covers at signed distance d."""
    return max(0.0, min(1.0, 0.5 - d))


def over(top, bottom):
    """`top` (r, g, b, a) drawn over `bottom`."""
    a = top[3] + bottom[3] * (1 - top[3])
    if a == 0:
        return (0, 0, 0, 0)
    return tuple((top[i] * top[3] + bottom[i] * bottom[3] * (1 - top[3])) / a
                 for i in range(3)) + (a,)


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(len(a)))


def button(colour, width=280, height=160):
    lip = tuple(c * 0.72 for c in colour)
    light = mix(colour, (1, 1, 1), 0.3)
    radius, depth = 40, 12

    def pixel(x, y):
        base = (*lip, cover(rounded_rect(x, y, 2, 2 + depth, width - 2, height - 2, radius)))
        face_d = rounded_rect(x, y, 2, 2, width - 2, height - 2 - depth, radius)
        face = (*mix(light, colour, y / (height - depth)), cover(face_d))
        shine_d = rounded_rect(x, y, 18, 10, width - 18, (height - depth) * 0.42, radius * 0.6)
        out = over(face, base)
        out = over((1, 1, 1, 0.28 * cover(shine_d) * cover(face_d)), out)
        edge = cover(abs(face_d + 2) - 2) * cover(face_d)  # a thin darker rim
        return over((*lip, 0.5 * edge), out)

    return width, height, pixel


def star_sprite(size=96):
    c = size / 2

    def pixel(x, y):
        d = star(x, y, c, c * 1.06, c * 0.96, c * 0.42)
        gold = mix((1.0, 0.92, 0.42), (1.0, 0.66, 0.12), y / size)
        out = over((*gold, cover(d + 5)), (0.85, 0.42, 0.05, cover(d)))
        shine = cover(star(x, y, c - 6, c * 0.86, c * 0.5, c * 0.2))
        return over((1, 1, 1, 0.35 * shine), out)

    return size, size, pixel


def gauge_frame(width=88, height=840):
    r = width / 2 - 2

    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, r)
        border = (1, 1, 1, cover(d) * (1 - cover(d + 7)))
        inside = (0.16, 0.24, 0.38, 0.75 * cover(d + 7))
        marks = 0.0
        for k in range(1, 5):  # level marks on the glass
            marks = max(marks, cover(abs(y - height * k / 5) - 1.5) * cover(abs(x - 16) - 8))
        return over((1, 1, 1, 0.5 * marks * cover(d + 7)), over(border, inside))

    return width, height, pixel


def gauge_water(width=72, height=824):
    r = width / 2

    def pixel(x, y):
        d = rounded_rect(x, y, 0, 0, width, height, r)
        blue = mix((0.45, 0.82, 1.0), (0.12, 0.5, 0.95), x / width)
        shine = cover(abs(x - width * 0.3) - width * 0.08)
        return over((1, 1, 1, 0.35 * shine * cover(d)), (*blue, cover(d)))

    return width, height, pixel


def panel(width=520, height=90, colour=(0.12, 0.1, 0.16), alpha=0.78):
    def pixel(x, y):
        return (*colour, alpha * cover(rounded_rect(x, y, 1, 1, width - 1, height - 1, 40)))

    return width, height, pixel


SPRITES = {
    "buttonYellow": button((1.0, 0.74, 0.22)),
    "buttonGreen": button((0.42, 0.8, 0.4)),
    "buttonCoral": button((1.0, 0.5, 0.42)),
    "buttonBlue": button((0.36, 0.66, 0.98)),
    "star": star_sprite(),
    "gaugeFrame": gauge_frame(),
    "gaugeWater": gauge_water(),
    "toast": panel(),
}


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites",
                          "hud")
    os.makedirs(folder, exist_ok=True)
    for name, (w, h, pixel) in SPRITES.items():
        png(os.path.join(folder, name + ".png"), w, h, pixel)


if __name__ == "__main__":
    main()
