#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Show font files as PNG pictures of the 320 by 200 screen, without the program.

Each font is written the way the text tool writes it (pen at the cursor,
cursor moved on by the advance, font 7's parts drawn before their capitals),
with a line break added whenever the next glyph would not fit.  Every screen
pixel becomes a block of 5 by 6 picture pixels, the shape a pixel has on a
monitor.

With --program, the same lines are typed into the program itself (headless,
through a key script, with the text tool), and its screen is taken from a
picture dump; that shows the fonts as the program's own interpreter draws
them.

Usage:  python3 tools/preview_fonts.py [--fonts DIR] [--output DIR] [NUMBER ...]
        python3 tools/preview_fonts.py --program build/zadiriz [NUMBER ...]
"""

import argparse
import os
import subprocess
import sys
import tempfile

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


def lines_for(records, number):
    """The sample broken into lines that fit, and where each line starts."""
    vertical = number in ("2", "3")
    room = 188 if vertical else 316
    out = []
    for text in SAMPLE:
        line, used = "", 0
        for ch in text:
            a = abs(records[ord(ch) - 32][0])
            if used + a > room:
                out.append(line)
                line, used = "", 0
            line += ch
            used += a
        out.append(line)
    if vertical:
        step = 14
        return [(12 + k * step, 2 if number == "2" else 189, line) for k, line in enumerate(out)
                if 12 + k * step < 310]
    low, high = extents(records)
    step = max(8, high - low + 2)
    return [(1, -low + 1 + k * step, line) for k, line in enumerate(out)
            if -low + 1 + k * step + high < 192]


def key_script(records, number):
    # The title, the setup questions and help page 1, then steps of one pixel.
    keys = ["<Space><Enter>n<Enter><Enter><Esc><F7>1<Enter>"]
    first = True
    for x, y, line in lines_for(records, number):
        if not first:
            keys.append("<Esc>Y<Enter>")
        keys.append("<Ctrl+Home><Right*%d><Down*%d><Alt+T>" % (x, y) if x else
                    "<Ctrl+Home><Down*%d><Alt+T>" % y)
        keys.append("%s<Enter>3<Enter>" % number if first else "<Enter>")
        first = False
        typed = "".join("<lt>" if ch == "<" else "<Space>" if ch == " " else
                        ch if 32 < ord(ch) < 127 else "<Char:%d>" % ord(ch) for ch in line)
        keys.append(typed + "\n")
    return "".join(keys)


def screen_from_picture(data):
    screen = glyph_language.Screen()
    video = data[7:7 + 16384]
    for y in range(glyph_language.HEIGHT):
        for x in range(glyph_language.WIDTH):
            byte = video[8192 * (y % 2) + 80 * (y // 2) + x // 4]
            screen.set(x, y, (byte >> (6 - 2 * (x % 4))) & 3)
    return screen


def run_program(program, fonts, records, number):
    with tempfile.TemporaryDirectory() as folder:
        keys = os.path.join(folder, "keys.txt")
        picture = os.path.join(folder, "screen.pic")
        with open(keys, "w") as f:
            f.write(key_script(records, number))
        fonts = os.path.abspath(fonts)
        subprocess.run([os.path.abspath(program), "--keys", keys, "--drive", "C=" + fonts, "--dump-pic", picture],
                       check=True, cwd=folder)
        with open(picture, "rb") as f:
            return screen_from_picture(f.read())


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--fonts", default=os.path.join(here, "data"))
    parser.add_argument("--output", default=".")
    parser.add_argument("--program", help="the program to type the samples into")
    parser.add_argument("numbers", nargs="*", default=[str(n) for n in range(1, 9)])
    args = parser.parse_args()
    for number in args.numbers:
        with open(os.path.join(args.fonts, "ZIDO-%s.FNT" % number), "rb") as f:
            records = glyph_language.read_font_file(f.read())
        path = os.path.join(args.output, "font-%s.png" % number)
        if args.program:
            path = os.path.join(args.output, "program-font-%s.png" % number)
            screen = run_program(args.program, args.fonts, records, number)
        else:
            screen = preview(records, number)
        write(screen, path)
        print(path)


if __name__ == "__main__":
    main()
