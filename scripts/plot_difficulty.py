#!/usr/bin/env python3
"""Plots closet-solve's difficulty figure against the level and prints the rank correlation.

    python3 scripts/plot_difficulty.py [--solver build/closet-solve] [--json FILE] [--out PNG]

Runs `closet-solve --all --json` (or reads its output from --json FILE) and writes a PNG
(difficulty.png unless --out names another): one dot per closet, the hand-made closets 1 to 6
in orange, the ruled ones in blue, and the Spearman rank correlation of closets 1 to 74 in the
title; it prints that figure and the hardest of closets 1 to 20 beside the median of 21 to 40.
With --order it also prints make_closets.py's LEVEL_ORDER sorted by the figures measured, the
order that plays the ruled closets easiest first. Standard library only: the PNG is written by
hand, the text in a 3 x 5 pixel font.
"""

import argparse
import json
import struct
import subprocess
import sys
import zlib

WIDTH, HEIGHT = 720, 420
LEFT, RIGHT, TOP, BOTTOM = 70, 20, 50, 50
FONT = {  # 3 x 5, rows top to bottom, bit 2 the left column
    "0": [7, 5, 5, 5, 7], "1": [2, 6, 2, 2, 7], "2": [7, 1, 7, 4, 7], "3": [7, 1, 7, 1, 7],
    "4": [5, 5, 7, 1, 1], "5": [7, 4, 7, 1, 7], "6": [7, 4, 7, 5, 7], "7": [7, 1, 1, 1, 1],
    "8": [7, 5, 7, 5, 7], "9": [7, 5, 7, 1, 7], ".": [0, 0, 0, 0, 2], "=": [0, 7, 0, 7, 0],
    " ": [0, 0, 0, 0, 0], "-": [0, 0, 7, 0, 0], ",": [0, 0, 0, 2, 4],
    "A": [2, 5, 7, 5, 5], "C": [7, 4, 4, 4, 7], "D": [6, 5, 5, 5, 6], "E": [7, 4, 6, 4, 7],
    "F": [7, 4, 6, 4, 4], "H": [5, 5, 7, 5, 5], "I": [7, 2, 2, 2, 7], "K": [5, 5, 6, 5, 5],
    "L": [4, 4, 4, 4, 7], "M": [5, 7, 7, 5, 5], "N": [6, 5, 5, 5, 5], "O": [7, 5, 5, 5, 7],
    "P": [7, 5, 7, 4, 4], "R": [6, 5, 6, 5, 5], "S": [7, 4, 7, 1, 7], "T": [7, 2, 2, 2, 2],
    "U": [5, 5, 5, 5, 7], "V": [5, 5, 5, 5, 2], "Y": [5, 5, 2, 2, 2], "B": [6, 5, 6, 5, 6],
    "G": [7, 4, 5, 5, 7], "W": [5, 5, 7, 7, 5],
}


def ranks(values):
    order = sorted(range(len(values)), key=lambda i: values[i])
    out = [0.0] * len(values)
    i = 0
    while i < len(order):
        j = i
        while j + 1 < len(order) and values[order[j + 1]] == values[order[i]]:
            j += 1
        for k in range(i, j + 1):
            out[order[k]] = (i + j) / 2
        i = j + 1
    return out


def spearman(xs, ys):
    rx, ry = ranks(xs), ranks(ys)
    mx, my = sum(rx) / len(rx), sum(ry) / len(ry)
    num = sum((a - mx) * (b - my) for a, b in zip(rx, ry))
    den = (sum((a - mx) ** 2 for a in rx) * sum((b - my) ** 2 for b in ry)) ** 0.5
    return num / den if den else 0.0


class Canvas:
    def __init__(self):
        self.px = bytearray(b"\xff" * (WIDTH * HEIGHT * 3))

    def dot(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            i = (y * WIDTH + x) * 3
            self.px[i:i + 3] = bytes(colour)

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(int(y0), int(y1) + 1):
            for x in range(int(x0), int(x1) + 1):
                self.dot(x, y, colour)

    def text(self, x, y, s, colour, scale=2):
        for ch in s.upper():
            rows = FONT.get(ch, FONT[" "])
            for r, bits in enumerate(rows):
                for c in range(3):
                    if bits & (4 >> c):
                        self.rect(x + c * scale, y + r * scale, x + c * scale + scale - 1,
                                  y + r * scale + scale - 1, colour)
            x += 4 * scale

    def png(self):
        raw = b"".join(b"\x00" + bytes(self.px[y * WIDTH * 3:(y + 1) * WIDTH * 3])
                       for y in range(HEIGHT))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
                + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def plot(reports, out):
    points = [(r["closet"], r["difficulty"]) for r in reports if r["proved"] and r["closet"] >= 1]
    rho = spearman([p[0] for p in points], [p[1] for p in points])
    top = max(p[1] for p in points) * 1.05
    c = Canvas()
    grey, black = (205, 205, 205), (40, 40, 40)
    sx = lambda level: LEFT + (level - 1) / 73 * (WIDTH - LEFT - RIGHT)
    sy = lambda d: HEIGHT - BOTTOM - d / top * (HEIGHT - TOP - BOTTOM)
    step = 10 if top > 40 else 5
    for d in range(0, int(top) + 1, step):
        c.rect(LEFT, sy(d), WIDTH - RIGHT, sy(d), grey)
        c.text(LEFT - 10 - 8 * len(str(d)), sy(d) - 5, str(d), black)
    for level in range(10, 75, 10):
        c.rect(sx(level), TOP, sx(level), HEIGHT - BOTTOM, grey)
        c.text(sx(level) - 8, HEIGHT - BOTTOM + 10, str(level), black)
    c.rect(LEFT, TOP, LEFT + 1, HEIGHT - BOTTOM, black)
    c.rect(LEFT, HEIGHT - BOTTOM, WIDTH - RIGHT, HEIGHT - BOTTOM + 1, black)
    for level, d in points:
        colour = (240, 140, 40) if level <= 6 else (50, 110, 210)
        c.rect(sx(level) - 3, sy(d) - 3, sx(level) + 3, sy(d) + 3, colour)
    c.text(LEFT, 14, f"DIFFICULTY BY LEVEL, SPEARMAN RHO = {rho:.3f}", black)
    c.text(WIDTH - RIGHT - 80, HEIGHT - 22, "LEVEL", black)
    with open(out, "wb") as f:
        f.write(c.png())
    return rho, len(points)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--solver", default="build/closet-solve")
    parser.add_argument("--json")
    parser.add_argument("--out", default="difficulty.png")
    parser.add_argument("--order", action="store_true")
    args = parser.parse_args()
    if args.json:
        with open(args.json) as f:
            text = f.read()
    else:
        run = subprocess.run([args.solver, "--all", "--json"], capture_output=True, text=True)
        if run.returncode == 2:
            sys.exit(run.stderr.strip())
        text = run.stdout
    try:
        reports = json.loads(text)
    except json.JSONDecodeError as e:
        sys.exit(f"{args.json or args.solver}: not closet-solve's JSON: {e}")
    rho, n = plot(reports, args.out)
    print(f"{n} closets, Spearman rank correlation of difficulty with level: {rho:.3f}")
    figure = {r["closet"]: r["difficulty"] for r in reports if r["proved"]}
    early = max(figure.get(level, 0) for level in range(1, 21))
    middle = sorted(figure[level] for level in range(21, 41) if level in figure)
    if middle:
        half = len(middle) // 2
        median = middle[half] if len(middle) % 2 else (middle[half - 1] + middle[half]) / 2
        print(f"hardest of closets 1 to 20: {early:.1f}; median of 21 to 40: {median:.1f}")
    if args.order:
        import make_closets
        first = make_closets.HAND_MADE + 1
        levels = sorted(range(first, make_closets.LAST_CLOSET + 1),
                        key=lambda level: figure.get(level, float("inf")))
        print("LEVEL_ORDER =", [make_closets.LEVEL_ORDER[level - first] for level in levels])
    print(f"wrote {args.out}")


if __name__ == "__main__":
    main()
