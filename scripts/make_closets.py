#!/usr/bin/env python3
"""Writes the closet, basket and unit cell prefabs under content/: closets 1 to 6 from the hand
table below, closets 7 to 74 from the rules of `ruled_closet` with a fixed seed.

    python3 scripts/make_closets.py            # rewrites content/_Fridges, _Baskets, _Cells,
                                                # content/unitColliderBox.json and unitCollider.json

A closet is rows of storages, bottom row first; each row is laid out left to right, centred.
The table's order of storages is kept, and its rows are the ones, of every way to break that
order into rows, that make the smallest storage's tap rectangle largest. The generator places
the marker points and the cameras from the grids' geometry, on the 1080 x 1920 screen the
cameras are made for: the closet fills the free area the HUD leaves it (FREE_AREA), and each
storage, in the pose it takes when focused, fills it too, seen at the pitch that sets its cells'
aim points furthest apart with no other storage in front of them (shelves and rails get room
above them to be seen into), its grid inside its swipe rectangle. It refuses a table whose
baskets cannot all be put away, and a closet a finger cannot play: a tap rectangle under
44 x 44 dp, or two neighbouring cells' aim points under 44 dp apart.

The look is built here too, from the engine's primitive meshes: the cabinet with its doors and
glass shelves, the storages' drawers, trays, tubs, racks, rails and shelves, the items (jars,
bottles, cartons, cakes, eggs, ice creams, shoes, clothes on hangers) and the baskets.
"""

import json
import math
import os
import sys

from palette import Paint

# ---- the table -------------------------------------------------------------------------------
# Storage: (kind, grid (columns, layers, rows), options). Options: click (moveOut, showAd,
# breakIce, startTimedChallenge), z (local z in the closet), prefilled (list text), chains (count),
# tops (shelf tops; a number of children each), height (hanger rail).
# Basket: (type, item size (columns, layers, rows), count, hanger height).

CLOSETS = {
    1: dict(freezer=True, fridge=True, rows=[
        [("box", (3, 1, 2), {}), ("egg", (3, 1, 2), {"z": 0.25})],
        [("shelf", (4, 2, 2), {"prefilled": "0,0,0-1,0,0-0,1,0", "tops": [3]})],
        [("hanger", (4, 1, 1), {"height": 2})],
    ], baskets=[("place", (1, 1, 1), 6, 0), ("eggs", (1, 1, 1), 4, 0),
                ("hang", (1, 1, 1), 3, 1), ("place", (2, 1, 1), 2, 0)]),
    2: dict(freezer=False, fridge=True, rows=[
        [("iceCream", (2, 1, 2), {}), ("stand", (3, 1, 1), {"z": 0.4})],
        [("shelf", (3, 3, 2), {"tops": [3, 2]}),
         ("box", (2, 2, 2), {"click": "startTimedChallenge"})],
        [("hanger", (3, 1, 1), {"height": 1}), ("hanger", (4, 1, 1), {"height": 2})],
    ], baskets=[("iceCream", (1, 1, 2), 2, 0), ("stand", (1, 1, 1), 2, 0),
                ("place", (1, 2, 1), 4, 0), ("hang", (1, 1, 1), 2, 1),
                ("hang", (1, 1, 1), 3, 2)]),
    3: dict(freezer=True, fridge=False, rows=[
        [("box", (4, 2, 2), {}), ("box", (3, 1, 2), {"click": "showAd", "chains": 3})],
        [("egg", (3, 1, 1), {"click": "breakIce"}),
         ("shelf", (3, 2, 1), {"prefilled": "1,0,0", "tops": [3]})],
    ], baskets=[("place", (2, 2, 2), 1, 0), ("place", (1, 1, 1), 5, 0),
                ("eggs", (1, 1, 1), 3, 0)]),
    4: dict(freezer=True, fridge=True, rows=[
        [("stand", (4, 1, 2), {"z": 0.4}), ("iceCream", (3, 1, 2), {"click": "breakIce"})],
        [("hanger", (4, 1, 1), {"height": 1}), ("hanger", (2, 1, 2), {"height": 2})],
        [("shelf", (3, 3, 1), {"prefilled": "0,0,0-0,1,0-0,2,0", "tops": [1]})],
    ], baskets=[("stand", (1, 1, 1), 5, 0), ("iceCream", (1, 1, 2), 3, 0),
                ("hang", (1, 1, 1), 3, 1), ("hang", (1, 1, 1), 2, 2),
                ("place", (1, 2, 1), 2, 0)]),
    5: dict(freezer=False, fridge=True, rows=[
        [("egg", (4, 1, 2), {"click": "showAd", "chains": 2}), ("egg", (3, 2, 1), {})],
        [("box", (3, 2, 2), {"prefilled": "0,0,0-1,0,0-0,1,0"}),
         ("shelf", (4, 1, 2), {"click": "startTimedChallenge", "tops": [3]})],
    ], baskets=[("eggs", (1, 1, 1), 4, 0), ("place", (2, 1, 1), 2, 0),
                ("place", (1, 1, 1), 2, 0)]),
    6: dict(freezer=True, fridge=True, rows=[
        [("box", (3, 2, 2), {}), ("iceCream", (2, 2, 2), {}), ("stand", (3, 1, 1), {"z": 0.3})],
        [("shelf", (4, 2, 2), {"tops": [3]}), ("box", (2, 1, 2), {"click": "breakIce"})],
        [("hanger", (5, 1, 1), {"height": 2}), ("egg", (2, 1, 2), {})],
    ], baskets=[("place", (2, 2, 2), 1, 0), ("place", (1, 1, 2), 2, 0),
                ("place", (1, 1, 1), 4, 0), ("iceCream", (1, 1, 2), 3, 0),
                ("stand", (1, 1, 1), 3, 0), ("hang", (1, 1, 1), 3, 2),
                ("hang", (1, 1, 1), 1, 1), ("eggs", (1, 1, 1), 4, 0)]),
}

# Closet 0 is the tutorial's: scripts/make_tutorial.py builds it into the tutorial scene with
# its one door (the freezer's). Stage one of the tutorial puts the basket of bar cell 0 into
# storage 0 (the drawer), stage two the basket of cell 1 into storage 1 (the egg tray).
TUTORIAL_CLOSET = dict(freezer=True, fridge=False, rows=[
    [("box", (3, 1, 2), {})],
    [("egg", (3, 1, 2), {})],
], baskets=[("place", (1, 1, 1), 4, 0), ("eggs", (1, 1, 1), 4, 0)])

# ---- the rules for closets 7 to 74 -----------------------------------------------------------
# Each closet is drawn from its own random stream (SEED + number), so changing one closet's rules
# never reshuffles another. Over the levels the closets grow: more storages and bigger grids,
# bigger and taller items, less room to spare, more pre-filled cells, iced storages, locked ones
# (an advertisement opens them) and decoys that never open. The items are not drawn freely:
# each storage that the player can open without an advertisement is packed first, item by
# item on flat ground, and the baskets carry exactly those items, so every closet can be
# completed; closet-solve proves it with the game's own placement.

import random

SEED = 7301
LAST_CLOSET = 74
HAND_MADE = 6
# Item sizes that shelves and drawers take, with the first closet they may appear in and their
# weight at the first and at the last closet: big and tall items grow more common.
PLACE_ITEMS = [((1, 1, 1), 1, 6, 2), ((2, 1, 1), 7, 2, 3), ((1, 2, 1), 8, 1, 2),
               ((1, 1, 2), 9, 1, 2), ((2, 1, 2), 12, 1, 3), ((3, 1, 1), 14, 1, 2),
               ((2, 2, 2), 16, 1, 3), ((1, 3, 1), 18, 1, 2)]
# What a kind's grid may be at the first and at the last closet: columns, layers, rows.
GRID_RANGES = {"box": ((2, 3), (1, 2), (1, 2), (4, 5), (2, 3), (2, 3)),
               "shelf": ((3, 4), (1, 2), (1, 2), (4, 5), (2, 3), (2, 3)),
               "egg": ((2, 3), (1, 1), (1, 2), (3, 5), (1, 2), (2, 3)),
               "iceCream": ((2, 3), (1, 1), (2, 2), (3, 5), (1, 2), (2, 2)),
               "stand": ((2, 3), (1, 1), (1, 1), (3, 5), (1, 1), (1, 2)),
               "hanger": ((3, 4), (1, 1), (1, 1), (4, 6), (1, 1), (1, 2))}
MAX_LAYERS_AND_ROWS = 5
KIND_WEIGHTS = {"box": 3, "shelf": 3, "egg": 2, "iceCream": 2, "stand": 2, "hanger": 2}
DECOYS = ["showAd", "startTimedChallenge", "doNothing"]
# Only drawers, egg trays and ice-cream boxes carry chains or ice: their kinds collect the chain
# animators and find the ice splinters when created.
BOX_KINDS = ["box", "egg", "iceCream"]


def lerp(a, b, t):
    return a + (b - a) * t


def progress(number):
    """0 at the first ruled closet, 1 at the last."""
    return (number - HAND_MADE - 1) / (LAST_CLOSET - HAND_MADE - 1)


def draw_grid(rng, kind, t):
    """Each dimension drawn between the kind's ranges at `t`, rounded up or down at random in
    proportion, so that grids grow a little from one closet to the next rather than in steps."""
    lo_c, lo_l, lo_r, hi_c, hi_l, hi_r = GRID_RANGES[kind]

    def pick(lo, hi):
        v = rng.uniform(lerp(lo[0], hi[0], t), lerp(lo[1], hi[1], t))
        return int(v) + (rng.random() < v - int(v))

    columns, layers, rows = pick(lo_c, hi_c), pick(lo_l, hi_l), pick(lo_r, hi_r)
    # A storage view shows the grid whole within the free area's height, which holds the layers
    # and the rows (seen from above) of five cells a finger can tell apart, not more.
    while layers + rows > MAX_LAYERS_AND_ROWS:
        if layers >= rows:
            layers -= 1
        else:
            rows -= 1
    return columns, layers, rows


def draw_prefilled(rng, grid, t):
    """A few pre-filled stacks in the back row (row 0), each cell listed after the one under it.
    A stack further forward would hide the cells behind it from the storage's camera."""
    x, y, z = grid
    if x * z < 4 or rng.random() > lerp(0.25, 0.75, t):
        return None, {}
    spots = rng.sample([(c, 0) for c in range(x)], min(x // 2, 1 + round(rng.random() * 3 * t)))
    heights = {spot: 1 + (y > 1 and rng.random() < 0.3 * t) for spot in spots}
    entries = sorted((c, l, r) for (c, r), h in heights.items() for l in range(h))
    entries.sort(key=lambda e: e[1])
    return "-".join(f"{c},{l},{r}" for c, l, r in entries), heights


def pack(rng, grid, heights, sizes, fill):
    """Items set down one by one on flat ground (a footprint whose cells all stand at the same
    height, as the game's placement needs them) until `fill` of the free cells are taken."""
    x, y, z = grid
    height = {(c, r): heights.get((c, r), 0) for c in range(x) for r in range(z)}
    room = sum(y - h for h in height.values())
    taken, items = 0, []
    fitting = [(s, w) for s, w in sizes if s[0] <= x and s[1] <= y and s[2] <= z]
    for _ in range(60 * x * z):
        if taken >= fill * room or not fitting:
            break
        size = rng.choices([s for s, _ in fitting], [w for _, w in fitting])[0]
        c, r = rng.randrange(x - size[0] + 1), rng.randrange(z - size[2] + 1)
        under = {height[(c + dx, r + dz)] for dx in range(size[0]) for dz in range(size[2])}
        if len(under) != 1 or under.pop() + size[1] > y:
            continue
        for dx in range(size[0]):
            for dz in range(size[2]):
                height[(c + dx, r + dz)] += size[1]
        taken += size[0] * size[1] * size[2]
        items.append(size)
    return items


def place_sizes(number, t):
    return [(size, lerp(w0, w1, t)) for size, first, w0, w1 in PLACE_ITEMS if number >= first]


def ruled_closet(number):
    """The closet the rules draw as `number` (LEVEL_ORDER says which closet it becomes)."""
    rng = random.Random(SEED + number)
    t = progress(number)
    opened = 3 + round(4 * t + rng.random())  # storages the player opens without an ad
    decoys = round(1.6 * t + rng.random() * 0.9)
    if number == 8:
        decoys = max(decoys, 1)  # every click behaviour within the first closets
    kinds = []
    # Early closets bring every kind in turn; later ones draw by weight.
    cycle = ["shelf", "box", "hanger", "egg", "iceCream", "stand"]
    for i in range(opened):
        kinds.append(cycle[(number + i) % 6] if number <= 15 and i < 2 else
                     rng.choices(list(KIND_WEIGHTS), list(KIND_WEIGHTS.values()))[0])
    fill = min(0.98, lerp(0.6, 0.97, t) + rng.uniform(-0.04, 0.04))
    storages, cargo = [], []  # cargo: (basket type, size, hanger height)
    for kind in kinds:
        grid = draw_grid(rng, kind, t)
        opt = {}
        if kind in BOX_KINDS and rng.random() < lerp(0.2, 0.6, t):
            opt["click"] = "breakIce"
        heights = {}
        stype = KINDS[kind][1]
        if kind in ("box", "shelf"):
            prefilled, heights = draw_prefilled(rng, grid, t)
            if prefilled:
                opt["prefilled"] = prefilled
        if kind == "shelf":
            opt["tops"] = [rng.randint(1, 3)] + ([2] if rng.random() < 0.3 else [])
        if kind == "stand":
            opt["z"] = 0.4
        if kind == "hanger":
            opt["height"] = 1 if rng.random() < 0.4 else 2
            tall = lerp(0.2, 0.6, t) if opt["height"] == 2 else 0
            for _ in pack(rng, grid, heights, [((1, 1, 1), 1)], fill):
                cargo.append(("hang", (1, 1, 1), 2 if rng.random() < tall else 1))
        elif kind in ("box", "shelf"):
            cargo += [(stype, s, 0) for s in pack(rng, grid, heights, place_sizes(number, t), fill)]
        elif kind == "iceCream":
            cargo += [(stype, s, 0) for s in pack(rng, grid, heights, [((1, 1, 2), 1)], fill)]
        else:
            cargo += [(stype, s, 0) for s in pack(rng, grid, heights, [((1, 1, 1), 1)], fill)]
        storages.append((kind, grid, opt))
    for i in range(decoys):
        click = DECOYS[(number + i) % 3] if number <= 15 else rng.choice(DECOYS)
        kinds = BOX_KINDS if click == "showAd" else list(KIND_WEIGHTS)
        kind = rng.choices(kinds, [KIND_WEIGHTS[k] for k in kinds])[0]
        opt = {"click": click}
        if click == "showAd":
            opt["chains"] = rng.randint(2, 3)
        if kind == "hanger":
            opt["height"] = rng.randint(1, 2)
        if kind == "stand":
            opt["z"] = 0.4
        if kind == "shelf":
            opt["tops"] = [rng.randint(1, 3)]
        storages.append((kind, draw_grid(rng, kind, t), opt))
    rng.shuffle(storages)

    # Baskets: the packed items grouped by kind, six to a basket (baskets are shared between
    # closets, so few different counts keep the files few).
    groups = {}
    for entry in cargo:
        groups[entry] = groups.get(entry, 0) + 1
    baskets = []
    for (btype, size, height), count in sorted(groups.items()):
        most = 6
        while count > 0:
            take = min(count, most)
            baskets.append((btype, size, take, height))
            count -= take
    rng.shuffle(baskets)

    per_row = 3 if len(storages) > 6 else 2
    rows = [storages[i:i + per_row] for i in range(0, len(storages), per_row)]
    freezer, fridge = [(True, True), (True, True), (True, False), (False, True)][rng.randrange(4)]
    return dict(freezer=freezer, fridge=fridge, rows=rows, baskets=baskets)


# The ruled closets in the order they are played: closet 7 is drawn as LEVEL_ORDER[0], closet 8
# as LEVEL_ORDER[1] and so on, each draw from the rules at its own place (the number it is
# drawn as sets its random stream and how far along the rules it is). Draws grow harder on the
# whole, but not one by one, so they are played in the order of closet-solve's difficulty
# figure, easiest first: after changing the rules, `python3 scripts/plot_difficulty.py --order`
# prints this list again from the closets as they are.
LEVEL_ORDER = [11, 21, 15, 10, 17, 9, 14, 24, 27, 32, 22, 20, 7, 13, 51, 18, 8, 29, 19, 12, 54,
               31, 28, 33, 34, 25, 23, 16, 37, 45, 38, 39, 46, 30, 26, 42, 47, 44, 56, 36, 61,
               41, 53, 60, 57, 43, 65, 40, 49, 68, 35, 64, 52, 71, 58, 48, 55, 50, 66, 69, 73,
               62, 63, 59, 67, 70, 72, 74]


def all_closets():
    closets = dict(CLOSETS)
    if sorted(LEVEL_ORDER) != list(range(HAND_MADE + 1, LAST_CLOSET + 1)):
        refuse("LEVEL_ORDER must hold every ruled draw once")
    for number, draw in enumerate(LEVEL_ORDER, HAND_MADE + 1):
        closets[number] = ruled_closet(draw)
    seen = {}
    for number, closet in sorted(closets.items()):
        key = repr((closet["rows"], sorted(closet["baskets"])))
        if key in seen:
            refuse(f"closet {number} is the same as closet {seen[key]}")
        seen[key] = number
    return closets


# ---- the game's values -------------------------------------------------------------------------

STORAGE_TYPE = {"hang": 0, "place": 1, "stand": 2, "iceCream": 3, "eggs": 4}
CLICK = {"moveOut": 0, "startTimedChallenge": 1, "showAd": 2, "breakIce": 3, "doNothing": 4}
# kind: (component, storage type, cell spacing, cell model, scale in the closet)
KINDS = {
    "box": ("BoxStorage", "place", 2, "unitColliderBox", 0.8),
    "egg": ("EggStorage", "eggs", 2, "unitColliderBox", 0.8),
    "iceCream": ("IceCreamStorage", "iceCream", 2, "unitColliderBox", 0.8),
    "stand": ("StandStorage", "stand", 1, "_Cells/standCell", 1),
    "hanger": ("HangerStorage", "hang", 1, "_Cells/hangerCell", 1),
    "shelf": ("ShelfStorage", "place", 1, "_Cells/shelfCell", 1),
}
# "unitCollider" is the cell model of the authoring grid builder (closet-author).
CELL_MODELS = {"unitColliderBox": 2, "_Cells/standCell": 1, "_Cells/hangerCell": 1,
               "_Cells/shelfCell": 1, "unitCollider": 1}  # collider edge = the spacing of the storages using it
CELL_LAYER = 9

# The screen the cameras are made for, and the free area on it that they frame: below the top
# bar and the HUD's buttons, above the basket bar and the banner (content/scenes/2.json's HUD at
# 1080 x 1920, where `PlayAreaFit` carries the same rectangle; on other screens it maps this
# area into theirs). Pixels, origin bottom left.
SCREEN = (1080.0, 1920.0)
FREE_AREA = (0.0, 612.0, 1080.0, 1500.0)  # x0, y0, x1, y1
ASPECT = SCREEN[0] / SCREEN[1]
DP = SCREEN[0] / 412  # pixels per density-independent pixel on a 412-dp-wide phone
MIN_TARGET_DP = 44  # the smallest touch target a finger hits reliably


def ndc_window(margin):
    """The free area less `margin` pixels on every side, in normalised device coordinates."""
    x0, y0, x1, y1 = FREE_AREA
    return ((x0 + margin) / SCREEN[0] * 2 - 1, (x1 - margin) / SCREEN[0] * 2 - 1,
            (y0 + margin) / SCREEN[1] * 2 - 1, (y1 - margin) / SCREEN[1] * 2 - 1)


CLOSET_MARGIN = 4.0  # pixels between the closet and the free area's edges
CLOSET_WINDOW = ndc_window(CLOSET_MARGIN)
SWIPE_MARGIN = 40.0  # pixels around the grid's on-screen cells
STORAGE_WINDOW = ndc_window(SWIPE_MARGIN)
GAP = 1.0  # between storages and around them in the closet
TAP_INSET = 0.02  # keeps neighbouring tap rectangles from sharing a border


def out_pose(kind, z0):
    """Local z and tilt of a focused storage (the slide and tilt tweens' ends)."""
    if kind in ("box", "egg", "iceCream"):
        return -1.5 - z0, -50.0
    if kind == "stand":
        return -z0, -30.0
    return z0, 0.0


# How steeply a storage's camera may look down on it: storages that stay in the closet (shelves,
# rails) are seen between the storages above and below them.
def pitches(lo, hi):
    return [lo + 2.5 * i for i in range(int((hi - lo) / 2.5) + 1)]


CAMERA_PITCHES = {"box": pitches(-15, 50), "egg": pitches(-15, 50), "iceCream": pitches(-15, 50),
                  "stand": pitches(10, 50), "hanger": pitches(20, 60), "shelf": pitches(20, 60)}
STORAGE_FOV = 20.0  # narrower than the closet's: the grid's back cells shrink less


def storage_camera(st, in_the_way):
    """The camera that shows the focused storage whole in the free area, its cells far enough
    apart for a finger and in sight: of the kind's pitches that set neighbouring cells 44 dp
    apart, the one from which the boxes of `in_the_way` (the other storages where they stand,
    the cabinet's top) hide the fewest corner cells of the grid, and of those the one that sets
    the cells furthest apart. With that distance in pixels and the corner cells hidden."""
    pts = [st["pose_out"].world(c) for c in storage_box(st["grid"], st["s"])]
    x, y, z = st["grid"]
    corners = [aim_world(st, c, l, r) for c in (0, x - 1) for l in (0, y - 1) for r in (0, z - 1)]
    best = None
    for pitch in CAMERA_PITCHES[st["kind"]]:
        cam = fit_camera(pts, float(pitch), STORAGE_WINDOW, STORAGE_FOV)
        st["cam"] = cam
        hidden = sum(any(segment_hits_box(cam.pos, p, box) for box in in_the_way) for p in corners)
        spacing = smallest_cell_spacing_px(st)
        key = (spacing >= MIN_TARGET_DP * DP, -hidden, spacing)
        if best is None or key > best[0]:
            best = (key, cam)
    return best[1], best[0][2], -best[0][1]


def segment_hits_box(a, b, box):
    """Whether the segment from `a` to just short of `b` passes through the box (lo, hi)."""
    lo, hi = box
    t0, t1 = 0.0, 0.98
    for i in range(3):
        d = b[i] - a[i]
        if abs(d) < 1e-9:
            if a[i] < lo[i] or a[i] > hi[i]:
                return False
            continue
        u, v = (lo[i] - a[i]) / d, (hi[i] - a[i]) / d
        t0, t1 = max(t0, min(u, v)), min(t1, max(u, v))
        if t0 > t1:
            return False
    return True


def in_closet_box(st):
    """The box a storage's grid fills where it stands in the closet, and its floor under it, in
    the world."""
    (x0, y0, z0), (x1, y1, z1) = grid_box(st["grid"], st["s"])[0], grid_box(st["grid"], st["s"])[-1]
    pts = [st["pose_in"].world(c) for c in ((x0, y0 - 0.2, z0), (x1, y1, z1))]
    return (tuple(min(p[i] for p in pts) for i in range(3)),
            tuple(max(p[i] for p in pts) for i in range(3)))


# ---- geometry ----------------------------------------------------------------------------------


def rot_x(v, degrees):
    a = math.radians(degrees)
    x, y, z = v
    return (x, y * math.cos(a) - z * math.sin(a), y * math.sin(a) + z * math.cos(a))


class Pose:
    """A storage's transform in the closet: position, tilt about x, uniform scale."""

    def __init__(self, position, tilt, scale):
        self.p, self.tilt, self.k = position, tilt, scale

    def world(self, local):
        r = rot_x(tuple(c * self.k for c in local), self.tilt)
        return tuple(self.p[i] + r[i] for i in range(3))

    def local(self, world):
        r = rot_x(tuple(world[i] - self.p[i] for i in range(3)), -self.tilt)
        return tuple(c / self.k for c in r)


def grid_box(grid, s):
    """Corners of the grid's cells in the storage's local space."""
    x, y, z = grid
    xs, ys, zs = (-x * s / 2, x * s / 2), (-s / 2, (y - 0.5) * s), (-z * s / 2, z * s / 2)
    return [(a, b, c) for a in xs for b in ys for c in zs]


HIDDEN = []  # (closet, storage, corner cells another storage hides in its view), for the notes
LOOK_MARGIN = 0.3  # how far a storage's walls and fronts stand out of its grid, in cells


def storage_box(grid, s):
    """Corners of what a storage view must show whole: the grid and the storage's look around
    it, in the storage's local space."""
    (x0, y0, z0), (x1, y1, z1) = grid_box(grid, s)[0], grid_box(grid, s)[-1]
    m = LOOK_MARGIN * s
    return [(a, b, c) for a in (x0 - m, x1 + m) for b in (y0 - m, y1 + m) for c in (z0 - m, z1 + m)]


AIM_BELOW_TOP = 0.9  # where a finger aims at a cell: this far up its half height (grid_cell.cpp)


def aim_world(st, c, l, r):
    """Where a finger aims at a cell of the focused storage, in the world."""
    cx, cy, cz = cell_local(st["grid"], st["s"], c, l, r)
    return st["pose_out"].world((cx, cy + AIM_BELOW_TOP * st["s"] / 2, cz))


def smallest_cell_spacing_px(st):
    """The shortest on-screen distance between the aim points of two neighbouring cells (one
    step apart along one axis) in the storage's view."""
    grid, cam = st["grid"], st["cam"]
    x, y, z = grid

    def aim(c, l, r):
        return cam.screen(aim_world(st, c, l, r))

    best = float("inf")
    for c in range(x):
        for l in range(y):
            for r in range(z):
                a = aim(c, l, r)
                for dc, dl, dr in ((1, 0, 0), (0, 1, 0), (0, 0, 1)):
                    if c + dc < x and l + dl < y and r + dr < z:
                        b = aim(c + dc, l + dl, r + dr)
                        best = min(best, math.hypot(b[0] - a[0], b[1] - a[1]))
    return best


def cell_local(grid, s, c, l, r):
    x, _, z = grid
    return (s * (c + 0.5 - x / 2), s * l, s * (z / 2 - 0.5 - r))


class Camera:
    """An unrolled, unturned camera pitched down by `pitch` degrees with a vertical field of view
    of `fov` degrees, as the engine projects on the design screen."""

    def __init__(self, position, pitch, fov=60.0):
        self.pos, self.pitch, self.fov = position, pitch, fov
        self.tan = math.tan(math.radians(fov / 2))
        self.right = (1.0, 0.0, 0.0)
        self.up = rot_x((0, 1, 0), pitch)
        self.fwd = rot_x((0, 0, 1), pitch)

    def to_camera(self, w):
        d = tuple(w[i] - self.pos[i] for i in range(3))
        return tuple(sum(d[i] * axis[i] for i in range(3)) for axis in (self.right, self.up, self.fwd))

    def screen(self, w):
        x, y, z = self.to_camera(w)
        return ((x / (z * self.tan * ASPECT) + 1) * 0.5 * SCREEN[0],
                (y / (z * self.tan) + 1) * 0.5 * SCREEN[1])

    def unproject(self, sx, sy, depth):
        nx, ny = sx / SCREEN[0] * 2 - 1, sy / SCREEN[1] * 2 - 1
        local = (nx * depth * self.tan * ASPECT, ny * depth * self.tan, depth)
        return tuple(self.pos[i] + sum(local[j] * (self.right, self.up, self.fwd)[j][i]
                                        for j in range(3)) for i in range(3))


def fit_camera(points, pitch, window, fov=60.0):
    """The camera pitched by `pitch` closest to `points` that shows them all inside `window`."""
    base = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
    probe = Camera(base, pitch, fov)
    rel = [probe.to_camera(p) for p in points]
    x0, x1, y0, y1 = window
    tan = probe.tan

    def spans(d):
        lo_x = max(px - x1 * (pz + d) * tan * ASPECT for px, _, pz in rel)
        hi_x = min(px - x0 * (pz + d) * tan * ASPECT for px, _, pz in rel)
        lo_y = max(py - y1 * (pz + d) * tan for _, py, pz in rel)
        hi_y = min(py - y0 * (pz + d) * tan for _, py, pz in rel)
        return lo_x, hi_x, lo_y, hi_y

    near = max(-pz for _, _, pz in rel) + 0.5
    lo, hi = near, 1000.0
    for _ in range(60):
        mid = (lo + hi) / 2
        a, b, c, e = spans(mid)
        lo, hi = (lo, mid) if a <= b and c <= e else (mid, hi)
    a, b, c, e = spans(hi)
    ox, oy = (a + b) / 2, (c + e) / 2
    pos = tuple(base[i] + ox * probe.right[i] + oy * probe.up[i] - hi * probe.fwd[i]
                for i in range(3))
    return Camera(pos, pitch, fov)


# ---- the checks the table must pass ------------------------------------------------------------


def refuse(message):
    """A table the game could not play: one message naming the closet and what is wrong."""
    print(f"make_closets.py: {message}", file=sys.stderr)
    sys.exit(2)


def check_closet(number, closet):
    """Refuses a closet whose baskets cannot all be put away in the storages a player can reach
    without an advertisement."""
    storages = [s for row in closet["rows"] for s in row]
    reachable = [s for s in storages if s[2].get("click", "moveOut") in ("moveOut", "breakIce")]

    def capacity(s):
        kind, grid, opt = s
        prefilled = opt.get("prefilled")
        return grid[0] * grid[1] * grid[2] - (len(prefilled.split("-")) if prefilled else 0)

    for kind, grid, opt in storages:
        if grid[0] < 2:
            refuse(f"closet {number}: a {kind} needs two columns in its bottom layer")
    for btype, size, count, height in closet["baskets"]:
        fits = [s for s in reachable if KINDS[s[0]][1] == btype and all(
            s[1][i] >= size[i] for i in range(3)) and s[2].get("height", 0) >= height]
        if not fits:
            refuse(f"closet {number}: no reachable storage takes {btype} items of {size}")
    for btype in STORAGE_TYPE:
        heights = sorted({h for t, _, _, h in closet["baskets"] if t == btype})
        for h in heights:  # nested rails: every item as tall as h or taller needs a rail of h
            need = sum(size[0] * size[1] * size[2] * count
                       for t, size, count, bh in closet["baskets"] if t == btype and bh >= h)
            room = sum(capacity(s) for s in reachable
                       if KINDS[s[0]][1] == btype and s[2].get("height", 0) >= h)
            if need > room:
                refuse(f"closet {number}: {need} cells of {btype} items, room for {room}")


# ---- the look ----------------------------------------------------------------------------------
# Everything visible is built from the engine's primitive solids: a PrimitiveMesh names the
# shape and its size, a MeshRenderer the colour (the renderer multiplies it with the vertex
# colour, left white). Visual nodes never carry colliders, and the unit cells stay invisible.

# Every colour comes from content/palette.json (scripts/palette.py): the cabinets are pastel
# tints of the UI's own candy colours, so a closet and the buttons over it are one family.
CLOSET_COLOURS = {1: Paint("candyGreen", lighten=0.45), 2: Paint("candyCoral", lighten=0.4),
                  3: Paint("candyBlue", lighten=0.4), 4: Paint("candyPurple", lighten=0.45),
                  5: Paint("candyYellow", lighten=0.5), 6: Paint("candyRed", lighten=0.5)}


def closet_colour(number):
    """The hand-made closets' own colours, then the same six, as they are or a step or two paler:
    towards white, never a darker shade, which under the lights turns a pastel muddy (a dark
    yellow reads as olive)."""
    if number in CLOSET_COLOURS:
        return CLOSET_COLOURS[number]
    base = CLOSET_COLOURS[number % 6 + 1]
    step = (0.0, 0.12, 0.24)[number // 6 % 3]
    return Paint(base.name, lighten=min(0.9, max(0.0, base.lighten + step)))


INTERIOR = Paint("cream")
WOOD = Paint("wood")
WOOD_DARK = Paint("woodDark")
GOLD = Paint("gold")
GLASS = Paint("glass")
# Ice keeps a look of its own, whatever the palette: frosted and bright, blue-white, far more
# opaque than the glass shelves, with a white band and a deep blue line along every edge of its
# block (the picture ICE_FROST, on each face: it gives the ice its colours) so that it reads as
# a block of ice against the glass and the closet.
ICE = (0.96, 0.99, 1.0, 0.96)
ICE_FROST = "sprites/closet/iceFrost"
ICE_SPLINTERS = (0.86, 0.95, 1.0)
WHITE = Paint("white")
STEEL = Paint("steel")
# Item colours, picked per basket so that baskets of one closet differ: the UI's candy colours.
ITEM_COLOURS = [Paint(name) for name in ("candyCoral", "candyBlue", "candyYellow", "candyGreen",
                                         "orchid", "tangerine", "aqua", "rose")]
# Model units per cell of the storage the items go into: a placed item is scaled by 200 and
# tilted -90 about x by the game (z up, like a model from a modelling tool).
ITEM_SCALE = 200
CELL_EDGE = {"place": 1, "hang": 1, "stand": 1, "eggs": 2, "iceCream": 2}
HOOK_Y = 0.62  # the rail's bar, above the cells of a hanger, in cells
# A rounded box's corners in three steps each (the engine's default is four): at a phone's
# resolution the outline looks the same, with a quarter fewer triangles.
ROUNDED_BOX_SEGMENTS = 12


def rgba(c):
    if isinstance(c, Paint):
        return c.json()
    return r4([round(v, 3) for v in c]) + ([1] if len(c) == 3 else [])


def see_through(colour):
    return colour.value()[3] < 1 if isinstance(colour, Paint) else len(colour) == 4


def part(name, shape, size, colour, position=(0, 0, 0), rotation=None, segments=None,
         children=(), transparent=False, melt=False, texture=None):
    """A visible node: a primitive of `size` centred on `position`."""
    # Looks need no more than four significant digits; markers and cameras keep four decimals.
    mesh = {"type": "PrimitiveMesh", "shape": shape, "size": r4(size, 4)}
    if shape == "roundedBox" and not segments:
        segments = ROUNDED_BOX_SEGMENTS
    if segments:
        mesh["segments"] = segments
    extra = {"position": r4(position, 4)} if any(position) else {}
    if rotation and any(rotation):
        extra["rotation"] = r4(rotation, 4)
    if melt:
        mesh["melt"] = True
        renderer = {"type": "SkinnedMeshRenderer",
                    "materials": [[rgba(colour), True, texture and {"asset": texture}]]}
        return node(name, children, [renderer, mesh], **extra)
    renderer = {"type": "MeshRenderer",
                "materials": [[rgba(colour), transparent or see_through(colour), None]]}
    return node(name, children, [mesh, renderer], **extra)


def group(name, children, position=(0, 0, 0), rotation=None, scale=None):
    extra = {"position": tuple(position)} if any(position) else {}
    if rotation:
        extra["rotation"] = tuple(rotation)
    if scale:
        extra["scale"] = tuple(scale)
    return node(name, children, **extra)


def bar_x(name, length, thickness, colour, position):
    """A round bar along x."""
    return part(name, "cylinder", (thickness, length, thickness), colour, position, (0, 0, 90),
                segments=10)


# -- items, in cells of their storage: y up, the bottom at -0.5, the footprint centred ---------

def item_parts(btype, size, height, colour):
    sx, sy, sz = size
    w, d = sx - 0.2, sz - 0.2
    if btype == "eggs":
        return [part("Egg", "sphere", (0.55, 0.75, 0.55), Paint("egg"), (0, -0.125, 0),
                     segments=12)]
    if btype == "iceCream":
        flavour = colour.lightened(0.6)
        return [part("Cone", "cone", (0.5, 1.1, 0.5), Paint("cone"), (0, -0.25, 0.3),
                     (90, 0, 0), segments=12),
                part("Scoop", "sphere", (0.62, 0.6, 0.62), flavour, (0, -0.2, -0.32), segments=12),
                part("Top", "sphere", (0.5, 0.48, 0.5), colour, (0, -0.22, -0.68), segments=10)]
    if btype == "stand":
        return [part("Sole", "roundedBox", (0.46, 0.1, 0.86), WHITE, (0, -0.45, 0)),
                part("Shoe", "roundedBox", (0.42, 0.26, 0.8), colour, (0, -0.29, 0.02)),
                part("Ankle", "roundedBox", (0.42, 0.34, 0.38), colour, (0, -0.12, 0.2)),
                part("Laces", "box", (0.26, 0.04, 0.26), WHITE, (0, -0.15, -0.14))]
    if btype == "hang":
        length = 0.55 + 0.4 * height
        return [part("Hook", "torus", (0.2, 0.2, 0.035), STEEL.shaded(0.93), (0, HOOK_Y, 0),
                     (0, 90, 0), segments=12),
                part("Shoulders", "capsule", (0.06, 0.74, 0.06), WOOD, (0, HOOK_Y - 0.16, 0),
                     (0, 0, 90), segments=8),
                part("Cloth", "roundedBox", (0.78, length, 0.12), colour,
                     (0, HOOK_Y - 0.2 - length / 2, 0)),
                part("Pocket", "box", (0.2, 0.16, 0.02), colour.shaded(0.8),
                     (0.18, HOOK_Y - 0.42, -0.065))]
    # Things to put away on shelves and in drawers, by their footprint.
    top = sy - 0.5 - 0.12  # the highest point, a little under the cell above
    h = top + 0.5
    if sy >= 2 and sx == 1 and sz == 1:  # a bottle
        body = h * 0.6
        return [part("Bottle", "cylinder", (0.5, body, 0.5), colour, (0, -0.5 + body / 2, 0),
                     segments=14),
                part("Shoulder", "cone", (0.5, h * 0.22, 0.5), colour,
                     (0, -0.5 + body + h * 0.11, 0), segments=14),
                part("Neck", "cylinder", (0.16, h * 0.14, 0.16), Paint("frost"),
                     (0, top - h * 0.07, 0), segments=8),
                part("Label", "cylinder", (0.52, body * 0.4, 0.52), WHITE,
                     (0, -0.5 + body * 0.45, 0), segments=14)]
    if sx >= 2 and sz >= 2:  # a cake
        return [part("Cake", "cylinder", (w, h * 0.55, d), Paint("cake"),
                     (0, -0.5 + h * 0.275, 0), segments=20),
                part("Icing", "cylinder", (w * 1.02, h * 0.12, d * 1.02), colour,
                     (0, -0.5 + h * 0.6, 0), segments=20),
                part("Cherry", "sphere", (0.4, 0.4, 0.4), Paint("cherry"),
                     (0, -0.5 + h * 0.66 + 0.2, 0), segments=10)]
    if sx == 1 and sz == 1:  # a jar
        return [part("Jar", "cylinder", (0.62, h * 0.78, 0.62), colour, (0, -0.5 + h * 0.39, 0),
                     segments=14),
                part("Lid", "cylinder", (0.66, h * 0.2, 0.66), GOLD, (0, top - h * 0.1, 0),
                     segments=14)]
    # a carton lying along its longest side
    return [part("Carton", "roundedBox", (w, h * 0.8, d), colour, (0, -0.5 + h * 0.4, 0)),
            part("Stripe", "box", (w * 1.01, h * 0.2, d * 0.5), WHITE, (0, -0.5 + h * 0.45, 0)),
            part("Cap", "cylinder", (0.22, h * 0.2, 0.22), WHITE, (0, -0.5 + h * 0.9, 0),
                 segments=8)]


def item_look(btype, size, height, colour):
    """The item's model under its node: scaled from cells to model units, turned upright."""
    k = CELL_EDGE[btype] / ITEM_SCALE
    return group("Look", item_parts(btype, size, height, colour), rotation=(90, 0, 0),
                 scale=(k, k, k))


# -- storages, in the storage's own units ---------------------------------------------------------

def storage_look(st, colour):
    kind, (gx, gy, gz), s = st["kind"], st["grid"], st["s"]
    w, d = gx * s, gz * s
    top = (gy - 0.5) * s
    shade = colour.shaded(0.85)
    parts = []
    if kind in ("box", "egg", "iceCream"):
        floor = -0.5 if kind == "box" else -s / 2  # drawer items stand on shelf-sized cells
        wall_top = floor + (1.3 if kind != "egg" else 0.5)
        h = wall_top - floor + 0.2
        body = storage_colour(st, colour)
        parts += [part("Floor", "box", (w + 0.4, 0.2, d + 0.4), body, (0, floor - 0.1, 0)),
                  part("Left", "box", (0.2, h, d + 0.4), body, (-(w / 2 + 0.1), wall_top - h / 2, 0)),
                  part("Right", "box", (0.2, h, d + 0.4), body, (w / 2 + 0.1, wall_top - h / 2, 0)),
                  part("Back", "box", (w, h, 0.2), body, (0, wall_top - h / 2, d / 2 + 0.1)),
                  part("Front", "roundedBox", (w + 0.5, h + 0.3, 0.25), shade,
                       (0, wall_top - h / 2 + 0.15, -(d / 2 + 0.12)))]
        if kind == "box":
            parts.append(bar_x("Handle", min(w * 0.4, 2.0), 0.16, GOLD,
                               (0, wall_top - h / 2 + 0.15, -(d / 2 + 0.35))))
        if kind == "egg":
            for r in range(gz):
                for c in range(gx):
                    x, _, z = cell_local(st["grid"], s, c, 0, r)
                    parts.append(part("Cup", "cylinder", (1.2, 0.45, 1.2), Paint("eggCup"),
                                      (x, floor + 0.2, z), segments=12))
        if kind == "iceCream":
            parts.append(part("Label", "roundedBox", (w * 0.6, 0.5, 0.06), Paint("rose"),
                              (0, wall_top - h / 2 + 0.15, -(d / 2 + 0.27))))
    elif kind == "shelf":
        height = top + 0.5
        parts += [part("Floor", "box", (w + 0.3, 0.12, d + 0.3), WOOD, (0, -0.56, 0)),
                  part("Back", "box", (w + 0.3, height, 0.1), INTERIOR,
                       (0, top - height / 2, d / 2 + 0.2)),
                  part("Lip", "box", (w + 0.3, 0.16, 0.06), WOOD_DARK, (0, -0.54, -(d / 2 + 0.15)))]
    elif kind == "stand":
        parts += [part("Base", "roundedBox", (w + 0.4, 0.12, d + 0.3), WOOD, (0, -0.56, 0)),
                  part("Left", "box", (0.12, 1.2, d + 0.3), WOOD_DARK, (-(w / 2 + 0.2), 0.0, 0)),
                  part("Right", "box", (0.12, 1.2, d + 0.3), WOOD_DARK, (w / 2 + 0.2, 0.0, 0)),
                  bar_x("Front", w + 0.4, 0.08, WOOD_DARK, (0, -0.4, -(d / 2 + 0.1)))]
    elif kind == "hanger":
        parts += [bar_x("Bar", w + 0.5, 0.1, STEEL, (0, HOOK_Y, 0)),
                  part("Left", "box", (0.12, 0.5, 0.3), WOOD, (-(w / 2 + 0.3), HOOK_Y + 0.15, 0)),
                  part("Right", "box", (0.12, 0.5, 0.3), WOOD, (w / 2 + 0.3, HOOK_Y + 0.15, 0))]
    return node("Look", parts)


def occlusion_box(size, centre=(0, 0, 0), open_top=False, open_front=True):
    """The room whose walls darken what stands near them (engine/media/occlusion_box.h)."""
    return {"type": "OcclusionBox", "size": r4(size, 4), "centre": r4(centre, 4),
            "openTop": open_top, "openFront": open_front}


def storage_room(st):
    """The inside of a storage, in its own units: a drawer's tray up to its walls' top (open
    above), a shelf's compartment up to the board over it, a stand's base and sides; none for a
    rail, whose clothes hang free."""
    kind, (gx, gy, gz), s = st["kind"], st["grid"], st["s"]
    w, d = gx * s, gz * s
    if kind in ("box", "egg", "iceCream"):
        floor = -0.5 if kind == "box" else -s / 2
        wall_top = floor + (1.3 if kind != "egg" else 0.5)
        return occlusion_box((w, wall_top - floor, d), (0, (floor + wall_top) / 2, 0),
                             open_top=True, open_front=False)
    if kind == "shelf":
        ceiling = (gy - 0.5) * s + 0.03 if st["opt"].get("tops") else (gy - 0.5) * s + 0.5
        return occlusion_box((w + 0.3, ceiling + 0.5, d + 0.3), (0, (ceiling - 0.5) / 2, 0.05),
                             open_top=not st["opt"].get("tops"))
    if kind == "stand":
        return occlusion_box((w + 0.28, 1.1, d + 0.3), (0, 0.05, 0), open_top=True)
    return None


def rack_look(st):
    """The stand's top rail, on the node that shakes."""
    w, d = st["grid"][0] * st["s"], st["grid"][2] * st["s"]
    return [bar_x("Rail", w + 0.4, 0.1, WOOD_DARK, (0, 0.55, d / 2 + 0.1))]


def top_look(st, index, count):
    """A shelf top: the see-through board over the shelf (the first top) and what stands on it.
    The board's material is the one faded; child 0 (a front strip) stays when it fades."""
    w, d = st["grid"][0] * st["s"], st["grid"][2] * st["s"]
    children = [part("Board", "box", (w + 0.5, 0.2, 0.06), WOOD_DARK, (0, 0, -(d / 2 + 0.22)))]
    decor = [("Pot", "cylinder", (0.5, 0.5, 0.5), Paint("pot")),
             ("Jar", "cylinder", (0.4, 0.6, 0.4), Paint("jar")),
             ("Box", "roundedBox", (0.7, 0.4, 0.5), Paint("candyBlue", lighten=0.3))]
    for i in range(count - 1):
        name, shape, size, colour = decor[(i + index) % len(decor)]
        x = (i + 1) * w / count - w / 2
        kids = [part("Leaves", "sphere", (0.6, 0.5, 0.6), Paint("candyGreen"), (0, 0.4, 0),
                     segments=10)] if name == "Pot" else []
        children.append(part(name, shape, size, colour, (x, 0.1 + size[1] / 2, d / 4 * (index + 1)),
                             children=kids))
    # A further top is a narrow ledge at the back, out of the camera's way.
    size = (w + 0.5, 0.14, d + 0.4) if index == 0 else (w + 0.5, 0.1, 0.3)
    board = {"type": "PrimitiveMesh", "shape": "box", "size": r4(size)}
    return children, [board, {"type": "MeshRenderer", "materials": [[rgba(WOOD), True, None]]}]


def chain_look(index, count, w, h, d, y):
    """Links of one chain across the storage's front, crossing the others."""
    angle = 0 if count % 2 and index == count // 2 else (35 if index % 2 == 0 else -35)
    x = (index - (count - 1) / 2) * w / count * 0.6
    n = max(3, int((h + 1) / 0.56))
    links = [part("Link", "torus", (0.3, 0.72, 0.08), Paint("chain"),
                  (0, (i - (n - 1) / 2) * 0.56, 0), (0, 90 if i % 2 else 0, 0), segments=8)
             for i in range(n)]
    if index == 0:
        links.append(part("Lock", "roundedBox", (0.7, 0.6, 0.3), GOLD, (0, -0.1, -0.2)))
        links.append(part("Shackle", "torus", (0.5, 0.6, 0.1), STEEL.shaded(0.88), (0, 0.25, -0.2),
                          segments=12))
    return group("Links", links, position=(x, y, -(d / 2 + 0.5)), rotation=(0, 0, angle))


# ---- writing prefabs ---------------------------------------------------------------------------


def r4(v, digits=None):
    """Four decimals, or with `digits` that many significant digits (never more than four
    decimals); whole numbers without a decimal point, to keep the files small."""
    out = []
    for c in v:
        places = 4 if digits is None or c == 0 else min(4, digits - 1 - math.floor(math.log10(abs(c))))
        c = round(c, places) + 0.0
        out.append(int(c) if c.is_integer() else c)
    return out


def node(name, children=(), components=(), **extra):
    n = {"name": name}
    n.update({k: (r4(v) if isinstance(v, tuple) else v) for k, v in extra.items()})
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def ref(path):
    return {"node": path}


def vcam(name, cam, priority, frame):
    """A virtual camera with the frame of its subject on the design screen: what the game's
    screen fit puts, as large as fits, into another screen's free area."""
    (x0, y0), (x1, y1) = frame
    return node(name, position=cam.pos, rotation=(cam.pitch, 0, 0),
                components=[{"type": "VirtualCamera", "priority": priority,
                             "fieldOfView": cam.fov, "frameMin": r4((x0, y0)),
                             "frameMax": r4((x1, y1))}])


def frame_of(cam, points, margin):
    """The rectangle `points` fill on the design screen through `cam`, and `margin` pixels round
    it, within the free area."""
    pts = [cam.screen(p) for p in points]
    x0, y0, x1, y1 = FREE_AREA
    return ((max(x0, min(p[0] for p in pts) - margin), max(y0, min(p[1] for p in pts) - margin)),
            (min(x1, max(p[0] for p in pts) + margin), min(y1, max(p[1] for p in pts) + margin)))


def particles():
    return {"type": "ParticleSystem", "playOnAwake": False, "count": 12, "lifetime": 0.8}


def build_storage(index, entry, position, slot):
    kind, grid, opt = entry
    component, stype, s, model, k_in = KINDS[kind]
    z0 = position[2]
    pose_in = Pose(position, 0, k_in)
    z_out, tilt = out_pose(kind, z0)
    pose_out = Pose((position[0], position[1], z_out), tilt, 1)
    path = f"2/{index}"
    return dict(kind=kind, grid=grid, s=s, opt=opt, pose_in=pose_in, pose_out=pose_out,
                slot=slot, component=component, stype=stype, model=model, path=path, k_in=k_in)


def storage_prefab(st, closet_cam, storage_cam_path, colour):
    grid, s, opt = st["grid"], st["s"], st["opt"]
    tap_lo, tap_hi = ((*p, 0.0) for p in tap_rect(st, closet_cam))

    # Swipe corners: the focused grid's on-screen cells and a margin, through the storage camera.
    cam = st["cam"]
    corners = [st["pose_out"].world(c) for c in grid_box(grid, s)]
    pts = [cam.screen(w) for w in corners]
    sx0 = max(FREE_AREA[0], min(p[0] for p in pts) - SWIPE_MARGIN)
    sy0 = max(FREE_AREA[1], min(p[1] for p in pts) - SWIPE_MARGIN)
    sx1 = min(FREE_AREA[2], max(p[0] for p in pts) + SWIPE_MARGIN)
    sy1 = min(FREE_AREA[3], max(p[1] for p in pts) + SWIPE_MARGIN)
    depth = cam.to_camera(st["pose_out"].world((0, 0, 0)))[2]
    swipe_lo = st["pose_out"].local(cam.unproject(sx0, sy0, depth))
    swipe_hi = st["pose_out"].local(cam.unproject(sx1, sy1, depth))

    bounds = node("Bounds", [
        node("TapMin", position=st["pose_in"].local(tap_lo)),
        node("TapMax", position=st["pose_in"].local(tap_hi)),
        node("Centre"),
        node("SwipeMin", position=swipe_lo),
        node("SwipeMax", position=swipe_hi),
    ])
    children = [bounds, node("Layers", active=False), node("Items")]
    comp = {"type": st["component"], "storageType": STORAGE_TYPE[st["stype"]],
            "gridCells": list(grid), "offset": s, "scaleInCloset": [st["k_in"]] * 3,
            "unitCollider": {"asset": st["model"]}, "storageBounds": ref(st["path"] + "/0"),
            "storageCam": ref(storage_cam_path),
            "clickBehaviour": CLICK[opt.get("click", "moveOut")]}
    prefilled = opt.get("prefilled")
    capacity = grid[0] * grid[1] * grid[2] - (len(prefilled.split("-")) if prefilled else 0)
    comp["capacity"] = comp["totalCapacity"] = capacity
    if prefilled:
        items = []
        for entry in prefilled.split("-"):
            c, l, r = (int(v) for v in entry.split(","))
            look = item_look("place", (1, 1, 1), 0, ITEM_COLOURS[(c + 2 * r + 3 * l) % 8])
            items.append(node("Item", [look], position=cell_local(grid, s, c, l, r),
                              rotation=(-90, 0, 0), scale=(ITEM_SCALE,) * 3))
        comp["alreadyPlaced"] = ref(f"{st['path']}/{len(children)}")
        children.append(node(prefilled, items))
    if opt.get("chains"):
        comp["chainAnimParent"] = ref(f"{st['path']}/{len(children)}")
        fall = ["fall", False, [[0, [0, 0, 0]], [1, [0, -3, 0]]], [[0, [0, 0, 0]], [1, [0, 0, 60]]], []]
        chain = {"type": "Animator", "clips": [fall], "entryState": "Idle",
                 "states": [["Idle", "", ""], ["anim", "fall", ""]]}
        n = opt["chains"]
        w, h, d = grid[0] * s, grid[1] * s, grid[2] * s
        children.append(node("Chains", [
            node("Chain", [chain_look(i, n, w, h, d, (grid[1] - 1) * s / 2)], [chain])
            for i in range(n)]))
    if opt.get("click") == "breakIce":
        at = len(children)
        comp["storageIce"] = ref(f"{st['path']}/{at}/1")
        splinters = dict(particles(), color=rgba(ICE_SPLINTERS), size=0.2, speed=3)
        block = (grid[0] * s + 0.8, grid[1] * s + 0.8, grid[2] * s + 0.8)
        children.append(node("Ice", [node("Splinters", components=[splinters]),
                                     part("Block", "box", block, ICE,
                                          (0, (grid[1] - 1) * s / 2, 0), melt=True,
                                          texture=ICE_FROST)]))
    if opt.get("tops"):
        top_paths = []
        for i, count in enumerate(opt["tops"]):
            top_paths.append(ref(f"{st['path']}/{len(children)}"))
            y = (grid[1] - 0.5) * s + 0.1
            z = 0 if i == 0 else grid[2] * s / 2
            kids, comps = top_look(st, i, count)
            children.append(node("Top", kids, comps, position=(0, y, z)))
        comp["transparentTop"] = top_paths
    if st["kind"] == "stand":
        shake = ["shake", False, [], [[0, [0, 0, 0]], [0.15, [0, 0, 6]], [0.3, [0, 0, -6]],
                                      [0.45, [0, 0, 0]]], []]
        children.append(node("Rack", rack_look(st), [{
            "type": "Animator", "clips": [shake], "entryState": "Idle",
            "states": [["Idle", "", ""], ["Shake", "shake", "Idle"]],
            "transitions": [["", "Shake", "Shake"]]}]))
    if st["kind"] == "hanger":
        comp["hangerHeight"] = opt["height"]
    children.append(storage_look(st, colour))
    p = st["pose_in"].p
    room = storage_room(st)
    return node(f"{st['kind']} {st['path'][2:]}", children,
                [comp, cell_outlines(st, colour)] + ([room] if room else []),
                position=p, scale=(st["k_in"],) * 3)


# Outlines of the free cells of a focused storage, per kind: where in a cell an outline lies (from
# the cell's centre, in cells: on the floor, on an egg cup's rim, in the hanging space under a
# rail) and its outside size; see storage_look for the floors. Faint, in a deep shade of the
# storage's own colour, so it reads on the storage's floor without shouting.
OUTLINE_PLACES = {
    "box": ((0, -0.24, 0), (0.86, 0.86), False),
    "egg": ((0, -0.2775, 0), (0.7, 0.7), False),
    "iceCream": ((0, -0.49, 0), (0.86, 0.86), False),
    "shelf": ((0, -0.48, 0), (0.86, 0.86), False),
    "stand": ((0, -0.48, 0), (0.86, 0.86), False),
    "hanger": ((0, -0.15, 0.1), (0.8, 1.2), True),
}
OUTLINE_BAND = 0.05  # of the cell spacing
OUTLINE_ALPHA = 0.6
OUTLINE_SHADE = 0.55


def storage_colour(st, colour):
    """The colour a storage is seen in: its body's (storage_look)."""
    return {"box": colour, "egg": Paint("eggTray"), "iceCream": Paint("frost"),
            "shelf": WOOD, "stand": WOOD, "hanger": WOOD}[st["kind"]]


def cell_outlines(st, colour):
    lift, size, upright = OUTLINE_PLACES[st["kind"]]
    shade = storage_colour(st, colour).shaded(OUTLINE_SHADE).with_alpha(OUTLINE_ALPHA)
    return {"type": "CellOutlines", "color": rgba(shade), "size": list(size),
            "band": OUTLINE_BAND, "lift": list(lift), "upright": upright}


# Room over a shelf or a rail for each row of its cells: they stay where they stand when focused,
# and their camera looks in over their front, under the storage above or the cabinet's top.
HEADROOM_PER_ROW = 1.0
IN_PLACE = ("shelf", "hanger")


def room(kind, grid):
    """The height a storage needs in its row: its grid, and the headroom to see into it."""
    s, k = KINDS[kind][2], KINDS[kind][4]
    return s * k * grid[1] + (HEADROOM_PER_ROW * grid[2] if kind in IN_PLACE else 0)


def layout(rows):
    """Positions of the storages: rows bottom up, each row centred, GAP between and around;
    with each storage its row's floor and height (its slot in the closet)."""
    placed, y = [], GAP
    for row in rows:
        widths = [KINDS[k][2] * KINDS[k][4] * g[0] for k, g, _ in row]
        height = max(room(k, g) for k, g, _ in row)
        x = -(sum(widths) + GAP * (len(row) - 1)) / 2
        for entry, w in zip(row, widths):
            kind, grid, opt = entry
            s, k = KINDS[kind][2], KINDS[kind][4]
            placed.append((entry, (x + w / 2, y + s * k / 2, opt.get("z", 0.0)), (y, height)))
            x += w + GAP
        y += height + GAP
    return placed


def on_plane(cam, w):
    """Where the ray from the camera through world point `w` meets the plane z = 0: the point a
    tap on `w` is read as."""
    t = -cam.pos[2] / (w[2] - cam.pos[2])
    return tuple(cam.pos[i] + t * (w[i] - cam.pos[i]) for i in range(2))


def tap_rect(st, cam):
    """A storage's tap rectangle on the plane z = 0: its slot in the closet (its width and its
    row's height, and half the gap around), at the storage's front, as the closet camera sees it,
    so that a tap anywhere on the storage or the room around it picks it."""
    half = st["grid"][0] * st["s"] * st["k_in"] / 2 + GAP / 2 - TAP_INSET
    floor, height = st["slot"]
    x, _, z = st["pose_in"].p
    front = z - st["grid"][2] * st["s"] * st["k_in"] / 2
    y0, y1 = floor - GAP / 2 + TAP_INSET, floor + height + GAP / 2 - TAP_INSET
    flat = [on_plane(cam, (x + dx, y, front)) for dx in (-half, half) for y in (y0, y1)]
    return ((min(p[0] for p in flat), min(p[1] for p in flat)),
            (max(p[0] for p in flat), max(p[1] for p in flat)))


def closet_geometry(rows):
    """The storages laid out in `rows`, the cabinet's bounds and the closet camera that frames it
    in the free area."""
    storages = [build_storage(i, entry, pos, slot)
                for i, (entry, pos, slot) in enumerate(layout(rows))]
    every = [st["pose_in"].world(c) for st in storages for c in grid_box(st["grid"], st["s"])]
    lo = (min(p[0] for p in every) - GAP, min(p[1] for p in every) - GAP)
    hi = (max(p[0] for p in every) + GAP, max(sum(st["slot"]) for st in storages) + GAP)
    zs = (min(p[2] for p in every), max(p[2] for p in every))
    # The cabinet's walls and feet stand a little outside the bounds (body_look).
    body = [(x, y, z) for x in (lo[0] - 0.3, hi[0] + 0.3) for y in (lo[1] - 0.7, hi[1] + 0.3)
            for z in (zs[0] - 0.4, zs[1])]
    return storages, lo, hi, zs, body, fit_camera(body, 0, CLOSET_WINDOW)


def smallest_tap_px(storages, cam):
    """The shortest side of any storage's tap rectangle on screen, in pixels."""
    sides = []
    for st in storages:
        (x0, y0), (x1, y1) = tap_rect(st, cam)
        a, b = cam.screen((x0, y0, 0)), cam.screen((x1, y1, 0))
        sides += [b[0] - a[0], b[1] - a[1]]
    return min(sides)


def arrange(number, closet):
    """The rows the closet's storages are laid out in, in their order: of every way to break the
    list into rows, the one whose smallest tap rectangle is largest on screen. Refuses a closet
    whose smallest tap rectangle is still under a finger's size."""
    entries = [s for row in closet["rows"] for s in row]
    best = None
    for mask in range(1 << (len(entries) - 1)):
        rows, row = [], [entries[0]]
        for i, entry in enumerate(entries[1:]):
            if mask >> i & 1:
                rows.append(row)
                row = []
            row.append(entry)
        rows.append(row)
        if max(len(r) for r in rows) > 4:
            continue
        geometry = closet_geometry(rows)
        side = smallest_tap_px(geometry[0], geometry[-1])
        if best is None or side > best[0] + 1e-6:
            best = (side, rows, geometry)
    if best[0] < MIN_TARGET_DP * DP:
        refuse(f"closet {number}: a storage's tap rectangle is {best[0] / DP:.0f} dp across at "
               f"its narrowest, under {MIN_TARGET_DP} dp")
    return best[1], best[2]


def closet_prefab(number, closet, basket_numbers):
    rows, (storages, lo, hi, zs, body, closet_cam) = arrange(number, closet)
    start_cam = Camera((closet_cam.pos[0], closet_cam.pos[1],
                        closet_cam.pos[2] * 1.6), 0)
    # The cabinet's top, over the storages of the top row.
    top = ((lo[0] - 0.3, hi[1], zs[0] - 0.1), (hi[0] + 0.3, hi[1] + 0.4, zs[1] + 0.8))
    for i, st in enumerate(storages):
        others = [in_closet_box(o) for o in storages if o is not st]
        st["cam"], spacing, hidden = storage_camera(st, others + [top])
        HIDDEN.append((number, i, hidden))
        if spacing < MIN_TARGET_DP * DP:
            refuse(f"closet {number}: storage {i}'s cells are {spacing / DP:.0f} dp apart in its "
                   f"view, under {MIN_TARGET_DP} dp")
    # Both doors swing the same way (to -135 degrees about y), so both hinge on the right, as on
    # a fridge with its freezer on top: the freezer door over the top row, the fridge door below.
    colour = closet_colour(number)
    top_row = storages[-len(rows[-1]):]
    split = min(st["pose_in"].p[1] - st["s"] * st["k_in"] / 2 for st in top_row) - GAP / 2
    outer = (lo[0] - 0.3, lo[1] - 0.3, hi[0] + 0.3, hi[1] + 0.3)
    freezer_bottom = split if closet["fridge"] else outer[1]
    fridge_top = split if closet["freezer"] else outer[3]
    hinge = lambda y: (outer[2], y, zs[0] - 0.05)
    smoke = dict(particles(), color=rgba(Paint("smoke")), size=0.6, speed=1.5)
    doors = node("Doors", [
        node("FreezerDoor", door_look(outer[2] - outer[0], outer[3] - freezer_bottom, colour, True)
             if closet["freezer"] else [], position=hinge(outer[3])),
        node("FridgeDoor", door_look(outer[2] - outer[0], fridge_top - outer[1], colour, False)
             if closet["fridge"] else [], position=hinge(fridge_top)),
        node("Smoke", [node("Smoke L", components=[smoke], position=(0, split, zs[0] - 0.5)),
                       node("Smoke R", components=[smoke], position=(0, lo[1], zs[0] - 0.5))]),
    ])
    # The closed closet's frame is its own, which the game fits beside or below the home icons;
    # the tutorial's closet (0), which has no icons and its instruction line under it, keeps the
    # far view over the whole free area.
    whole = ((FREE_AREA[0], FREE_AREA[1]), (FREE_AREA[2], FREE_AREA[3]))
    closed_frame = whole if number == 0 else frame_of(start_cam, body, CLOSET_MARGIN)
    cameras = node("Cameras", [
        node("ClosetBounds", [node("LowerLeft", position=(lo[0], lo[1], 0.0)),
                              node("UpperRight", position=(hi[0], hi[1], 0.0)),
                              vcam("ClosetView", closet_cam, 0,
                                   frame_of(closet_cam, body, CLOSET_MARGIN))]),
        node("StorageViews", [
            vcam(f"View {i}", st["cam"], 0,
                 frame_of(st["cam"], [st["pose_out"].world(c) for c in
                                      storage_box(st["grid"], st["s"])], SWIPE_MARGIN))
            for i, st in enumerate(storages)]),
        vcam("StartView", start_cam, 1, closed_frame),
    ])
    prefabs = [storage_prefab(st, closet_cam, f"1/1/{i}", colour) for i, st in enumerate(storages)]
    floors = sorted({round(st["pose_in"].p[1] - st["s"] * st["k_in"] / 2, 4) for st in storages})
    info = {"type": "ClosetInformation", "basketsToSpawn": basket_numbers,
            "Freezer": closet["freezer"], "Fridge": closet["fridge"]}
    return node(f"Closet {number}", [doors, cameras, node("Storages", prefabs),
                                     body_look(outer, zs, floors, colour)], [info])


def door_look(width, height, colour, freezer):
    """A door hanging from its hinge at its top right corner, handle on the left."""
    handle = min(1.8, height * 0.45)
    handle_y = -height + 0.4 + handle / 2 if freezer else -0.4 - handle / 2
    parts = [part("Panel", "roundedBox", (width, height - 0.05, 0.35),
                  colour.lightened(0.12), (-width / 2, -height / 2, -0.18)),
             part("Handle", "capsule", (0.2, handle, 0.2), WHITE, (-width + 0.6, handle_y, -0.55)),
             part("Foot", "box", (0.12, 0.1, 0.25), WHITE, (-width + 0.6, handle_y, -0.4))]
    if not freezer:  # a few fridge magnets
        for i, (x, y, c) in enumerate([(0.3, 0.25, 0), (0.55, 0.3, 2), (0.42, 0.45, 4)]):
            parts.append(part("Magnet", "roundedBox", (0.6, 0.6, 0.12), ITEM_COLOURS[c],
                              (-width * x, -height * y, -0.4)))
    return parts


def body_look(outer, zs, floors, colour):
    """The cabinet around the storages: sides, top, plinth, the back, and a glass shelf under
    each row (see-through, so it never hides a storage from its camera)."""
    x0, y0, x1, y1 = outer
    w, h = x1 - x0, y1 - y0
    back = zs[1] + 0.7
    depth = back - zs[0] + 0.1
    zc = (back + zs[0]) / 2
    parts = [part("Back", "box", (w, h, 0.2), INTERIOR, ((x0 + x1) / 2, (y0 + y1) / 2, back)),
             part("Left", "box", (0.3, h, depth), colour, (x0 + 0.15, (y0 + y1) / 2, zc)),
             part("Right", "box", (0.3, h, depth), colour, (x1 - 0.15, (y0 + y1) / 2, zc)),
             part("Top", "roundedBox", (w + 0.2, 0.4, depth + 0.2), colour,
                  ((x0 + x1) / 2, y1 - 0.1, zc)),
             part("Bottom", "box", (w, 0.3, depth), colour, ((x0 + x1) / 2, y0 + 0.15, zc))]
    for x in (x0 + 0.6, x1 - 0.6):
        parts.append(part("Foot", "cylinder", (0.5, 0.4, 0.5), WOOD_DARK, (x, y0 - 0.2, zs[0] + 0.5),
                          segments=12))
    for y in floors:
        parts.append(part("Glass", "box", (w - 0.6, 0.08, depth - 0.3), GLASS,
                          ((x0 + x1) / 2, y - 0.25, zc)))
    inside = (w - 0.6, h - 0.7, back - 0.1 - zs[0])
    centre = ((x0 + x1) / 2, y0 + 0.3 + inside[1] / 2, (back - 0.1 + zs[0]) / 2)
    return node("Body", parts, [occlusion_box(inside, centre)])


BASKET_COLOURS = {"place": WOOD, "hang": Paint("candyPurple", lighten=0.5),
                  "stand": Paint("candyGreen", lighten=0.45),
                  "eggs": Paint("candyYellow", lighten=0.5), "iceCream": Paint("candyBlue", lighten=0.5)}


def item_extent(btype, size, height):
    """Lowest and highest point and the widest side of an item, in cells."""
    if btype == "hang":
        return HOOK_Y - 0.2 - (0.55 + 0.4 * height), HOOK_Y + 0.1, 0.8
    if btype == "eggs":
        return -0.5, 0.25, 0.55
    if btype == "iceCream":
        return -0.5, 0.1, 1.9
    if btype == "stand":
        return -0.5, 0.05, 0.86
    return -0.5, size[1] - 0.62, max(size[0], size[2]) - 0.2


def basket_prefab(btype, size, count, height, colour):
    """A basket: its body on the root, the round sticker (child 0, spun when the basket is
    picked) holding the hint arrow, and the stack of items, each a small copy of the item."""
    arrow = part("Arrow", "cone", (0.03, 0.04, 0.03), Paint("tangerine"), segments=12,
                 children=[part("Shaft", "cylinder", (0.012, 0.04, 0.012), Paint("tangerine"),
                                (0, -0.038, 0), segments=8)])
    arrow["active"] = False
    arrow["position"], arrow["rotation"] = r4((-0.05, 0, 0)), r4((0, 20, -90))
    disc = part("Disc", "cylinder", (0.028, 0.003, 0.028), WHITE, rotation=(90, 0, 0), children=[
        part("Colour", "cylinder", (0.02, 0.0034, 0.02), colour, segments=16),
        part("Dot", "sphere", (0.006, 0.006, 0.006), WHITE, (0.005, -0.002, 0), segments=8)],
        segments=20)
    sticker = node("ArrowHint", [arrow, disc], position=(0, 0.004, -0.029), rotation=(0, 0, -90))
    low, high, wide = item_extent(btype, size, height)
    cell = CELL_EDGE[btype] / ITEM_SCALE
    k = 0.032 / (max(high - low, wide, size[2] - 0.2 if btype == "place" else 0) * cell)
    items = []
    for i in range(count):
        # A loose heap: each item a little beside and above the one under it.
        x, z = ((i % 3) - 1) * 0.007, ((i // 3) % 2) * 0.006 - 0.003
        y = -0.012 - low * cell * k + 0.003 * i
        items.append(node("Item", [item_look(btype, size, height, colour)], position=(x, y, z),
                          rotation=(-90, 0, (i * 37) % 50 - 25), scale=(k, k, k)))
    comp = {"type": "Basket", "itemType": STORAGE_TYPE[btype], "itemSize": list(size),
            "hangerHeight": height, "itemCount": count}
    body = [{"type": "PrimitiveMesh", "shape": "roundedBox", "size": [0.07, 0.034, 0.054],
             "segments": ROUNDED_BOX_SEGMENTS},
            {"type": "MeshRenderer", "materials": [[rgba(BASKET_COLOURS[btype]), False, None]]}]
    return node(f"Basket {btype} {size[0]}x{size[1]}x{size[2]}", [sticker] + items,
                [comp, {"type": "BoxCollider", "center": [0, 0.01, 0], "size": [0.072, 0.06, 0.06]}]
                + body)


def cell_prefab(name, edge):
    return node(name, active=False, tag="notPlaceable", layer=CELL_LAYER,
                components=[{"type": "BoxCollider", "size": [edge] * 3}])


def write(root, relative, prefab):
    path = os.path.join(root, relative + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(prefab, f, separators=(",", ":"))
        f.write("\n")


def basket_numbers(closets):
    """The basket resources: (type, size, count, height) -> resource number, shared by equal
    baskets, and each closet's basketsToSpawn. The tutorial's closet comes last, so that its
    baskets never renumber those of closets 1 to 74."""
    baskets, spawned = {}, {}
    for number, closet in sorted(closets.items()) + [(0, TUTORIAL_CLOSET)]:
        spawned[number] = [baskets.setdefault(b, len(baskets) + 1) for b in closet["baskets"]]
    return baskets, spawned


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    closets = all_closets()
    baskets, spawned = basket_numbers(closets)
    for number, closet in sorted(closets.items()):
        check_closet(number, closet)
        write(root, f"_Fridges/{number}", closet_prefab(number, closet, spawned[number]))
    for b, n in baskets.items():
        write(root, f"_Baskets/{n}", basket_prefab(*b, ITEM_COLOURS[(n * 3) % len(ITEM_COLOURS)]))
    # Baskets no closet uses any more go; closet 0 itself is written by make_tutorial.py.
    folder = os.path.join(root, "_Baskets")
    for name in os.listdir(folder):
        stem = name[:-len(".json")]
        if name.endswith(".json") and stem.isdigit() and int(stem) > len(baskets):
            os.remove(os.path.join(folder, name))
    for name, edge in CELL_MODELS.items():
        write(root, name, cell_prefab(name.split("/")[-1], edge))


if __name__ == "__main__":
    main()
