#!/usr/bin/env python3
"""Draws the HUD's and the menu's pictures as PNG files, with no picture library:

    python3 scripts/make_sprites.py

content/sprites/hud/: rounded buttons with a darker lip and a shine, a gold star, the water
gauge's frame and its water, the toast's panel. content/sprites/menu/: the reward screen and the
shop: the panel box and its ribbon, star slots and big stars, the glass tube of the water gauge,
the multiplier dial and its needle, coins, the coin counter's pill, the plus, close and video
icons and wide buttons. content/sprites/tutorial/: the guide's pointing hand, the ripple under
it and the instruction line's panel. content/sprites/closet/: the frost on each face of an
iced storage's block. Shapes are drawn from their distance to the edge, so edges are smooth
at any size; a picture is twice the size it takes on the 720 x 1280 reference canvas (the big
panel box once). The images show them with a white colour, so the colours here are the ones on
screen.
"""

import math
import os
import struct
import zlib

from palette import rgb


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


def polygon(x, y, points):
    """Signed distance from (x, y) to the polygon through `points`: negative inside."""
    best, inside = 1e9, False
    for i in range(len(points)):
        (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
        dx, dy = bx - ax, by - ay
        t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        best = min(best, math.hypot(x - ax - t * dx, y - ay - t * dy))
        if (ay > y) != (by > y) and x < ax + (y - ay) * dx / dy:
            inside = not inside
    return -best if inside else best


def star(x, y, cx, cy, outer, inner):
    """Signed distance (approximate) to a five-pointed star pointing up."""
    points = []
    for i in range(10):
        a = math.pi / 2 + i * math.pi / 5
        r = outer if i % 2 == 0 else inner
        points.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return polygon(x, y, points)


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def bar(x, y, ax, ay, bx, by, half_width):
    """Signed distance to a straight stroke from (ax, ay) to (bx, by) with round ends."""
    dx, dy = bx - ax, by - ay
    t = max(0, min(1, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) - half_width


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


def button(colour, width=280, height=160, radius=40, depth=12):
    lip = tuple(c * 0.72 for c in colour)
    light = mix(colour, (1, 1, 1), 0.3)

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
    c, k = size / 2, size / 96  # k: the 96-pixel star's strokes, scaled

    def pixel(x, y):
        d = star(x, y, c, c * 1.06, c * 0.96, c * 0.42)
        gold = mix((1.0, 0.92, 0.42), (1.0, 0.66, 0.12), y / size)
        out = over((*gold, cover(d + 5 * k)), (0.85, 0.42, 0.05, cover(d)))
        shine = cover(star(x, y, c - 6 * k, c * 0.86, c * 0.5, c * 0.2))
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
    "buttonYellow": button(rgb("candyYellow")),
    "buttonGreen": button(rgb("candyGreen")),
    "buttonCoral": button(rgb("candyCoral")),
    "buttonBlue": button(rgb("candyBlue")),
    "star": star_sprite(),
    "gaugeFrame": gauge_frame(),
    "gaugeWater": gauge_water(),
    "toast": panel(),
}

# ---- the menu's pictures -----------------------------------------------------------------------

INK = rgb("ink")  # the dark outline of the menu's boxes
CREAM = rgb("cream")


def panel_box(width=660, height=1040):
    """The reward screen's and the shop's box: a cream face in a dark rim (drawn once size)."""
    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, 44)
        face = mix(CREAM, (0.96, 0.88, 0.76), y / height)
        out = over((*face, cover(d + 8)), (*INK, cover(d)))
        return over((1, 1, 1, 0.7 * cover(abs(d + 11) - 1.5) * cover(d + 8)), out)

    return width, height, pixel


def ribbon(width=600, height=130):
    """A red banner with notched tails, for a box's title (drawn once size)."""
    red, dark = rgb("candyRed"), (0.68, 0.14, 0.2)
    left = [(0, 42), (96, 42), (96, 126), (0, 126), (30, 84)]
    right = [(width - px, py) for px, py in left]

    def pixel(x, y):
        tails = min(polygon(x, y, left), polygon(x, y, right))
        out = (*dark, cover(tails))
        folds = min(polygon(x, y, [(60, 100), (96, 100), (96, 126)]),
                    polygon(x, y, [(width - 60, 100), (width - 96, 100), (width - 96, 126)]))
        out = over((0.4, 0.06, 0.1, cover(folds)), out)
        d = rounded_rect(x, y, 60, 6, width - 60, 102, 18)
        face = mix((1.0, 0.45, 0.45), red, y / 102)
        out = over((*face, cover(d)), out)
        return over((1, 1, 1, 0.25 * cover(rounded_rect(x, y, 74, 14, width - 74, 44, 12))), out)

    return width, height, pixel


def star_slot(size=256):
    """Where a star of the reward screen pops in: a dim star with a soft rim."""
    c = size / 2

    def pixel(x, y):
        d = star(x, y, c, c * 1.06, c * 0.96, c * 0.42)
        return over((0.42, 0.38, 0.58, 0.9 * cover(d + 10)), (*INK, 0.9 * cover(d)))

    return size, size, pixel


def tube_back(width=180, height=1240):
    """The inside of the gauge's glass tube, under the water."""
    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, width / 2 - 2)
        return (0.16, 0.2, 0.36, 0.9 * cover(d + 6))

    return width, height, pixel


def tube_glass(width=180, height=1240):
    """The gauge's glass over the water: a white rim in a dark outline, a shine and level marks;
    clear inside."""
    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, width / 2 - 2)
        out = (*INK, cover(d) * (1 - cover(d + 6)))
        out = over((1, 1, 1, cover(d + 6) * (1 - cover(d + 16))), out)
        shine = cover(rounded_rect(x, y, 34, 70, 52, height - 70, 9))
        out = over((1, 1, 1, 0.35 * shine), out)
        for k in range(1, 4):
            mark = cover(bar(x, y, width - 60, height * k / 4, width - 36, height * k / 4, 4))
            out = over((1, 1, 1, 0.6 * mark), out)
        return out

    return width, height, pixel


def tube_water(width=128, height=1180):
    """The gauge's water: its height is stretched to the share of items placed."""
    r = width / 2

    def pixel(x, y):
        d = rounded_rect(x, y, 0, -r, width, height, r)  # round at the bottom only
        blue = mix((0.42, 0.85, 1.0), (0.1, 0.48, 0.95), x / width)
        shine = cover(abs(x - width * 0.28) - width * 0.07)
        return over((1, 1, 1, 0.3 * shine * cover(d)), (*blue, cover(d)))

    return width, height, pixel


DIAL_ZONES = ((20, (1.0, 0.78, 0.18)),   # x4: within 20 degrees of upright
              (60, (0.45, 0.82, 0.38)),  # x3: up to 60
              (90, (0.38, 0.65, 0.98)))  # x2: up to 90


def dial(width=800, height=440):
    """The multiplier dial: a half ring whose zones agree with the needle's table, the hub at the
    bottom centre."""
    cx, cy, outer, inner = width / 2, height - 30, 384, 196

    def pixel(x, y):
        r = math.hypot(x - cx, y - cy)
        angle = abs(math.degrees(math.atan2(x - cx, cy - y)))  # from upright
        ring = max(r - outer, inner - r, y - cy)
        plate = max(r - outer - 12, y - cy - 30)
        out = (*INK, cover(plate))
        colour = next((c for limit, c in DIAL_ZONES if angle < limit), DIAL_ZONES[-1][1])
        face = mix(mix(colour, (1, 1, 1), 0.35), colour, (r - inner) / (outer - inner))
        out = over((*face, cover(ring)), out)
        for limit, _ in DIAL_ZONES[:-1]:  # dark lines between the zones
            a = math.radians(limit)
            for side in (-1, 1):
                line = bar(x, y, cx + side * inner * math.sin(a), cy - inner * math.cos(a),
                           cx + side * outer * math.sin(a), cy - outer * math.cos(a), 3)
                out = over((*INK, cover(line) * cover(ring - 2)), out)
        hub = max(r - inner + 4, y - cy)
        return over((*CREAM, cover(hub)), out)

    return width, height, pixel


def needle(width=60, height=400):
    """The dial's needle, pointing up from its hub near the bottom."""
    cx, hub_y = width / 2, height - 30

    def pixel(x, y):
        shaft = polygon(x, y, [(cx - 12, hub_y), (cx - 2, 6), (cx + 2, 6), (cx + 12, hub_y)])
        d = min(shaft, circle(x, y, cx, hub_y, 27))
        out = over((0.86, 0.16, 0.2, cover(d + 3)), (*INK, cover(d)))
        return over((*CREAM, cover(circle(x, y, cx, hub_y, 10))), out)

    return width, height, pixel


def coin_at(x, y, cx, cy, r):
    """A gold coin of radius r seen face on."""
    d = circle(x, y, cx, cy, r)
    gold = mix((1.0, 0.93, 0.45), (1.0, 0.68, 0.12), (y - cy + r) / (2 * r))
    out = over((*gold, cover(d + r * 0.16)), (0.78, 0.45, 0.04, cover(d)))
    out = over((0.85, 0.52, 0.06, 0.8 * cover(abs(d + r * 0.32) - r * 0.03)), out)
    emboss = star(x, y, cx, cy + r * 0.04, r * 0.42, r * 0.18)
    out = over((1.0, 0.97, 0.7, 0.85 * cover(emboss)), out)
    return over((1, 1, 1, 0.35 * cover(circle(x, y, cx - r * 0.35, cy - r * 0.4, r * 0.18))), out)


def coin(size=112):
    def pixel(x, y):
        return coin_at(x, y, size / 2, size / 2, size / 2 - 2)

    return size, size, pixel


def coin_pile(width=600, height=440):
    """The shop's heap of coins: rows of coins, the back row first."""
    r = 70
    coins = []
    for row, count in enumerate((2, 3, 4)):  # back to front
        y = 160 + row * 100
        for i in range(count):
            coins.append((width / 2 + (i - (count - 1) / 2) * 120, y))

    def pixel(x, y):
        out = (0, 0, 0, 0)
        for cx, cy in coins:
            if abs(x - cx) <= r + 1 and abs(y - cy) <= r + 1:
                out = over(coin_at(x, y, cx, cy, r), out)
        return out

    return width, height, pixel


def pill(width=460, height=112):
    """The coin counter's dark pill."""
    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, height / 2 - 2)
        return over((1, 1, 1, 0.3 * cover(abs(d + 3) - 2)), (0.1, 0.08, 0.22, 0.6 * cover(d)))

    return width, height, pixel


def round_icon(colour, mark, size=112):
    """A round button of `colour` with a white rim and the white `mark` (a signed distance of
    x, y, centre, size) on it."""
    c = size / 2

    def pixel(x, y):
        d = circle(x, y, c, c, c - 2)
        face = mix(mix(colour, (1, 1, 1), 0.25), colour, y / size)
        out = over((*face, cover(d + 7)), (1, 1, 1, cover(d)))
        out = over((0, 0, 0, 0.25 * cover(abs(d) - 1.5)), out)
        return over((1, 1, 1, cover(mark(x, y, c, size))), out)

    return size, size, pixel


def plus_mark(x, y, c, size):
    arm, half = size * 0.26, size * 0.07
    return min(bar(x, y, c - arm, c, c + arm, c, half), bar(x, y, c, c - arm, c, c + arm, half))


def cross_mark(x, y, c, size):
    arm, half = size * 0.2, size * 0.065
    return min(bar(x, y, c - arm, c - arm, c + arm, c + arm, half),
               bar(x, y, c - arm, c + arm, c + arm, c - arm, half))


def video_icon(width=96, height=68):
    """A white film camera: the rewarded ad's sign on a button."""
    def pixel(x, y):
        body = rounded_rect(x, y, 2, 6, 64, height - 6, 12)
        lens = polygon(x, y, [(60, height / 2), (width - 2, 8), (width - 2, height - 8)])
        return (1, 1, 1, cover(min(body, lens)))

    return width, height, pixel


MENU_SPRITES = {
    "panelBox": panel_box(),
    "ribbon": ribbon(),
    "starSlot": star_slot(),
    "bigStar": star_sprite(256),
    "tubeBack": tube_back(),
    "tubeGlass": tube_glass(),
    "tubeWater": tube_water(),
    "dial": dial(),
    "needle": needle(),
    "coin": coin(),
    "coinPile": coin_pile(),
    "pill": pill(),
    "plus": round_icon((0.36, 0.78, 0.32), plus_mark),
    "close": round_icon(rgb("candyRed"), cross_mark, 128),
    "video": video_icon(),
    "buttonGreenWide": button(rgb("candyGreen"), 680, 200, 60, 16),
    "buttonBlueWide": button(rgb("candyBlue"), 520, 160, 50, 14),
}


# ---- the tutorial's pictures -------------------------------------------------------------------

HAND_TILT = math.radians(-18)  # the finger leans left, the wrist to the lower right
HAND_SIZE = (220, 256)
HAND_TIP = (44, 12)  # the fingertip, in pixels from the top left: the pivot of the hand's image


def hand():
    """The guide's pointing hand: a white glove in a dark outline, the index finger up, the
    other fingers curled, the thumb out to the left, a blue cuff. Drawn upright around the
    fingertip, then leant by HAND_TILT."""
    ink, glove, shade, cuff = INK, (1.0, 1.0, 1.0), (0.86, 0.88, 0.95), (0.3, 0.56, 0.96)
    cos, sin = math.cos(HAND_TILT), math.sin(HAND_TILT)
    # Back to front, in upright hand space: pixels, the fingertip at (0, 0), y down.
    parts = [
        (cuff, lambda x, y: rounded_rect(x, y, -14, 182, 104, 232, 12)),
        (glove, lambda x, y: rounded_rect(x, y, -24, 92, 100, 196, 36)),
        (glove, lambda x, y: bar(x, y, 86, 104, 86, 132, 15)),
        (glove, lambda x, y: bar(x, y, 64, 96, 64, 130, 16)),
        (glove, lambda x, y: bar(x, y, 40, 92, 40, 128, 17)),
        (glove, lambda x, y: bar(x, y, -22, 150, -50, 112, 17)),
        (glove, lambda x, y: bar(x, y, 0, 20, 0, 118, 20)),
    ]

    def pixel(px, py):
        dx, dy = px - HAND_TIP[0], py - HAND_TIP[1]
        x, y = cos * dx + sin * dy, -sin * dx + cos * dy  # back into upright hand space
        out = (0, 0, 0, 0)
        for colour, shape in parts:
            d = shape(x, y)
            if d > 2:
                continue
            face = mix(colour, shade, 0.6 * cover(-d - 9)) if colour is glove else colour
            out = over((*face, cover(d + 5)), over((*ink, cover(d)), out))
        return out

    return HAND_SIZE[0], HAND_SIZE[1], pixel


def ripple(size=256):
    """The ripple under the hand: a white ring round a faint disc."""
    c = size / 2

    def pixel(x, y):
        d = circle(x, y, c, c, c - 6)
        ring = cover(abs(d + 5) - 5)
        return (1, 1, 1, max(ring * 0.95, 0.22 * cover(d)))

    return size, size, pixel


def frost_noise(x, y, scale, seed):
    """Smooth value noise in 0..1 on a grid of `scale` pixels that wraps round a picture 128
    pixels wide, the same for every run (`seed` picks one of many)."""
    def corner(i, j):
        h = (i % (128 // scale)) * 374761393 + (j % (128 // scale)) * 668265263 + seed * 2147483647
        h = (h ^ (h >> 13)) * 1274126177
        return ((h ^ (h >> 16)) & 0xFFFF) / 0xFFFF

    gx, gy = x / scale, y / scale
    i, j = int(gx), int(gy)
    fx, fy = gx - i, gy - j
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    top = corner(i, j) + (corner(i + 1, j) - corner(i, j)) * fx
    bottom = corner(i, j + 1) + (corner(i + 1, j + 1) - corner(i, j + 1)) * fx
    return top + (bottom - top) * fy


def ice_frost(size=128):
    """One face of an iced storage's block, as cartoon ice is drawn: a clouded, pale blue-white
    frost, a white band inside each edge with a deeper blue line on the edge itself (so the
    block's outline reads against the glass shelves and the closet behind), a shine across one
    corner and a few fine white cracks."""
    outline, band = 3.0, 11.0
    deep, pale, white = (0.5, 0.78, 1.0), (0.86, 0.95, 1.0), (1.0, 1.0, 1.0)

    def pixel(x, y):
        cloud = 0.6 * frost_noise(x, y, 32, 1) + 0.4 * frost_noise(x, y, 8, 2)
        colour, alpha = mix(pale, white, 0.5 * cloud), 0.88 + 0.08 * cloud
        # The shine: a soft white stripe across the top left corner.
        shine = cover(abs(x + y - 44) - 7) * 0.8
        # Cracks: thin strokes from near the corners towards the middle.
        crack = 0.0
        for ax, ay, bx, by in ((14, 96, 58, 66), (58, 66, 66, 30), (114, 100, 80, 70),
                               (80, 70, 96, 44)):
            crack = max(crack, cover(bar(x, y, ax, ay, bx, by, 0.8)))
        lift = max(shine, crack)
        colour, alpha = mix(colour, white, lift), alpha + (0.94 - alpha) * lift
        # The edges: the white band, then the deep blue line on the edge.
        to_edge = min(x, y, size - x, size - y)
        inside_band = cover(to_edge - band)
        colour, alpha = mix(colour, white, inside_band), max(alpha, 0.96 * inside_band)
        on_edge = cover(to_edge - outline)
        colour, alpha = mix(colour, deep, on_edge), max(alpha, on_edge)
        return (*colour, alpha)

    return size, size, pixel


CLOSET_SPRITES = {"iceFrost": ice_frost()}


TUTORIAL_SPRITES = {
    "hand": hand(),
    "ripple": ripple(),
    "instruction": panel(680, 110, (0.16, 0.12, 0.34), 0.86),
}


def main():
    sprites = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "sprites")
    for folder, pictures in (("hud", SPRITES), ("menu", MENU_SPRITES),
                             ("tutorial", TUTORIAL_SPRITES), ("closet", CLOSET_SPRITES)):
        os.makedirs(os.path.join(sprites, folder), exist_ok=True)
        for name, (w, h, pixel) in pictures.items():
            png(os.path.join(sprites, folder, name + ".png"), w, h, pixel)


if __name__ == "__main__":
    main()
