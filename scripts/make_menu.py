#!/usr/bin/env python3
"""Writes the menu canvas, content/prefabs/MenuCanvas.json, from the layout below:

    python3 scripts/make_menu.py

The loading scene makes the canvas once per run and keeps it across scenes. On it: the home
screen's buttons (settings and levels at the top left, the sliding offers, share and "play"
icons on the right), the coin counter with the shop button, the settings, rate-us, shop, level
selection and level-complete panels, the reward-offers panel, and the coin sprites that fly into
the counter. Positions are in units of the 720 x 1280 reference canvas, the origin at the centre
of the element's parent; pictures come from scripts/make_sprites.py and
scripts/make_menu_sprites.py. References between nodes are written as child-index paths, worked
out here from the tree, so the layout can be rearranged freely. The order of a parent's children
is the drawing order: the home buttons and the shop button lie under the panels' backdrops, which
take the touches meant for them, while the coin counter stays above them, so the coins can be
seen arriving.

Whatever a tween moves by its position (a home icon, the sliding level-selection box, a flying
coin) is a plain node without a RectTransform holding its UI, since the canvas lays out every
RectTransform from its anchors each frame.
"""

import json
import math
import os

from palette import Paint

# Colours are content/palette.json's (scripts/palette.py); white is no colour, only a picture's
# own, untinted.
INK = Paint("ink")
# Labels on the candy-coloured buttons: dark enough to read at 4.5 : 1 or more on every fill.
BUTTON_INK = Paint("buttonInk")
WHITE = (1, 1, 1, 1)
GREY_TEXT = Paint("greyText")
BACKDROP = Paint("backdrop")
MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT = 4, 3, 5  # text alignments
ROUNDED_FROM = 34  # font size from which a text takes the rounded face
STAR_SIZES = (120, 150, 120)
WATER_FULL = 590  # the height of a full gauge, as the game drives it
COIN_SPRITES = 10
CLOSETS = 75
GRID_COLUMNS, CELL_STEP = 5, (120, 140)  # the level grid: columns, cell spacing
HOME_ICON_HIDDEN_X = 150  # right of the screen's edge; shown 225 units to the left of it
TOP_BAR = 96  # below the safe area's top: the coin counter's room, which no panel covers
PANEL_MARGIN = 12  # from the free area's edges to a panel's picture
OFFER_COINS = (30, 40, 50)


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


def colour(c):
    """A colour as content writes it: a palette reference, or plain numbers."""
    return c.json() if isinstance(c, Paint) else list(c)


def image(sprite=None, color=WHITE, catches=True):
    c = {"type": "Image", "color": colour(color), "raycastTarget": catches}
    if sprite:
        c["sprite"] = {"asset": "sprites/menu/" + sprite}
    return c


def text(s, size, color=WHITE, align=MIDDLE_CENTER):
    """Titles, numbers and button labels (ROUNDED_FROM units and up) in the rounded face; the
    smaller notes, captions and links in the plain one, which reads better small."""
    c = {"type": "Text", "text": s, "fontSize": size, "alignment": align, "color": colour(color),
         "raycastTarget": False}
    if size >= ROUNDED_FROM:
        c["rounded"] = True
    return c


def button(target, operation, *more):
    """A button calling `operation` of `target`, then each further (target, operation) pair."""
    calls = [[target, operation]] + [list(pair) for pair in more]
    return {"type": "Button", "interactable": True, "onClick": calls}


def asset(path):
    return {"asset": path}


def label(name, s, size, pos=(0, 0), box=(300, 80), color=WHITE, align=MIDDLE_CENTER):
    return Node(name, [rect(pos, box), text(s, size, color, align)])


# The least a control's touch area spans either way, in canvas units: 48 dp on a 412-dp-wide
# phone at the scale the panels are drawn at (1.5 screen pixels a unit at 1080 wide), with room
# to spare; the offers panel is drawn smaller, so its controls take more units.
MIN_TOUCH = 92
OFFERS_MIN_TOUCH = 150


def touch_area(node, least=MIN_TOUCH):
    """Gives `node` (a button) an invisible last child that takes touches over at least `least`
    units either way about its centre, so a small control or a text link is easy to hit while
    its picture or text stays the size it is. (Last, so that the children the code reaches by
    index, such as a button's label at child 0, keep their places.)"""
    r = next(c for c in node.components if c["type"] == "RectTransform")
    w, h = r["sizeDelta"]
    if w >= least and h >= least:
        return node
    area = Node("TouchArea", [rect((0, 0), (max(w, least), max(h, least))),
                              image(color=(1, 1, 1, 0))])
    area.parent = node
    node.children.append(area)
    return node


def picture(name, sprite, pos, size, children=(), scale=None, catches=False):
    return Node(name, [rect(pos, size), image(sprite, catches=catches)], children, scale=scale)


def coin_counter():
    """The balance at the top centre (the HUD's buttons are on the right): the pill with the
    shop's plus under the panels, and the coin and the number above them, in the same place."""
    at = dict(pos=(40, -20), size=(230, 64), anchor=(0.5, 1), pivot=(0.5, 1))
    shop = touch_area(Node("ShopButton", [rect(**at), image("pill"), button(Ref("", "MainMenu"), "OpenShopPanel")],
                [Node("Plus", [rect((-6, 0), (56, 56), anchor=(1, 0.5), pivot=(1, 0.5)),
                               image("plus", catches=False)])]))
    counter = Node("CoinCounter", [rect(**at)], [
        Node("CoinIcon", [rect((4, 0), (60, 60), anchor=(0, 0.5), pivot=(0, 0.5)),
                          image("coin", catches=False)]),
        Node("CoinsText", [rect((74, 0), (100, 60), anchor=(0, 0.5), pivot=(0, 0.5)),
                           text("0", 36, align=MIDDLE_LEFT)]),
    ])
    return shop, counter


def safe_area(name, children):
    """A full-screen element kept over the screen's safe area: what is anchored in it stays clear
    of a notch, the status bar and the home indicator."""
    return Node(name, [full_screen(), {"type": "SafeAreaFill"}], children)


def rect_bounds(components):
    """The rectangle (x0, y0, x1, y1) of a centre-anchored element about its parent's centre."""
    r = next(c for c in components if c["type"] == "RectTransform")
    assert r["anchorMin"] == r["anchorMax"] == [0.5, 0.5], "a fitted panel's parts are centred"
    (x, y), (w, h), (px, py) = r["anchoredPosition"], r["sizeDelta"], r["pivot"]
    return x - px * w, y - py * h, x + (1 - px) * w, y + (1 - py) * h


def picture_bounds(content):
    """Where the panel's picture lies about the box's centre: the content's rectangle and its
    direct parts' (the ribbon and the close button stand out of it), at scale 1."""
    cx0, cy0, cx1, cy1 = rect_bounds(content.components)
    ox, oy = (cx0 + cx1) / 2, (cy0 + cy1) / 2
    boxes = [(cx0, cy0, cx1, cy1)]
    for child in content.children:
        if any(c["type"] == "RectTransform" for c in child.components):
            x0, y0, x1, y1 = rect_bounds(child.components)
            boxes.append((ox + x0, oy + y0, ox + x1, oy + y1))
    return (min(b[0] for b in boxes), min(b[1] for b in boxes),
            max(b[2] for b in boxes), max(b[3] for b in boxes))


def fitted(content, box_components=None):
    """A panel's content box (the node its animations scale or slide, resting at the canvas's
    centre) holding the fit, which keeps `content` inside the screen's free area."""
    x0, y0, x1, y1 = picture_bounds(content)
    fit = {"type": "FreeAreaFit", "contentMin": [x0, y0], "contentSize": [x1 - x0, y1 - y0],
           "topReserve": TOP_BAR, "margin": PANEL_MARGIN}
    box = [rect((0, 0), (0, 0))] if box_components is None else box_components
    return Node("Box", box, [Node("Fit", [fit], [content])])


def backdrop_panel(name, components, content):
    return Node(name, [full_screen(), image(color=BACKDROP)] + components, [fitted(content)],
                active=False)


def title(s, y, width):
    return picture("Ribbon", "ribbon", (0, y), (width, width * 130 / 600),
                   [label("Title", s, 44, (0, 10), (width - 140, 80))])


def shop_panel():
    box = Node("Content", [rect((0, 0), (560, 720)), image("panelBox")], [
        title("Shop", 350, 500),
        picture("CoinPile", "coinPile", (0, 140), (300, 220)),
        label("Offer", "100", 64, (30, -40), (200, 80), INK),
        picture("OfferCoin", "coin", (-70, -40), (60, 60)),
        label("OfferNote", "Watch a video for 100 coins", 26, (0, -105), (480, 40), INK),
        Node("WatchAdButton",
             [rect((0, -220), (340, 100)), image("buttonGreenWide"),
              button(Ref("ShopPanel", "ShopPanel"), "WatchAdToGet100Coins")],
             [label("Label", "Free", 40, (30, 4), (200, 70), BUTTON_INK),
              picture("Video", "video", (-80, 4), (48, 34))]),
        touch_area(Node("CloseShopButton", [rect((250, 330), (72, 72)), image("close"),
                                 button(Ref("", "MainMenu"), "CloseShopPanel")])),
    ])
    return backdrop_panel("ShopPanel", [{"type": "ShopPanel", "coinsManager": Ref("", "CoinsManager")}],
                          box)


def home_icons():
    """Child 0: the menu buttons at the top left, which pop in as a level starts. Child 1: the
    home icons down the right edge, each a plain node that slides in and out, holding its button
    and the button's caption."""
    menu = Node("MenuIcons", [full_screen()], [
        Node("SettingsButton", [rect((58, -58), (88, 88), anchor=(0, 1)), image("iconSettings"),
                                button(Ref("", "MainMenu"), "OpenSettingsPanel")]),
        Node("LevelsButton", [rect((156, -58), (88, 88), anchor=(0, 1)), image("iconLevels"),
                              button(Ref("", "MainMenu"), "OpenLevelSelectionPanel")]),
    ])

    def slider(name, y, sprite, caption, components, sprite_folder="sprites/menu/"):
        icon = image(None)
        icon["sprite"] = asset(sprite_folder + sprite)
        return Node(name, [], [
            Node(name + "Button", [rect((0, 0), (112, 112)), icon] + components,
                 [label("Caption", caption, 24, (0, -72), (140, 36))])],
            position=[HOME_ICON_HIDDEN_X, y, 0])

    slide = Node("SlideIcons", [rect((0, 0), (0, 0), anchor=(1, 1), pivot=(1, 1))], [
        slider("Offers", -330, "iconOffers", "Free coins",
               [button(Ref("RewardOffers", "Coin"), "ShowShopPanel")]),
        slider("Share", -490, "iconShare", "Share", [button(Ref("", "Sharing"), "ShareScreenshotWithText")]),
        slider("SockQuest", -650, "1", "Sock Quest",
               [{"type": "AppLounch"}, button(Ref("SockQuestButton", "AppLounch"), "OpenApp")],
               sprite_folder="ads/"),
    ])
    return Node("HomeIcons", [full_screen(), {"type": "SafeAreaFill"}], [menu, slide])


def toggle_row(name, caption, sprite, y):
    """A setting: its picture and name, and the switch whose two pictures show it on or off."""
    return [
        picture(name + "Icon", sprite, (-205, y), (84, 84)),
        label(name + "Label", caption, 38, (-35, y), (230, 60), INK, MIDDLE_LEFT),
        touch_area(Node(name + "Button", [rect((170, y), (150, 76)),
                               button(Ref("", "MainMenu"), "OnClick%sBtn" % name.replace("Music", "BgMusic"))],
             [Node(name + "On", [full_screen(), image("switchOn", catches=False)]),
              Node(name + "Off", [full_screen(), image("switchOff", catches=False)])])),
    ]


def round_button(name, sprite, pos, size, operation, target=None):
    return Node(name, [rect(pos, size), image(sprite), button(target or Ref("", "MainMenu"), operation)])


def text_button(name, s, pos, operation, target=None, size=26, box=(240, 44), least=MIN_TOUCH):
    return touch_area(Node(name, [rect(pos, box), text(s, size, INK),
                                  button(target or Ref("", "MainMenu"), operation)]), least)


def house_ad():
    """The house ad: a promoted app's video on a card; a tap opens its store page."""
    screen = image(None, catches=False)
    video = Node("AdVideo", [rect((0, 8), (320, 180)), screen,
                           {"type": "VideoPlayer", "loop": True,
                            "targetImage": Ref("AdVideo", "Image")}])
    return Node("MoreGames", [rect((0, -262), (352, 240)), image("card"), {"type": "OurAds"},
                              button(Ref("MoreGames", "OurAds"), "OnClickCustomAd")],
                [video, label("Caption", "More games from us", 24, (0, -100), (320, 32), INK)])


def settings_panel():
    rows = (toggle_row("Music", "Music", "iconMusic", 300) +
            toggle_row("Sound", "Sound", "iconSound", 190) +
            toggle_row("Vibration", "Vibration", "iconVibration", 80))
    box = Node("Content", [rect((0, 0), (600, 1000)), image("panelBox")], [
        title("Settings", 465, 520),
        *rows,
        label("FollowUs", "Follow us", 28, (0, -12), (300, 40), INK),
        round_button("FacebookButton", "iconFacebook", (-130, -82), (92, 92), "Facebook"),
        round_button("YoutubeButton", "iconYoutube", (0, -82), (92, 92), "Youtube"),
        round_button("InstagramButton", "iconInstagram", (130, -82), (92, 92), "Instagram"),
        house_ad(),
        text_button("PrivacyButton", "Privacy Policy", (-135, -440), "PrivacyPolicy"),
        text_button("TermsButton", "Terms of Use", (135, -440), "TermsOfuse"),
        touch_area(Node("CloseSettingsButton", [rect((268, 450), (72, 72)), image("close"),
                                     button(Ref("", "MainMenu"), "CloseSettingsPanel")])),
    ])
    return backdrop_panel("SettingsPanel", [], box)


def rate_us_panel():
    stars = [picture("Star", "rateStar", (x, 120), (size, size))
             for x, size in ((-180, 76), (-90, 84), (0, 96), (90, 84), (180, 76))]
    box = Node("Content", [rect((0, 0), (560, 620)), image("panelBox")], [
        title("Rate Us", 285, 480),
        *stars,
        label("Question", "Enjoying Tidy Closet?", 36, (0, 10), (500, 56), INK),
        label("Ask", "A rating helps us a lot!", 28, (0, -40), (500, 44), INK),
        Node("RateButton", [rect((0, -150), (300, 92)), image("buttonGreenWide"),
                            button(Ref("", "MainMenu"), "RateUs")],
             [label("Label", "Rate", 40, (0, 4), (220, 70), BUTTON_INK)]),
        text_button("LaterButton", "Later", (0, -245), "CloseRateUsPanel", size=28),
        touch_area(Node("CloseRateUsButton", [rect((245, 270), (72, 72)), image("close"),
                                   button(Ref("", "MainMenu"), "CloseRateUsPanel")])),
    ])
    return backdrop_panel("RateUsPanel", [], box)


def level_cell(closet):
    """One closet's cell as authored: shut, with its lock, and the ring that marks the current
    closet (child 2), hidden. The menu opens every cell as it starts."""
    column, row = closet % GRID_COLUMNS, closet // GRID_COLUMNS
    at = (CELL_STEP[0] * (column + 0.5), -CELL_STEP[1] * (row + 0.5) - 10)
    stars = Node("StarRow", [rect((0, 0), (96, 30))],
                 [picture("Star", "starEmpty", (x, 0), (28, 28)) for x in (-29, 0, 29)], active=False)
    base = Node("Base", [rect((0, -36), (96, 38)), image("baseBlue", catches=False)],
                [stars, picture("Lock", "lock", (0, 0), (30, 30))])
    number = Node("Label", [rect((0, 18), (100, 60)), text(str(closet + 1), 40, GREY_TEXT)],
                  active=False)
    # Shown only on the current closet's cell (MainMenu keeps it there).
    current = picture("Current", "cellCurrent", (0, 0), (122, 143))
    current.active = False
    return Node("Closet%d" % closet, [rect(at, (108, 128), anchor=(0, 1)), image("cellLocked"),
                                      button(Ref("", "MainMenu"), "OnClickLevelSelectionBtn")],
                [number, base, current])


def level_selection_panel():
    rows = (CLOSETS + GRID_COLUMNS - 1) // GRID_COLUMNS
    grid = Node("Grid", [rect((0, 0), (0, rows * CELL_STEP[1] + 20), anchor=(0, 1),
                              anchor_max=(1, 1), pivot=(0.5, 1))],
                [level_cell(i) for i in range(CLOSETS)])
    scroll = Node("Scroll", [rect((0, -30), (600, 850)), image(color=INK.with_alpha(0.08)),
                             {"type": "ScrollRect", "content": Ref("Grid", "RectTransform"),
                              "horizontal": False, "vertical": True}], [grid])
    frame = Node("Frame", [rect((0, 0), (660, 1000)), image("panelBox")], [
        title("Levels", 485, 560),
        scroll,
        touch_area(Node("CloseLevelsButton", [rect((300, 470), (72, 72)), image("close"),
                                   button(Ref("", "MainMenu"), "CloseLevelSelectionPanel")])),
    ])
    return Node("LevelSelectionPanel", [full_screen(), image(color=BACKDROP)], [fitted(frame, [])],
                active=False)


def offer_card(name, y, icon, caption, coins, action, action_label, calls, extra=()):
    """One free offer: its picture, what it asks and pays, its button, and the shade with the
    clock that covers the button while the offer cools down."""
    shade = Node(name + "Disable", [rect((200, y), (230, 110)), image("shade")], [
        picture("Clock", "clock", (-78, 0), (48, 48)),
        Node(name + "Text", [rect((22, 0), (160, 60)), text("00:00:00", 32)]),
    ], active=False)
    return [
        picture(name + "Card", "card", (0, y), (660, 220)),
        icon,
        label(name + "Caption", caption, 32, (-45, y + 42), (260, 50), INK, MIDDLE_LEFT),
        picture(name + "Coin", "coin", (-167, y - 38), (56, 56)),
        label(name + "Reward", "+%d" % coins, 40, (-40, y - 38), (180, 56), INK, MIDDLE_LEFT),
        touch_area(Node(action, [rect((200, y), (210, 100)), image("buttonGreenWide")] + [calls],
             [label("Label", action_label, 36, (0, 4), (190, 70), BUTTON_INK)]), OFFERS_MIN_TOUCH),
        *extra,
        shade,
    ]


def reward_offers():
    """The reward-offers panel with its own coin balance; coins fly from a pressed offer to its
    counter. The component sits on the holder, which stays active."""
    coin_ref = Ref("RewardOffers", "Coin")
    app_icon = Node("DownloadIcon", [rect((-250, -290), (120, 120)),
                                     dict(image(None, catches=False), sprite=asset("ads/1"))])
    claim = touch_area(Node("ClaimButton", [rect((200, -290), (210, 100)), image("buttonBlueWide"),
                                 button(coin_ref, "claimReward")],
                 [label("Label", "Claim", 38, (0, 4), (200, 70), BUTTON_INK)], active=False), OFFERS_MIN_TOUCH)
    box = Node("Content", [rect((0, 0), (720, 1120)), image("panelBox")], [
        title("Free Coins", 520, 640),
        picture("CounterPill", "pill", (0, 390), (300, 84)),
        picture("OffersCoinIcon", "coin", (-100, 390), (76, 76)),
        Node("OffersCoinsText", [rect((40, 390), (150, 70)), text("200", 46, align=MIDDLE_LEFT)]),
        *offer_card("Invite", 190, picture("InviteIcon", "iconInvite", (-250, 190), (120, 120)),
                    "Invite a friend", OFFER_COINS[0], "InviteButton", "Invite",
                    button(Ref("", "Sharing"), "ShareScreenshotWithText", (coin_ref, "InviteReward"))),
        *offer_card("FaceBook", -50, picture("FacebookIcon", "iconFacebook", (-250, -50), (120, 120)),
                    "Share on Facebook", OFFER_COINS[1], "FacebookInviteButton", "Share",
                    button(Ref("", "MainMenu"), "Facebook", (coin_ref, "facebookInviteReward"))),
        *offer_card("Download", -290, app_icon, "Try our new game", OFFER_COINS[2],
                    "DownloadButton", "Get it", button(coin_ref, "DownloadPromotedApp"),
                    extra=(claim,)),
        text_button("OffersPrivacyButton", "Privacy Policy", (-160, -470), "PrivacyPolicy",
                    coin_ref, 30, (300, 50), OFFERS_MIN_TOUCH),
        text_button("OffersTermsButton", "Terms of Use", (160, -470), "TermsOfuse", coin_ref, 30,
                    (300, 50), OFFERS_MIN_TOUCH),
        Node("StartPos", [rect((0, 0), (0, 0))]),
        touch_area(Node("CloseOffersButton", [rect((325, 510), (96, 96)), image("close"),
                                   button(coin_ref, "HideShopPanel")]), OFFERS_MIN_TOUCH),
    ])
    panel = Node("OffersPanel", [full_screen(), image(color=BACKDROP)], [fitted(box)], active=False)
    template = Node("Coin", [], [Node("Picture", [rect((0, 0), (50, 50)),
                                                   image("coin", catches=False)])], active=False)
    offers = {"type": "Coin", "coinText": Ref("OffersCoinsText", "Text"), "coin": Ref("OffersCoinIcon"),
              "coinAnimParent": Ref("FlyingCoins"), "defaultCoinAnimStartpos": Ref("CoinStart"),
              "defaultCoinStartpos": Ref("StartPos"), "CoinEndPos": Ref("OffersCoinIcon"),
              "shopPanel": Ref("OffersPanel"),
              "inviteBtn": Ref("InviteButton", "Button"),
              "facebookInviteBtn": Ref("FacebookInviteButton", "Button"),
              "downloadBtn": Ref("DownloadButton", "Button"), "claimBtn": Ref("ClaimButton", "Button"),
              "InvitedDisable": Ref("InviteDisable"), "FaceBookDisable": Ref("FaceBookDisable"),
              "DownloadDisable": Ref("DownloadDisable"),
              "InviteText": Ref("InviteText", "Text"), "FBText": Ref("FaceBookText", "Text"),
              "DownloadText": Ref("DownloadText", "Text"),
              "downloadAppIcon": Ref("DownloadIcon", "Image")}
    return Node("RewardOffers", [full_screen(), {"type": "CanvasGroup"}, offers],
                [panel, Node("CoinStart", []), Node("FlyingCoins", [], [template], active=False)])


def point_for_animation():
    """Where the sliding panel's box rests (child 0) and waits off screen (child 1)."""
    return Node("PointForAnimation", [full_screen()], [
        Node("Rest", [rect((0, 0), (0, 0))]),
        Node("Away", [rect((420, 0), (0, 0), anchor=(1, 0.5))]),
    ])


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
    box = Node("Content", [rect((0, -30), (660, 1040)), image("panelBox")], [
        title("Level Complete!", 505, 600),
        Node("Stars", [rect((0, 350), (480, 170))], slots),
        gauge(),
        label("WaterFillText", "0%", 40, (-220, -420), (160, 60), INK),
        label("ItemsPlacedText", "", 30, (85, -420), (420, 50), INK),
        dial(),
        Node("RewardAmount", [rect((75, -20), (200, 80), pivot=(0, 0.5)),
                              text("0", 60, INK, MIDDLE_LEFT)]),
        picture("RewardCoin", "coin", (35, -20), (70, 70)),
        Node("MultiplyRewardButton",
             [rect((85, -170), (340, 100)), image("buttonGreenWide"),
              button(Ref("", "MainMenu"), "WatchAdToMultiplyLevelReward")],
             [label("Label", "Multiply", 38, (30, 4), (230, 70), BUTTON_INK),
              picture("Video", "video", (-105, 4), (48, 34))]),
        touch_area(Node("CollectRewardButton",
             [rect((85, -320), (260, 80)), image("buttonBlueWide"),
              button(Ref("", "MainMenu"), "OnClickCollectRewardBtn")],
             [label("Label", "Get 10", 34, (0, 3), (240, 70), BUTTON_INK)], scale=[0, 0, 0])),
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
    children = [home_icons(), safe_area("ShopButtonSafeArea", [shop_button]), settings_panel(),
                rate_us_panel(), shop_panel(), level_selection_panel(), level_complete_panel(),
                reward_offers(), safe_area("CoinCounterSafeArea", [counter]), animated_coins(),
                point_for_animation()]
    menu = {"type": "MainMenu", "coinsManager": Ref("", "CoinsManager"),
            "settingsPanel": Ref("SettingsPanel"), "rateUsPanel": Ref("RateUsPanel"),
            "shopPanel": Ref("ShopPanel"), "levelSelectionPanel": Ref("LevelSelectionPanel"),
            "pointForAnimation": Ref("PointForAnimation"),
            "menuIcons": Ref("MenuIcons"), "homeIcons": Ref("HomeIcons"),
            "musicOn": Ref("MusicOn", "Image"), "musicOff": Ref("MusicOff", "Image"),
            "soundOn": Ref("SoundOn", "Image"), "soundOff": Ref("SoundOff", "Image"),
            "vibrationOn": Ref("VibrationOn", "Image"), "vibrationOff": Ref("VibrationOff", "Image"),
            "levelsGrid": Ref("Grid"), "unLockedCellBG": asset("sprites/menu/cellOpen"),
            "unlockedCellTextColor": colour(INK),
            "levelsBases": [asset("sprites/menu/base" + c) for c in ("Blue", "Green", "Pink")],
            "starFill": asset("sprites/hud/star"),
            "levelCompletePanel": Ref("LevelCompletePanel"),
            "waterFill": Ref("Water", "RectTransform"), "waterFillText": Ref("WaterFillText", "Text"),
            "itemsPlacedText": Ref("ItemsPlacedText", "Text"),
            "stars": Ref("Stars"), "needle": Ref("Needle"),
            "rewardAmount": Ref("RewardAmount", "Text"),
            "collectRewardBtn": Ref("CollectRewardButton", "Button"),
            "multiplyRewardBtn": Ref("MultiplyRewardButton", "Button")}
    coins = {"type": "CoinsManager", "coinsText": Ref("CoinsText", "Text"),
             "coinsIcon": Ref("CoinIcon"), "animatedCoins": Ref("AnimatedCoins")}
    return Node("MenuCanvas", [{"type": "Canvas", "renderMode": 0, "sortOrder": 5},
                               {"type": "CanvasScaler", "referenceResolution": [720, 1280],
                                "screenMatchMode": 1}, menu, coins, {"type": "Sharing"}],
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
