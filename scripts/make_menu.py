#!/usr/bin/env python3
"""Writes the menu canvas, content/prefabs/MenuCanvas.json, from the layout below:

    python3 scripts/make_menu.py

The loading scene makes the canvas once per run and keeps it across scenes. On it: the coin
counter with the shop button, the shop panel, the level-complete screen and the coin sprites
that fly into the counter. Positions are in units of the 720 x 1280 reference canvas, the origin
at the centre of the element's parent; pictures come from scripts/make_sprites.py. References
between nodes are written as child-index paths, worked out here from the tree, so the layout can
be rearranged freely. The order of a parent's children is the drawing order: the shop button lies
under the panels' backdrops, which take the touches meant for it, while the coin counter stays
above them, so the coins can be seen arriving.
"""

import json
import math
import os

INK = (0.27, 0.2, 0.48, 1)
WHITE = (1, 1, 1, 1)
MIDDLE_CENTER, MIDDLE_LEFT = 4, 3  # text alignments
STAR_SIZES = (120, 150, 120)
WATER_FULL = 590  # the height of a full gauge, as the game drives it
COIN_SPRITES = 10


class Node:
    def __init__(self, name, components=(), children=(), active=True, scale=None, position=None):
        self.name, self.components, self.children = name, list(components), list(children)
        self.active, self.scale, self.position = active, scale, position
        self.parent = None
        for child in self.children:
            child.parent = self

    def path(self):
        steps, node = [], self
        while node.parent:
            steps.append(str(node.parent.children.index(node)))
            node = node.parent
        return "/".join(reversed(steps))

    def named(self, name):
        """Every node of this subtree called `name`."""
        found = [self] if self.name == name else []
        for child in self.children:
            found += child.named(name)
        return found


class Ref:
    """A reference to a node of the tree, or to a component on it, by the node's name."""

    def __init__(self, name, component=None):
        self.name, self.component = name, component


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor),
            "anchorMax": list(anchor_max or anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def full_screen():
    return rect(size=(0, 0), anchor=(0, 0), anchor_max=(1, 1))


def image(sprite=None, color=WHITE, catches=True):
    c = {"type": "Image", "color": list(color), "raycastTarget": catches}
    if sprite:
        c["sprite"] = {"asset": "sprites/menu/" + sprite}
    return c


def text(s, size, color=WHITE, align=MIDDLE_CENTER):
    return {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": list(color),
            "raycastTarget": False}


def button(target, operation):
    return {"type": "Button", "interactable": True, "onClick": [[target, operation]]}


def label(name, s, size, pos=(0, 0), box=(300, 80), color=WHITE, align=MIDDLE_CENTER):
    return Node(name, [rect(pos, box), text(s, size, color, align)])


def picture(name, sprite, pos, size, children=(), scale=None, catches=False):
    return Node(name, [rect(pos, size), image(sprite, catches=catches)], children, scale=scale)


def coin_counter():
    """The balance at the top centre (the HUD's buttons are on the right): the pill with the
    shop's plus under the panels, and the coin and the number above them, in the same place."""
    at = dict(pos=(40, -20), size=(230, 64), anchor=(0.5, 1), pivot=(0.5, 1))
    shop = Node("ShopButton", [rect(**at), image("pill"), button(Ref("", "MainMenu"), "OpenShopPanel")],
                [Node("Plus", [rect((-6, 0), (56, 56), anchor=(1, 0.5), pivot=(1, 0.5)),
                               image("plus", catches=False)])])
    counter = Node("CoinCounter", [rect(**at)], [
        Node("CoinIcon", [rect((4, 0), (60, 60), anchor=(0, 0.5), pivot=(0, 0.5)),
                          image("coin", catches=False)]),
        Node("CoinsText", [rect((74, 0), (100, 60), anchor=(0, 0.5), pivot=(0, 0.5)),
                           text("0", 36, align=MIDDLE_LEFT)]),
    ])
    return shop, counter


def backdrop_panel(name, components, box):
    return Node(name, [full_screen(), image(color=(0.05, 0.03, 0.12, 0.78))] + components, [box],
                active=False)


def title(s, y, width):
    return picture("Ribbon", "ribbon", (0, y), (width, width * 130 / 600),
                   [label("Title", s, 44, (0, 10), (width - 140, 80))])


def shop_panel():
    box = Node("Box", [rect((0, 0), (560, 720)), image("panelBox")], [
        title("Shop", 350, 500),
        picture("CoinPile", "coinPile", (0, 140), (300, 220)),
        label("Offer", "100", 64, (30, -40), (200, 80), INK),
        picture("OfferCoin", "coin", (-70, -40), (60, 60)),
        label("OfferNote", "Watch a video for 100 coins", 26, (0, -105), (480, 40), INK),
        Node("WatchAdButton",
             [rect((0, -220), (340, 100)), image("buttonGreenWide"),
              button(Ref("ShopPanel", "ShopPanel"), "WatchAdToGet100Coins")],
             [label("Label", "Free", 40, (30, 4), (200, 70)),
              picture("Video", "video", (-80, 4), (48, 34))]),
        Node("CloseShopButton", [rect((250, 330), (72, 72)), image("close"),
                                 button(Ref("", "MainMenu"), "CloseShopPanel")]),
    ])
    return backdrop_panel("ShopPanel", [{"type": "ShopPanel", "coinsManager": Ref("", "CoinsManager")}],
                          box)


def dial():
    """The multiplier dial with its zone labels, and the needle turning about its hub."""
    labels = []
    for angle, multiplier in ((-75, 2), (-40, 3), (0, 4), (40, 3), (75, 2)):
        a = math.radians(angle)
        labels.append(label("Zone", "x%d" % multiplier, 26,
                            (145 * math.sin(a), -95 + 145 * math.cos(a)), (70, 40)))
    hub = 30 / 400  # where the hub sits along the needle picture, from its foot
    needle = Node("Needle", [rect((0, 15), (30, 200), anchor=(0.5, 0), pivot=(0.5, hub)),
                             image("needle", catches=False)])
    return picture("Dial", "dial", (85, 160), (400, 220), labels + [needle])


def gauge():
    water = Node("Water", [rect((0, 15), (64, 0), anchor=(0.5, 0), pivot=(0.5, 0)),
                           image("tubeWater", catches=False)])
    return Node("Gauge", [rect((-220, -60), (90, 620))], [
        Node("TubeBack", [full_screen(), image("tubeBack", catches=False)]),
        water,
        Node("TubeGlass", [full_screen(), image("tubeGlass", catches=False)]),
    ])


def level_complete_panel():
    slots = []
    for i, (x, size) in enumerate(zip((-150, 0, 150), STAR_SIZES)):
        slots.append(picture("Slot%d" % i, "starSlot", (x, 10 if i == 1 else -10), (size, size),
                             [picture("Star", "bigStar", (0, 0), (size, size), scale=[0, 0, 0])]))
    box = Node("Box", [rect((0, -30), (660, 1040)), image("panelBox")], [
        title("Level Complete!", 505, 600),
        Node("Stars", [rect((0, 350), (480, 170))], slots),
        gauge(),
        label("WaterFillText", "0%", 40, (-220, -420), (160, 60), INK),
        dial(),
        Node("RewardAmount", [rect((75, -20), (200, 80), pivot=(0, 0.5)),
                              text("0", 60, INK, MIDDLE_LEFT)]),
        picture("RewardCoin", "coin", (35, -20), (70, 70)),
        Node("MultiplyRewardButton",
             [rect((85, -170), (340, 100)), image("buttonGreenWide"),
              button(Ref("", "MainMenu"), "WatchAdToMultiplyLevelReward")],
             [label("Label", "Multiply", 38, (30, 4), (230, 70)),
              picture("Video", "video", (-105, 4), (48, 34))]),
        Node("CollectRewardButton",
             [rect((85, -320), (260, 80)), image("buttonBlueWide"),
              button(Ref("", "MainMenu"), "OnClickCollectRewardBtn")],
             [label("Label", "Get 10", 34, (0, 3), (240, 70))], scale=[0, 0, 0]),
    ])
    return backdrop_panel("LevelCompletePanel", [], box)


def animated_coins():
    """The coin sprites of a payment, resting hidden around the reward amount. A sprite is a
    plain node (the tweens move it; the canvas layout leaves it alone) holding its picture."""
    coins = []
    for i in range(COIN_SPRITES):
        a = 2 * math.pi * i / COIN_SPRITES
        r = 140 + 60 * (i % 2)
        at = [round(r * math.cos(a), 1), round(r * math.sin(a) * 0.8, 1), 0]
        coins.append(Node("Coin", [], [Node("Picture", [rect((0, 0), (56, 56)),
                                                          image("coin", catches=False)])],
                          active=False, scale=[1.35] * 3, position=at))
    return Node("AnimatedCoins", [rect((85, -50), (0, 0))], coins)


def menu_canvas():
    shop_button, counter = coin_counter()
    children = [shop_button, shop_panel(), level_complete_panel(), counter, animated_coins()]
    menu = {"type": "MainMenu", "shopPanel": Ref("ShopPanel"),
            "levelCompletePanel": Ref("LevelCompletePanel"),
            "coinsManager": Ref("", "CoinsManager"),
            "waterFill": Ref("Water", "RectTransform"), "waterFillText": Ref("WaterFillText", "Text"),
            "stars": Ref("Stars"), "needle": Ref("Needle"),
            "rewardAmount": Ref("RewardAmount", "Text"),
            "collectRewardBtn": Ref("CollectRewardButton", "Button"),
            "multiplyRewardBtn": Ref("MultiplyRewardButton", "Button")}
    coins = {"type": "CoinsManager", "coinsText": Ref("CoinsText", "Text"),
             "coinsIcon": Ref("CoinIcon"), "animatedCoins": Ref("AnimatedCoins")}
    return Node("MenuCanvas", [{"type": "Canvas", "renderMode": 0, "sortOrder": 5},
                               {"type": "CanvasScaler", "referenceResolution": [720, 1280],
                                "matchWidthOrHeight": 0.5}, menu, coins],
                children, active=False)


def to_json(node, root):
    out = {"name": node.name}
    if not node.active:
        out["active"] = False
    if node.position:
        out["position"] = node.position
    if node.scale:
        out["scale"] = node.scale
    components = []
    for c in node.components:
        components.append({k: resolve(v, root) for k, v in c.items()})
    if components:
        out["components"] = components
    if node.children:
        out["children"] = [to_json(child, root) for child in node.children]
    return out


def resolve(value, root):
    if isinstance(value, Ref):
        targets = [root] if value.name == "" else root.named(value.name)
        if len(targets) != 1:
            raise SystemExit("make_menu.py: %d nodes named %r" % (len(targets), value.name))
        target = targets[0]
        ref = {"node": target.path()}
        if value.component:
            ref["component"] = value.component
        return ref
    if isinstance(value, list):
        return [resolve(v, root) for v in value]
    return value


def main():
    root = menu_canvas()
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "prefabs",
                        "MenuCanvas.json")
    with open(path, "w") as f:
        json.dump(to_json(root, root), f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
