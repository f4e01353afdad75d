#!/usr/bin/env python3
"""Draws the pictures of the menus around the level screens, with the shapes of make_sprites.py:

    python3 scripts/make_menu_sprites.py

content/sprites/menu/: the round icon buttons of the home screen and the settings (gear, level
grid, gift, share, music, sound, vibration, the social pages' marks), the settings' switches,
the level grid's tiles, bases and empty star, the lock, the offers' cards and their cool-down
shade, the big rating star, and the loading scene's backdrop, mark and bar. content/ads/: the pictures of the
promoted apps, "ads/" + 1 to 4 in the order of services/publisher.h. As there, a picture is
twice the size it takes on the 720 x 1280 reference canvas, and the colours are the ones on
screen.
"""

import math
import os

from palette import rgb

from make_sprites import (CREAM, INK, bar, circle, cover, mix, over, png, polygon, round_icon,
                          rounded_rect, star)

BLUE = rgb("candyBlue")
GREEN = rgb("candyGreen")
CORAL = rgb("candyCoral")
YELLOW = rgb("candyYellow")
PURPLE = rgb("candyPurple")
# The social pages' own colours, not the game's.
FACEBOOK = (0.25, 0.4, 0.78)
YOUTUBE = (0.92, 0.2, 0.2)
INSTAGRAM = (0.84, 0.26, 0.6)
GREY = (0.62, 0.6, 0.68)


# ---- the white marks on round buttons: signed distances of (x, y) on a button of `size` ----------

def ring(x, y, cx, cy, r, half):
    return abs(circle(x, y, cx, cy, r)) - half


def gear_mark(x, y, c, size):
    r = math.hypot(x - c, y - c)
    a = math.atan2(y - c, x - c)
    teeth = 0.5 + 0.5 * math.cos(8 * a)  # eight teeth
    outer = size * (0.24 + 0.06 * min(1, max(0, (teeth - 0.35) * 3)))
    body = r - outer
    return max(body, -(r - size * 0.1))  # with a hole


def grid_mark(x, y, c, size):
    step, half = size * 0.16, size * 0.062
    best = 1e9
    for i in (-1, 0, 1):
        for j in (-1, 0, 1):
            cx, cy = c + i * step, c + j * step
            best = min(best, rounded_rect(x, y, cx - half, cy - half, cx + half, cy + half,
                                          size * 0.02))
    return best


def gift_mark(x, y, c, size):
    s = size
    box = rounded_rect(x, y, c - s * 0.22, c - s * 0.02, c + s * 0.22, c + s * 0.26, s * 0.03)
    lid = rounded_rect(x, y, c - s * 0.26, c - s * 0.12, c + s * 0.26, c - s * 0.02, s * 0.02)
    shape = min(box, lid)
    ribbon = abs(x - c) - s * 0.035  # the ribbon cuts a gap down the middle
    shape = max(shape, -ribbon)
    bows = min(ring(x, y, c - s * 0.08, c - s * 0.19, s * 0.06, s * 0.025),
               ring(x, y, c + s * 0.08, c - s * 0.19, s * 0.06, s * 0.025))
    return min(shape, bows)


def share_mark(x, y, c, size):
    s = size
    a, b, d = (c + s * 0.16, c - s * 0.18), (c - s * 0.16, c), (c + s * 0.16, c + s * 0.18)
    dots = min(circle(x, y, *a, s * 0.075), circle(x, y, *b, s * 0.075), circle(x, y, *d, s * 0.075))
    lines = min(bar(x, y, *a, *b, s * 0.025), bar(x, y, *b, *d, s * 0.025))
    return min(dots, lines)


def note_mark(x, y, c, size):
    s = size
    heads = min(circle(x, y, c - s * 0.13, c + s * 0.17, s * 0.075),
                circle(x, y, c + s * 0.15, c + s * 0.12, s * 0.075))
    stems = min(bar(x, y, c - s * 0.065, c + s * 0.17, c - s * 0.065, c - s * 0.2, s * 0.025),
                bar(x, y, c + s * 0.215, c + s * 0.12, c + s * 0.215, c - s * 0.25, s * 0.025))
    beam = polygon(x, y, [(c - s * 0.09, c - s * 0.2), (c + s * 0.24, c - s * 0.28),
                          (c + s * 0.24, c - s * 0.17), (c - s * 0.09, c - s * 0.09)])
    return min(heads, stems, beam)


def speaker_mark(x, y, c, size):
    s = size
    body = polygon(x, y, [(c - s * 0.24, c - s * 0.08), (c - s * 0.12, c - s * 0.08),
                          (c + s * 0.02, c - s * 0.22), (c + s * 0.02, c + s * 0.22),
                          (c - s * 0.12, c + s * 0.08), (c - s * 0.24, c + s * 0.08)])
    waves = 1e9
    for r in (0.12, 0.22):
        w = ring(x, y, c + s * 0.02, c, s * r, s * 0.025)
        waves = min(waves, max(w, -(x - c - s * 0.08)))  # only the right half of each ring
    return min(body, waves)


def vibrate_mark(x, y, c, size):
    s = size
    phone = rounded_rect(x, y, c - s * 0.1, c - s * 0.2, c + s * 0.1, c + s * 0.2, s * 0.04)
    screen = rounded_rect(x, y, c - s * 0.06, c - s * 0.14, c + s * 0.06, c + s * 0.12, s * 0.01)
    shape = max(phone, -screen)
    waves = 1e9
    for side in (-1, 1):
        for k in (0.16, 0.23):
            cx = c + side * s * k
            waves = min(waves, bar(x, y, cx, c - s * 0.1, cx, c + s * 0.1, s * 0.02))
    return min(shape, waves)


def facebook_mark(x, y, c, size):
    s = size
    stem = bar(x, y, c + s * 0.02, c + s * 0.28, c + s * 0.02, c - s * 0.08, s * 0.055)
    top = ring(x, y, c + s * 0.17, c - s * 0.08, s * 0.15, s * 0.055)
    top = max(top, y - (c - s * 0.08), c - x)  # the upper-right quarter of a ring
    arm = bar(x, y, c - s * 0.1, c + s * 0.03, c + s * 0.16, c + s * 0.03, s * 0.045)
    return min(stem, top, arm)


def play_mark(x, y, c, size):
    s = size
    frame = rounded_rect(x, y, c - s * 0.27, c - s * 0.19, c + s * 0.27, c + s * 0.19, s * 0.07)
    tri = polygon(x, y, [(c - s * 0.07, c - s * 0.1), (c + s * 0.12, c), (c - s * 0.07, c + s * 0.1)])
    return max(frame, -tri)


def camera_mark(x, y, c, size):
    s = size
    frame = abs(rounded_rect(x, y, c - s * 0.24, c - s * 0.24, c + s * 0.24, c + s * 0.24,
                             s * 0.08)) - s * 0.03
    lens = ring(x, y, c, c, s * 0.1, s * 0.03)
    dot = circle(x, y, c + s * 0.14, c - s * 0.14, s * 0.03)
    return min(frame, lens, dot)


def invite_mark(x, y, c, size):
    s = size
    head = circle(x, y, c - s * 0.06, c - s * 0.1, s * 0.1)
    body = max(circle(x, y, c - s * 0.06, c + s * 0.22, s * 0.2), y - (c + s * 0.24))
    plus = min(bar(x, y, c + s * 0.18, c - s * 0.02, c + s * 0.18, c + s * 0.18, s * 0.035),
               bar(x, y, c + s * 0.08, c + s * 0.08, c + s * 0.28, c + s * 0.08, s * 0.035))
    return min(head, body, plus)


def download_mark(x, y, c, size):
    s = size
    shaft = bar(x, y, c, c - s * 0.24, c, c + s * 0.04, s * 0.045)
    head = polygon(x, y, [(c - s * 0.15, c - s * 0.02), (c + s * 0.15, c - s * 0.02), (c, c + s * 0.14)])
    tray = bar(x, y, c - s * 0.2, c + s * 0.23, c + s * 0.2, c + s * 0.23, s * 0.04)
    return min(shaft, head, tray)


def mark_sprite(mark, size=96, colour=(1, 1, 1)):
    """A mark on its own (no button), for a picture laid over something else."""
    def pixel(x, y):
        return (*colour, cover(mark(x, y, size / 2, size)))

    return size, size, pixel


def lock_mark(x, y, c, size):
    s = size
    body = rounded_rect(x, y, c - s * 0.24, c - s * 0.02, c + s * 0.24, c + s * 0.32, s * 0.06)
    shackle = max(ring(x, y, c, c - s * 0.04, s * 0.16, s * 0.05), y - c)
    hole = min(circle(x, y, c, c + s * 0.12, s * 0.05), bar(x, y, c, c + s * 0.12, c, c + s * 0.22,
                                                             s * 0.025))
    return min(max(body, -hole), shackle)


def clock_mark(x, y, c, size):
    s = size
    face = ring(x, y, c, c, s * 0.3, s * 0.05)
    hands = min(bar(x, y, c, c, c, c - s * 0.18, s * 0.04), bar(x, y, c, c, c + s * 0.13, c, s * 0.04))
    return min(face, hands)


# ---- switches, tiles, cards ----------------------------------------------------------------------

def switch(on, width=200, height=100):
    """A settings switch: green with the knob on the right when on, grey with it on the left."""
    colour = GREEN if on else GREY
    r = height / 2 - 4
    kx = width - 4 - r if on else 4 + r

    def pixel(x, y):
        d = rounded_rect(x, y, 4, 4, width - 4, height - 4, r)
        face = mix(mix(colour, (1, 1, 1), 0.2), colour, y / height)
        out = over((*face, cover(d + 4)), (*INK, cover(d)))
        knob = circle(x, y, kx, height / 2, r - 8)
        out = over((0, 0, 0, 0.25 * cover(circle(x, y, kx, height / 2 + 4, r - 8))), out)
        return over((*CREAM, cover(knob)), out)

    return width, height, pixel


def tile(face_colour, width=208, height=248, radius=34):
    """A level cell: a rounded tile with a darker lip."""
    lip = tuple(c * 0.78 for c in face_colour)

    def pixel(x, y):
        base = (*lip, cover(rounded_rect(x, y, 3, 12, width - 3, height - 3, radius)))
        d = rounded_rect(x, y, 3, 3, width - 3, height - 14, radius)
        face = mix(mix(face_colour, (1, 1, 1), 0.35), face_colour, y / height)
        out = over((*face, cover(d)), base)
        return over((*INK, 0.6 * cover(abs(d) - 2)), out)

    return width, height, pixel


def base_strip(colour, width=184, height=72):
    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, height / 2 - 2)
        return over((*mix(colour, (1, 1, 1), 0.15), cover(d + 3)), (*INK, 0.7 * cover(d)))

    return width, height, pixel


def empty_star(size=64):
    """A star not yet earned: a pale, see-through hollow, so the gold of an earned one stands out
    beside it on any base."""
    c = size / 2

    def pixel(x, y):
        d = star(x, y, c, c * 1.06, c * 0.94, c * 0.42)
        return over((1, 1, 1, 0.3 * cover(d + 3)), (*INK, 0.45 * cover(d)))

    return size, size, pixel


def current_ring(width=236, height=276, radius=44, glow=10):
    """The ring round the current level's cell: a gold band with a soft glow outside it, laid
    over a 208 x 248 tile with room for the glow."""
    def pixel(x, y):
        d = rounded_rect(x, y, glow, glow, width - glow, height - glow, radius)
        band = cover(abs(d) - 4)
        halo = max(0.0, 1 - abs(d) / glow) * 0.5 if d > 0 else 0.0
        return over((1.0, 0.78, 0.2, band), (1.0, 0.85, 0.35, halo))

    return width, height, pixel


def card(width=700, height=240, radius=36):
    """An offer's card inside the offers panel."""
    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, radius)
        face = mix((1.0, 1.0, 0.98), (0.98, 0.93, 0.84), y / height)
        return over((*face, cover(d + 4)), (*INK, 0.55 * cover(d)))

    return width, height, pixel


def shade(width=280, height=120, radius=30):
    """What covers an offer's button while it cools down."""
    def pixel(x, y):
        return (0.16, 0.12, 0.3, 0.82 * cover(rounded_rect(x, y, 1, 1, width - 1, height - 1, radius)))

    return width, height, pixel


def loading_bar(fill, width=640, height=64):
    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, width - 2, height - 2, height / 2 - 2)
        if fill:
            return (*mix((1.0, 0.86, 0.38), (1.0, 0.6, 0.16), y / height), cover(d + 8))
        return over((0.1, 0.08, 0.22, 0.55 * cover(d + 4)), (1, 1, 1, cover(d)))

    return width, height, pixel


def rate_star(size=160):
    c = size / 2

    def pixel(x, y):
        d = star(x, y, c, c * 1.06, c * 0.96, c * 0.44)
        gold = mix((1.0, 0.93, 0.45), (1.0, 0.66, 0.12), y / size)
        out = over((*gold, cover(d + 6)), (0.78, 0.42, 0.05, cover(d)))
        return over((1, 1, 1, 0.35 * cover(star(x, y, c - 8, c * 0.86, c * 0.5, c * 0.2))), out)

    return size, size, pixel


def sky(width=32, height=512):
    """The loading scene's backdrop: a soft evening gradient, stretched over the screen."""
    def pixel(x, y):
        return (*mix((0.55, 0.42, 0.95), (0.2, 0.16, 0.42), y / height), 1)

    return width, height, pixel


def logo(size=360):
    """The game's mark on the loading scene: a cream closet with its doors ajar and a shelf of
    coloured boxes inside."""
    def pixel(x, y):
        s = size
        body = rounded_rect(x, y, s * 0.18, s * 0.08, s * 0.82, s * 0.9, s * 0.08)
        out = over((*INK, 0.25 * cover(rounded_rect(x, y, s * 0.2, s * 0.12, s * 0.84, s * 0.94,
                                                     s * 0.08))), (0, 0, 0, 0))
        out = over((*INK, cover(body)), out)
        inside = rounded_rect(x, y, s * 0.23, s * 0.13, s * 0.77, s * 0.85, s * 0.05)
        out = over((*mix((1.0, 0.95, 0.85), (0.93, 0.84, 0.7), y / s), cover(inside)), out)
        for shelf_y in (0.42, 0.64):
            out = over((0.62, 0.4, 0.25, cover(rounded_rect(x, y, s * 0.23, s * shelf_y,
                                                            s * 0.77, s * (shelf_y + 0.025), 2))), out)
        boxes = ((0.28, 0.3, CORAL), (0.42, 0.27, YELLOW), (0.58, 0.31, BLUE),
                 (0.3, 0.52, GREEN), (0.5, 0.5, PURPLE), (0.63, 0.54, CORAL))
        for bx, by, colour in boxes:
            top = by * s
            bottom = (0.42 if by < 0.4 else 0.64) * s
            d = rounded_rect(x, y, bx * s, top, bx * s + s * 0.12, bottom, s * 0.015)
            out = over((*colour, cover(d)), out)
        for door, hinge in ((-1, 0.18), (1, 0.82)):  # the doors swing open to the sides
            d = polygon(x, y, [(hinge * s, s * 0.08), (hinge * s + door * s * 0.14, s * 0.14),
                               (hinge * s + door * s * 0.14, s * 0.84), (hinge * s, s * 0.9)])
            out = over((*mix((0.5, 0.82, 0.72), (0.35, 0.65, 0.58), y / s), cover(d)), out)
        return out

    return size, size, pixel


# ---- the promoted apps' pictures -----------------------------------------------------------------

def app_icon(colour, mark, size=192):
    """A promoted app: a rounded square of its colour with its white mark."""
    def pixel(x, y):
        d = rounded_rect(x, y, 2, 2, size - 2, size - 2, size * 0.22)
        face = mix(mix(colour, (1, 1, 1), 0.3), colour, y / size)
        out = (*face, cover(d))
        return over((1, 1, 1, cover(mark(x, y, size / 2, size)) * cover(d)), out)

    return size, size, pixel


def sock_mark(x, y, c, size):
    """A sock: the leg going up, the foot to the right with a round toe, a line under the cuff."""
    s = size
    leg = rounded_rect(x, y, c - s * 0.2, c - s * 0.3, c + s * 0.02, c + s * 0.1, s * 0.05)
    foot = rounded_rect(x, y, c - s * 0.2, c - s * 0.02, c + s * 0.3, c + s * 0.22, s * 0.12)
    cuff = abs(y - (c - s * 0.19)) - s * 0.018
    return max(min(leg, foot), -cuff)


def jar_mark(x, y, c, size):
    s = size
    body = rounded_rect(x, y, c - s * 0.17, c - s * 0.12, c + s * 0.17, c + s * 0.3, s * 0.07)
    lid = rounded_rect(x, y, c - s * 0.2, c - s * 0.28, c + s * 0.2, c - s * 0.15, s * 0.03)
    return min(body, lid)


def shoe_mark(x, y, c, size):
    s = size
    return polygon(x, y, [(c - s * 0.3, c + s * 0.18), (c - s * 0.3, c - s * 0.16),
                          (c - s * 0.12, c - s * 0.16), (c - s * 0.06, c - s * 0.02),
                          (c + s * 0.22, c + s * 0.06), (c + s * 0.3, c + s * 0.18)])


def wrench_mark(x, y, c, size):
    s = size
    handle = bar(x, y, c - s * 0.2, c + s * 0.2, c + s * 0.08, c - s * 0.08, s * 0.06)
    head = circle(x, y, c + s * 0.14, c - s * 0.14, s * 0.14)
    jaw = circle(x, y, c + s * 0.21, c - s * 0.21, s * 0.08)
    return max(min(handle, head), -jaw)


MENU_SPRITES = {
    "iconSettings": round_icon(BLUE, gear_mark, 160),
    "iconLevels": round_icon(GREEN, grid_mark, 160),
    "iconOffers": round_icon(CORAL, gift_mark, 160),
    "iconShare": round_icon(PURPLE, share_mark, 160),
    "iconMusic": round_icon(YELLOW, note_mark, 128),
    "iconSound": round_icon(BLUE, speaker_mark, 128),
    "iconVibration": round_icon(GREEN, vibrate_mark, 128),
    "iconFacebook": round_icon(FACEBOOK, facebook_mark, 160),
    "iconYoutube": round_icon(YOUTUBE, play_mark, 160),
    "iconInstagram": round_icon(INSTAGRAM, camera_mark, 160),
    "iconInvite": round_icon(GREEN, invite_mark, 160),
    "iconDownload": round_icon(BLUE, download_mark, 160),
    "clock": mark_sprite(clock_mark, 96),
    "lock": mark_sprite(lock_mark, 96, INK),
    "switchOn": switch(True),
    "switchOff": switch(False),
    "cellLocked": tile(GREY),
    "cellOpen": tile(CREAM),
    "baseBlue": base_strip(BLUE),
    "baseGreen": base_strip(GREEN),
    "basePink": base_strip(CORAL),
    "starEmpty": empty_star(),
    "cellCurrent": current_ring(),
    "card": card(),
    "shade": shade(),
    "rateStar": rate_star(),
    "barBack": loading_bar(False),
    "barFill": loading_bar(True),
    "loadingSky": sky(),
    "logo": logo(),
}

APP_PICTURES = {  # "ads/" + number, in the promoted apps' order
    "1": app_icon(PURPLE, sock_mark),
    "2": app_icon(CORAL, jar_mark),
    "3": app_icon(BLUE, shoe_mark),
    "4": app_icon(GREEN, wrench_mark),
}


def main():
    content = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    for folder, pictures in (("sprites/menu", MENU_SPRITES), ("ads", APP_PICTURES)):
        os.makedirs(os.path.join(content, folder), exist_ok=True)
        for name, (w, h, pixel) in pictures.items():
            png(os.path.join(content, folder, name + ".png"), w, h, pixel)


if __name__ == "__main__":
    main()
