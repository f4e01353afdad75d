"""The game's colours, read from content/palette.json, the one file that owns them (the engine's
engine/palette.h reads the same file). The content tools write a colour as a reference to it,
`Paint("wood")`, which the game resolves when the content loads, or bake its value into a
picture with `rgb("wood")`; a shade, a step towards white or another alpha goes with the
reference, so a colour changed in the palette changes everything made from it.
"""

import json
import os

_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "palette.json")
with open(_FILE) as _f:
    COLOURS = json.load(_f)


class Paint:
    """A palette colour with its modifiers: red, green and blue times `shade` (within 0..1), then
    `lighten` of the way to white, then `alpha` for its own."""

    def __init__(self, name, shade=1.0, lighten=0.0, alpha=None):
        if name not in COLOURS:
            raise KeyError(f"content/palette.json has no colour {name!r}")
        self.name, self.shade, self.lighten, self.alpha = name, shade, lighten, alpha

    def shaded(self, k):
        return Paint(self.name, self.shade * k, self.lighten, self.alpha)

    def lightened(self, t):
        return Paint(self.name, self.shade, 1 - (1 - self.lighten) * (1 - t), self.alpha)

    def with_alpha(self, a):
        return Paint(self.name, self.shade, self.lighten, a)

    def value(self):
        """The colour as the game resolves it: [r, g, b, a]."""
        c = COLOURS[self.name]
        rgb = [min(1.0, max(0.0, v * self.shade)) for v in c[:3]]
        rgb = [v + (1 - v) * self.lighten for v in rgb]
        return rgb + [self.alpha if self.alpha is not None else (c[3] if len(c) == 4 else 1.0)]

    def json(self):
        out = {"palette": self.name}
        if self.shade != 1:
            out["shade"] = round(self.shade, 4)
        if self.lighten:
            out["lighten"] = round(self.lighten, 4)
        if self.alpha is not None:
            out["alpha"] = round(self.alpha, 4)
        return out

    def __len__(self):  # an RGBA colour either way
        return 4


def rgb(name):
    """A palette colour's red, green and blue, for the pictures the tools draw."""
    return tuple(COLOURS[name][:3])
