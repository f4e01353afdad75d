#!/usr/bin/env python3
"""Writes the tutorial scene, content/scenes/1.json:

    python3 scripts/make_tutorial.py

The scene is the game scene (content/scenes/2.json: camera, HUD, basket bar, event system,
toast) with the tutorial's level controller `Tutorial` in place of `GameManager`, the basket
bar's scrolling off and the game's hint (its button and its hand) left out, plus two roots of its own: closet 0, built by make_closets.py's generator
from its TUTORIAL_CLOSET entry with the guide's anchors added, and the tutorial canvas: the
anchors on the back and undo buttons, the instruction line and the hand pointer with its ripple.
Rerun it after changing the game scene, the closet generator or the hand's picture.

The guide's anchors, by position index: 0 the closet's middle; 1 and 6 the front of storage 0
and storage 1 as the closet view shows them; 3 to 4 and 8 to 9 a swipe across the middle of
each storage's bottom layer, left to right, as its storage view shows it (children of the
storage, so they move out with it); 5 and 10 in screen space beside the back and undo buttons.
2 and 7 are the baskets themselves and have no anchor.
"""

import copy
import json
import os
import sys

import make_closets
import make_sprites

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
CLOSET_ROOT = 5  # the scene's roots: the game scene's five, the closet, the tutorial canvas
CANVAS_ROOT = 6
REFERENCE = [720, 1280]  # the canvases' reference resolution, as the game scene's

# Where a HUD button sits when shown, from the top right of the screen: its middle (canvas
# units); the HUD slides it to anchored x 15 of its 140 x 80 rectangle hanging from the top.
BACK_MIDDLE = (-82, -58)
UNDO_MIDDLE = (-82, -146)
# The guide points 100 screen pixels left of anchors 5 and 10: 100 units right of the button's
# middle, it lands on the middle at the reference size and within the button at any other.
BUTTON_ANCHOR_SHIFT = 100
# The hand's picture on the canvas (a little over half its pixel size) and the ripple's span.
HAND_SCALE = 0.65
RIPPLE = 180
# The instruction line's width: the canvas is 644 units across at 9:20 and 628 at 9:21 (it
# matches width and height halfway), so the line keeps a margin on the tallest phones too.
INSTRUCTION_WIDTH = 580


def refuse(message):
    print(f"make_tutorial.py: {message}", file=sys.stderr)
    sys.exit(2)


def reroot(tree, prefix):
    """Every node reference inside `tree` made a path from the scene root `prefix`."""
    if isinstance(tree, dict):
        if set(tree) <= {"node", "component"} and "node" in tree:
            tree["node"] = f"{prefix}/{tree['node']}"
        for value in tree.values():
            reroot(value, prefix)
    elif isinstance(tree, list):
        for value in tree:
            reroot(value, prefix)


def rect(anchor, pivot, position, size):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "anchoredPosition": list(position), "sizeDelta": list(size)}


def image(sprite):
    # The guide must never catch a touch meant for what it points at.
    return {"type": "Image", "color": [1, 1, 1, 1], "sprite": {"asset": sprite},
            "raycastTarget": False}


def storage_anchors(storage):
    """The anchors of one storage, in its own space: the front's middle (the tap), and the
    start and end of a swipe through the middle of its bottom layer, from the first column to
    the last, between its rows."""
    comp = storage["components"][0]
    (x, y, z), s = comp["gridCells"], comp["offset"]
    front, middle = -z * s / 2, (y - 1) * s / 2
    side = s * (x - 1) / 2
    return make_closets.node("Guide", [
        make_closets.node("Tap", position=(0.0, middle, front)),
        make_closets.node("SwipeStart", position=(-side, 0.0, 0.0)),
        make_closets.node("SwipeEnd", position=(side, 0.0, 0.0)),
    ])


def tutorial_closet():
    """Closet 0 with its anchors, and the scene paths of the anchors by position index."""
    closet = make_closets.TUTORIAL_CLOSET
    make_closets.check_closet(0, closet)
    _, spawned = make_closets.basket_numbers(make_closets.all_closets())
    model = make_closets.closet_prefab(0, closet, spawned[0])
    if len(closet["baskets"]) < 2 or sum(len(row) for row in closet["rows"]) < 2:
        refuse("the tutorial's closet needs two storages and two baskets")

    bounds = model["children"][1]["children"][0]["children"]
    (x0, y0, _), (x1, y1, _) = bounds[0]["position"], bounds[1]["position"]
    model["children"].append(make_closets.node("Guide", [
        make_closets.node("Closet", position=((x0 + x1) / 2, (y0 + y1) / 2, 0.0))]))
    anchors = ["4/0", None, None, None, None, None, None, None, None, None, None]
    for stage, (tap, start, end) in enumerate(((1, 3, 4), (6, 8, 9))):
        storage = model["children"][2]["children"][stage]
        guide = len(storage["children"])
        storage["children"].append(storage_anchors(storage))
        for index, child in ((tap, 0), (start, 1), (end, 2)):
            anchors[index] = f"2/{stage}/{guide}/{child}"
    reroot(model, CLOSET_ROOT)
    paths = [f"{CLOSET_ROOT}/{a}" if a else None for a in anchors]
    paths[5], paths[10] = f"{CANVAS_ROOT}/0/0", f"{CANVAS_ROOT}/0/1"
    return model, paths


def tutorial_canvas():
    """The anchors on the back and undo buttons, the instruction line and the hand pointer
    (hidden until the first guide shows it): its ripple first, so that the hand is drawn over
    it. The hand's pivot is its fingertip, where it points, pulses and turns."""
    w, h = make_sprites.HAND_SIZE
    tip_x, tip_y = make_sprites.HAND_TIP
    top_right, centre = (1, 1), (0.5, 0.5)

    def button_anchor(name, middle):
        return make_closets.node(name, components=[
            rect(top_right, centre, (middle[0] + BUTTON_ANCHOR_SHIFT, middle[1]), (10, 10))])

    instruction = make_closets.node("Instruction", active=False, components=[
        rect((0.5, 0), (0.5, 0), (0, 350), (INSTRUCTION_WIDTH, 100)),
        image("sprites/tutorial/instruction"),
        {"type": "Text", "text": "", "fontSize": 34, "alignment": 4, "raycastTarget": False},
    ])
    pointer = make_closets.node("Pointer", active=False, children=[
        make_closets.node("Ripple", components=[
            rect(centre, centre, (0, 0), (RIPPLE, RIPPLE)), image("sprites/tutorial/ripple")]),
        make_closets.node("Hand", components=[
            rect(centre, (tip_x / w, 1 - tip_y / h), (0, 0), (w * HAND_SCALE, h * HAND_SCALE)),
            image("sprites/tutorial/hand")]),
    ])
    # The anchors follow the HUD's buttons, which keep inside the screen's safe area.
    safe_area = make_closets.node("ButtonAnchors", components=[
        dict(rect((0, 0), (0.5, 0.5), (0, 0), (0, 0)), anchorMax=[1, 1]), {"type": "SafeAreaFill"}],
        children=[
        button_anchor("BackButtonAnchor", BACK_MIDDLE),
        button_anchor("UndoButtonAnchor", UNDO_MIDDLE)])
    return make_closets.node("TutorialCanvas", [
        safe_area, instruction, pointer,
    ], [{"type": "Canvas", "renderMode": 0, "sortOrder": 2},
        {"type": "CanvasScaler", "referenceResolution": REFERENCE, "matchWidthOrHeight": 0.5}])


def rebind(tree):
    """The game scene's bindings to GameManager made bindings to Tutorial."""
    if isinstance(tree, dict):
        if tree.get("component") == "GameManager":
            tree["component"] = "Tutorial"
        for value in tree.values():
            rebind(value)
    elif isinstance(tree, list):
        for value in tree:
            rebind(value)


def without_hint(roots):
    """The game scene's roots without the Hint button and the hint's hand: the tutorial gives
    no hints."""
    removed = 0
    for root in roots:
        stack = [root]
        while stack:
            n = stack.pop()
            kept = [c for c in n.get("children", [])
                    if c.get("name") not in ("HintButton", "HintGuide")]
            removed += len(n.get("children", [])) - len(kept)
            if "children" in n:
                n["children"] = kept
            stack.extend(kept)
    if removed != 2:
        refuse(f"scenes/2.json: expected one HintButton and one HintGuide, found {removed}")


def tutorial_scene():
    with open(os.path.join(ROOT, "scenes", "2.json")) as f:
        scene = json.load(f)
    roots = scene["roots"]
    if len(roots) != CLOSET_ROOT:
        refuse(f"scenes/2.json has {len(roots)} roots; this script adds its own after 5")
    camera = roots[0]
    controllers = [c for c in camera["components"] if c["type"] == "GameManager"]
    if len(controllers) != 1:
        refuse("scenes/2.json: the main camera carries no GameManager")
    closet, anchors = tutorial_closet()

    without_hint(roots)
    tutorial = copy.deepcopy(controllers[0])
    tutorial["type"] = "Tutorial"
    tutorial.pop("hintGuide", None)
    tutorial.update({
        "closet": {"node": str(CLOSET_ROOT)},
        "hand": {"node": f"{CANVAS_ROOT}/2/1"},
        "tutorialCircle": {"node": f"{CANVAS_ROOT}/2/0"},
        "positions": [{"node": a} if a else None for a in anchors],
        "instructionText": {"node": f"{CANVAS_ROOT}/1"},
    })
    scrollers = []

    def find_scroller(n, path):
        for c in n.get("components", []):
            if c["type"] == "ScrollRect":
                scrollers.append((path, c))
        for i, child in enumerate(n.get("children", [])):
            find_scroller(child, f"{path}/{i}")

    for i, r in enumerate(roots):
        find_scroller(r, str(i))
    if len(scrollers) != 1:
        refuse("scenes/2.json: expected one scroll view, the basket bar's")
    path, scroll = scrollers[0]
    scroll["horizontal"] = False  # on once the guidance is over
    tutorial["itemScroller"] = {"node": path}
    camera["components"][camera["components"].index(controllers[0])] = tutorial
    rebind(roots)
    roots.append(closet)
    roots.append(tutorial_canvas())
    return scene


def main():
    scene = tutorial_scene()
    with open(os.path.join(ROOT, "scenes", "1.json"), "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
