#!/usr/bin/env python3
"""Show font files as PNG pictures of the 320 by 200 screen, without the program.

Each font is written the way the text tool writes it (pen at the cursor,
cursor moved on by the advance, font 7's parts drawn before their capitals),
with a line break added whenever the next glyph would not fit.  Every screen
pixel becomes a block of 5 by 6 picture pixels, the shape a pixel has on a
monitor.

Usage:  python3 tools/preview_fonts.py [--fonts DIR] [--output DIR] [NUMBER ...]
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyph_language  # noqa: E402

PARTS = {c: 95 for c in "BEHKLR"}
PARTS.update({"O": 96, "Q": 96, "V": 97, "Y": 97, "S": 98, "G": 99, "U": 100})

SAMPLE = [
    "The quick brown fox jumps over the lazy dog.",
    "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG!",
    "".join(chr(c) for c in range(32, 80)),
    "".join(chr(c) for c in range(80, 133)),
]

PALETTE = [0x000000, 0x55FFFF, 0xFF55FF, 0xFFFFFF]


def draw(screen, records, number, text, x, y, colour=3):
    interp = glyph_language.Interpreter(screen)
    interp.colour = colour
    for ch in text:
        index = ord(ch) - 32
        if not 0 <= index <= 100 or not records[index][1]:
            continue
        interp.x, interp.y = x, y
        if number == "7" and ch in PARTS:
            interp.run(records[PARTS[ch]][1])
        interp.run(records[index][1])
        advance = records[index][0]
        if number == "2":
            y += advance
        elif number == "3":
            y -= advance
        else:
            x += advance
    return x, y


def preview(records, number):
    screen = glyph_language.Screen()
    if number in ("2", "3"):
        # Columns of text, one line of the sample each.
        height = max(abs(a) for a, _ in records[:95])
        x = 12
        for line in SAMPLE[:2] + [SAMPLE[2][:60]]:
            y = 2 if number == "2" else 189
            for ch in line:
                a = records[ord(ch) - 32][0]
                if (number == "2" and y + a > 190) or (number == "3" and y - a < 0):
                    x += 14
                    y = 2 if number == "2" else 189
                _, y = draw(screen, records, number, ch, x, y)
            x += 16
        del height
        return screen
    line_height = max(8, -min_y(records) + max_y(records) + 2)
    y = -min_y(records) + 1
    for line in SAMPLE:
        x = 1
        for ch in line:
            a = records[ord(ch) - 32][0]
            if x + a > 319:
                x = 1
                y += line_height
            x, _ = draw(screen, records, number, ch, x, y)
        y += line_height
    return screen


def extents(records):
    screen = glyph_language.Screen()
    for index in range(95):
        interp = glyph_language.Interpreter(screen)
        interp.x, interp.y = 100, 100
        interp.run(records[index][1])
    ys = [i // 320 - 100 for i, v in enumerate(screen.pixels) if v]
    return min(ys), max(ys)


def min_y(records):
    return extents(records)[0]


def max_y(records):
    return extents(records)[1]


def write(screen, path, zoom=(5, 6)):
    zx, zy = zoom
    rows = []
    for y in range(glyph_language.HEIGHT):
        row = bytearray()
        for x in range(glyph_language.WIDTH):
            row += bytes([screen.get(x, y)]) * zx
        rows.extend([row] * zy)
    glyph_language.write_png(path, glyph_language.WIDTH * zx, glyph_language.HEIGHT * zy,
                             rows, PALETTE)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--fonts", default=os.path.join(here, "data"))
    parser.add_argument("--output", default=".")
    parser.add_argument("numbers", nargs="*", default=[str(n) for n in range(1, 9)])
    args = parser.parse_args()
    for number in args.numbers:
        with open(os.path.join(args.fonts, "ZIDO-%s.FNT" % number), "rb") as f:
            records = glyph_language.read_font_file(f.read())
        path = os.path.join(args.output, "font-%s.png" % number)
        write(preview(records, number), path)
        print(path)


if __name__ == "__main__":
    main()
