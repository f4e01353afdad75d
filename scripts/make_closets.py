#!/usr/bin/env python3
"""Writes the closet, basket and unit cell prefabs under content/ from the table below.

    python3 scripts/make_closets.py            # rewrites content/_Fridges, _Baskets, _Cells
                                                # and content/unitColliderBox.json

A closet is rows of storages, bottom row first; each row is laid out left to right, centred,
and the generator places the marker points and the cameras from the grids' geometry: through a
main camera with a 60 degree field of view on a 1080 x 1920 screen the closet fills the closet
view, and each storage's grid, in the pose it takes when focused, fills its storage view inside
its swipe rectangle. It refuses a table whose baskets cannot all be put away.
"""

import json
import math
import os
import sys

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
        [("hanger", (3, 1, 1), {"height": 1}), ("hanger", (3, 1, 1), {"height": 2})],
    ], baskets=[("iceCream", (1, 1, 2), 2, 0), ("stand", (1, 1, 1), 3, 0),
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
    ], baskets=[("eggs", (1, 1, 1), 4, 0), ("place", (2, 1, 1), 3, 0),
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

# ---- the game's values -------------------------------------------------------------------------

STORAGE_TYPE = {"hang": 0, "place": 1, "stand": 2, "iceCream": 3, "eggs": 4}
CLICK = {"moveOut": 0, "startTimedChallenge": 1, "showAd": 2, "breakIce": 3}
# kind: (component, storage type, cell spacing, cell model, scale in the closet)
KINDS = {
    "box": ("BoxStorage", "place", 2, "unitColliderBox", 0.8),
    "egg": ("EggStorage", "eggs", 2, "unitColliderBox", 0.8),
    "iceCream": ("IceCreamStorage", "iceCream", 2, "unitColliderBox", 0.8),
    "stand": ("StandStorage", "stand", 1, "_Cells/standCell", 1),
    "hanger": ("HangerStorage", "hang", 1, "_Cells/hangerCell", 1),
    "shelf": ("ShelfStorage", "place", 1, "_Cells/shelfCell", 1),
}
CELL_MODELS = {"unitColliderBox": 2, "_Cells/standCell": 1, "_Cells/hangerCell": 1,
               "_Cells/shelfCell": 1}  # collider edge = the spacing of the storages using it
CELL_LAYER = 9

# The focused pose: (local z from z0, tilt about x) per kind; the camera's own downward pitch.
SCREEN = (1080.0, 1920.0)
TAN = math.tan(math.radians(30))  # half the 60 degree field of view
ASPECT = SCREEN[0] / SCREEN[1]
CLOSET_WINDOW = (-0.92, 0.92, -0.45, 0.9)  # NDC left, right, bottom, top: the basket bar below
STORAGE_WINDOW = (-0.85, 0.85, -0.4, 0.75)
SWIPE_MARGIN = 40.0  # pixels around the grid's on-screen cells
GAP = 1.0  # between storages and around them in the closet


def out_pose(kind, z0):
    """Local z and tilt of a focused storage (the slide and tilt tweens' ends)."""
    if kind in ("box", "egg", "iceCream"):
        return -1.5 - z0, -50.0
    if kind == "stand":
        return -z0, -30.0
    return z0, 0.0


CAMERA_PITCH = {"box": 10.0, "egg": 10.0, "iceCream": 10.0, "stand": 20.0,
                "hanger": 40.0, "shelf": 40.0}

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


def cell_local(grid, s, c, l, r):
    x, _, z = grid
    return (s * (c + 0.5 - x / 2), s * l, s * (z / 2 - 0.5 - r))


class Camera:
    """An unrolled, unturned camera pitched down by `pitch` degrees, as the engine projects."""

    def __init__(self, position, pitch):
        self.pos, self.pitch = position, pitch
        self.right = (1.0, 0.0, 0.0)
        self.up = rot_x((0, 1, 0), pitch)
        self.fwd = rot_x((0, 0, 1), pitch)

    def to_camera(self, w):
        d = tuple(w[i] - self.pos[i] for i in range(3))
        return tuple(sum(d[i] * axis[i] for i in range(3)) for axis in (self.right, self.up, self.fwd))

    def screen(self, w):
        x, y, z = self.to_camera(w)
        return ((x / (z * TAN * ASPECT) + 1) * 0.5 * SCREEN[0], (y / (z * TAN) + 1) * 0.5 * SCREEN[1])

    def unproject(self, sx, sy, depth):
        nx, ny = sx / SCREEN[0] * 2 - 1, sy / SCREEN[1] * 2 - 1
        local = (nx * depth * TAN * ASPECT, ny * depth * TAN, depth)
        return tuple(self.pos[i] + sum(local[j] * (self.right, self.up, self.fwd)[j][i]
                                        for j in range(3)) for i in range(3))


def fit_camera(points, pitch, window):
    """The camera pitched by `pitch` closest to `points` that shows them all inside `window`."""
    base = tuple(sum(p[i] for p in points) / len(points) for i in range(3))
    probe = Camera(base, pitch)
    rel = [probe.to_camera(p) for p in points]
    x0, x1, y0, y1 = window

    def spans(d):
        lo_x = max(px - x1 * (pz + d) * TAN * ASPECT for px, _, pz in rel)
        hi_x = min(px - x0 * (pz + d) * TAN * ASPECT for px, _, pz in rel)
        lo_y = max(py - y1 * (pz + d) * TAN for _, py, pz in rel)
        hi_y = min(py - y0 * (pz + d) * TAN for _, py, pz in rel)
        return lo_x, hi_x, lo_y, hi_y

    near = max(-pz for _, _, pz in rel) + 0.5
    lo, hi = near, 1000.0
    for _ in range(80):
        mid = (lo + hi) / 2
        a, b, c, e = spans(mid)
        lo, hi = (lo, mid) if a <= b and c <= e else (mid, hi)
    a, b, c, e = spans(hi)
    ox, oy = (a + b) / 2, (c + e) / 2
    pos = tuple(base[i] + ox * probe.right[i] + oy * probe.up[i] - hi * probe.fwd[i]
                for i in range(3))
    return Camera(pos, pitch)


# ---- the checks the table must pass ------------------------------------------------------------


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
            sys.exit(f"closet {number}: a {kind} needs two columns in its bottom layer")
    for btype, size, count, height in closet["baskets"]:
        fits = [s for s in reachable if KINDS[s[0]][1] == btype and all(
            s[1][i] >= size[i] for i in range(3)) and s[2].get("height", 0) >= height]
        if not fits:
            sys.exit(f"closet {number}: no reachable storage takes {btype} items of {size}")
    for btype in STORAGE_TYPE:
        heights = sorted({h for t, _, _, h in closet["baskets"] if t == btype})
        for h in heights:  # nested rails: every item as tall as h or taller needs a rail of h
            need = sum(size[0] * size[1] * size[2] * count
                       for t, size, count, bh in closet["baskets"] if t == btype and bh >= h)
            room = sum(capacity(s) for s in reachable
                       if KINDS[s[0]][1] == btype and s[2].get("height", 0) >= h)
            if need > room:
                sys.exit(f"closet {number}: {need} cells of {btype} items, room for {room}")


# ---- writing prefabs ---------------------------------------------------------------------------


def r4(v):
    return [round(c, 4) + 0.0 for c in v]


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


def vcam(name, cam, priority):
    return node(name, position=cam.pos, rotation=(cam.pitch, 0, 0),
                components=[{"type": "VirtualCamera", "priority": priority, "fieldOfView": 60}])


def particles():
    return {"type": "ParticleSystem", "playOnAwake": False, "count": 12, "lifetime": 0.8}


def build_storage(index, spec, position):
    kind, grid, opt = spec
    component, stype, s, model, k_in = KINDS[kind]
    z0 = position[2]
    pose_in = Pose(position, 0, k_in)
    z_out, tilt = out_pose(kind, z0)
    pose_out = Pose((position[0], position[1], z_out), tilt, 1 if k_in != 1 else 1)
    path = f"2/{index}"

    # Tap rectangle: the front of the grid as the closet camera sees it, on the plane z = 0 that
    # the level controller turns taps into.
    front = [c for c in grid_box(grid, s) if c[2] < 0]
    return dict(kind=kind, grid=grid, s=s, opt=opt, pose_in=pose_in, pose_out=pose_out,
                front=front, component=component, stype=stype, model=model, path=path,
                k_in=k_in)


def storage_prefab(st, closet_cam, storage_cam_path):
    grid, s, opt = st["grid"], st["s"], st["opt"]
    # Tap corners: the grid's front through the closet camera onto z = 0.
    flat = []
    for c in st["front"]:
        w = st["pose_in"].world(c)
        t = -closet_cam.pos[2] / (w[2] - closet_cam.pos[2])
        flat.append(tuple(closet_cam.pos[i] + t * (w[i] - closet_cam.pos[i]) for i in range(2)))
    tap_lo = (min(p[0] for p in flat), min(p[1] for p in flat), 0.0)
    tap_hi = (max(p[0] for p in flat), max(p[1] for p in flat), 0.0)

    # Swipe corners: the focused grid's on-screen cells and a margin, through the storage camera.
    cam = st["cam"]
    corners = [st["pose_out"].world(c) for c in grid_box(grid, s)]
    pts = [cam.screen(w) for w in corners]
    sx0 = max(0.0, min(p[0] for p in pts) - SWIPE_MARGIN)
    sy0 = max(0.0, min(p[1] for p in pts) - SWIPE_MARGIN)
    sx1 = min(SCREEN[0], max(p[0] for p in pts) + SWIPE_MARGIN)
    sy1 = min(SCREEN[1], max(p[1] for p in pts) + SWIPE_MARGIN)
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
            items.append(node("Item", position=cell_local(grid, s, c, l, r),
                              scale=(0.8 * s,) * 3))
        comp["alreadyPlaced"] = ref(f"{st['path']}/{len(children)}")
        children.append(node(prefilled, items))
    if opt.get("chains"):
        comp["chainAnimParent"] = ref(f"{st['path']}/{len(children)}")
        fall = ["fall", False, [[0, [0, 0, 0]], [1, [0, -3, 0]]], [[0, [0, 0, 0]], [1, [0, 0, 60]]], []]
        chain = {"type": "Animator", "clips": [fall], "entryState": "Idle",
                 "states": [["Idle", "", ""], ["anim", "fall", ""]]}
        children.append(node("Chains", [node("Chain", components=[chain])
                                        for _ in range(opt["chains"])]))
    if opt.get("click") == "breakIce":
        at = len(children)
        comp["storageIce"] = ref(f"{st['path']}/{at}/1")
        children.append(node("Ice", [node("Splinters", components=[particles()]),
                                     node("Block", components=[{"type": "SkinnedMeshRenderer"}])]))
    if opt.get("tops"):
        top_paths = []
        for count in opt["tops"]:
            top_paths.append(ref(f"{st['path']}/{len(children)}"))
            y = (grid[1] - 0.5) * s + 0.1
            # The see-through material comes with the shelf meshes: the prefab loader does not
            # read material records yet, so a shelf reports its top as not faded until then.
            children.append(node("Top", [node("Board")] + [node("Item") for _ in range(count - 1)],
                                 [{"type": "MeshRenderer"}], position=(0, y, 0)))
        comp["transparentTop"] = top_paths
    if st["kind"] == "stand":
        shake = ["shake", False, [], [[0, [0, 0, 0]], [0.15, [0, 0, 6]], [0.3, [0, 0, -6]],
                                      [0.45, [0, 0, 0]]], []]
        children.append(node("Rack", components=[{
            "type": "Animator", "clips": [shake], "entryState": "Idle",
            "states": [["Idle", "", ""], ["Shake", "shake", "Idle"]],
            "transitions": [["", "Shake", "Shake"]]}]))
    if st["kind"] == "hanger":
        comp["hangerHeight"] = opt["height"]
    p = st["pose_in"].p
    return node(f"{st['kind']} {st['path'][2:]}", children, [comp], position=p,
                scale=(st["k_in"],) * 3)


def layout(closet):
    """Positions of the storages: rows bottom up, each row centred, GAP between and around."""
    placed, y = [], GAP
    for row in closet["rows"]:
        widths = [KINDS[k][2] * KINDS[k][4] * g[0] for k, g, _ in row]
        heights = [KINDS[k][2] * KINDS[k][4] * g[1] for k, g, _ in row]
        x = -(sum(widths) + GAP * (len(row) - 1)) / 2
        for spec, w in zip(row, widths):
            kind, grid, opt = spec
            s, k = KINDS[kind][2], KINDS[kind][4]
            placed.append((spec, (x + w / 2, y + s * k / 2, opt.get("z", 0.0))))
            x += w + GAP
        y += max(heights) + GAP
    return placed


def closet_prefab(number, closet, basket_numbers):
    storages = [build_storage(i, spec, pos) for i, (spec, pos) in enumerate(layout(closet))]
    every = [st["pose_in"].world(c) for st in storages for c in grid_box(st["grid"], st["s"])]
    lo = (min(p[0] for p in every) - GAP, min(p[1] for p in every) - GAP)
    hi = (max(p[0] for p in every) + GAP, max(p[1] for p in every) + GAP)
    zs = (min(p[2] for p in every), max(p[2] for p in every))
    body = [(x, y, z) for x in (lo[0], hi[0]) for y in (lo[1], hi[1]) for z in zs]
    closet_cam = fit_camera(body, 0, CLOSET_WINDOW)
    start_cam = Camera((closet_cam.pos[0], closet_cam.pos[1],
                        closet_cam.pos[2] * 1.6), 0)
    for i, st in enumerate(storages):
        pts = [st["pose_out"].world(c) for c in grid_box(st["grid"], st["s"])]
        st["cam"] = fit_camera(pts, CAMERA_PITCH[st["kind"]], STORAGE_WINDOW)
    doors = node("Doors", [
        node("FreezerDoor", position=(lo[0], hi[1], zs[0])),
        node("FridgeDoor", position=(hi[0], hi[1], zs[0])),
        node("Smoke", [node("Smoke L", components=[particles()]),
                       node("Smoke R", components=[particles()])]),
    ])
    cameras = node("Cameras", [
        node("ClosetBounds", [node("LowerLeft", position=(lo[0], lo[1], 0.0)),
                              node("UpperRight", position=(hi[0], hi[1], 0.0)),
                              vcam("ClosetView", closet_cam, 0)]),
        node("StorageViews", [vcam(f"View {i}", st["cam"], 0) for i, st in enumerate(storages)]),
        vcam("StartView", start_cam, 1),
    ])
    prefabs = [storage_prefab(st, closet_cam, f"1/1/{i}") for i, st in enumerate(storages)]
    info = {"type": "ClosetInformation", "basketsToSpawn": basket_numbers,
            "Freezer": closet["freezer"], "Fridge": closet["fridge"]}
    return node(f"Closet {number}", [doors, cameras, node("Storages", prefabs)], [info])


def basket_prefab(btype, size, count, height):
    arrow = node("ArrowHint", [node("Arrow", active=False, position=(-0.05, 0, 0),
                                    rotation=(0, 20, -90))])
    items = [node("Item", position=(0, 0.004 * i, 0), scale=(0.01, 0.01, 0.01))
             for i in range(count)]
    comp = {"type": "Basket", "itemType": STORAGE_TYPE[btype], "itemSize": list(size),
            "hangerHeight": height, "itemCount": count}
    return node(f"Basket {btype} {size[0]}x{size[1]}x{size[2]}", [arrow] + items,
                [comp, {"type": "BoxCollider", "center": [0, 0.02, 0], "size": [0.06, 0.05, 0.06]}])


def cell_prefab(name, edge):
    return node(name, active=False, tag="notPlaceable", layer=CELL_LAYER,
                components=[{"type": "BoxCollider", "size": [edge] * 3}])


def write(root, relative, prefab):
    path = os.path.join(root, relative + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(prefab, f, separators=(",", ":"))
        f.write("\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    baskets = {}  # (type, size, count, height) -> resource number, shared by equal baskets
    for number, closet in sorted(CLOSETS.items()):
        check_closet(number, closet)
        numbers = [baskets.setdefault(b, len(baskets) + 1) for b in closet["baskets"]]
        write(root, f"_Fridges/{number}", closet_prefab(number, closet, numbers))
    for b, n in baskets.items():
        write(root, f"_Baskets/{n}", basket_prefab(*b))
    for name, edge in CELL_MODELS.items():
        write(root, name, cell_prefab(name.split("/")[-1], edge))


if __name__ == "__main__":
    main()
