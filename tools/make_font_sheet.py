#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Make the font sheet docs/fonts.png with the program itself.

The key script docs/fonts.keys writes every font's capitals, small letters,
digits, punctuation and code page letters with the text tool, a few screens
of it, each screen starting at a line "# screen N".  This tool runs the
program headless on each screen (--keys, --dump-png) and stacks the drawing
areas of the screens into one picture, so every pixel in it is the
program's own.

  python3 tools/make_font_sheet.py --program build/zadiriz             keys -> picture
  python3 tools/make_font_sheet.py --program build/zadiriz --write-keys  fonts -> keys -> picture

--write-keys lays the lines out afresh from the font files in data/ (run it
after the fonts change how far they advance).
"""

import argparse
import os
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyph_language  # noqa: E402

HERE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DRAWING_ROWS = 192
SETUP = "<Space><Enter>n<Enter><Enter><Esc><F8><F7>1<Enter>\n"
GROUPS = ["ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz", "0123456789",
          "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"]
# Code page 437: the five letters of the font's own, then letters with a
# mark written with their plain letter's glyph.
OWN_LETTERS = [128, 129, 130, 131, 132]
# Font 7 keeps the parts of its capitals there, so it writes their plain letters.
OWN_IN_FONT_7 = {128: "C", 129: "u", 130: "e", 131: "a", 132: "a"}
PLAIN_LETTERS = {142: "A", 153: "O", 154: "U", 148: "o", 225: "ss", 164: "n", 144: "E",
                 134: "a"}
LABEL_WIDTH = 12
LETTER_COLOUR, LABEL_COLOUR = 3, 1


def load(number):
    with open(os.path.join(HERE, "data", "ZIDO-%d.FNT" % number), "rb") as f:
        return glyph_language.read_font_file(f.read())


# Font 7's capitals that draw a shared part first, and its entry.
PARTS = {c: 95 for c in "BEHKLR"}
PARTS.update({"O": 96, "Q": 96, "V": 97, "Y": 97, "S": 98, "G": 99, "U": 100})


def letters_of(number, code):
    """The letters the program draws for a typed code in the font."""
    if number == 7 and code in OWN_IN_FONT_7:
        return OWN_IN_FONT_7[code]
    return PLAIN_LETTERS.get(code, chr(code))


def extents(number, records, codes):
    """Rows above and below the cursor that the glyphs of the codes reach."""
    screen = glyph_language.Screen()
    for code in codes:
        for letter in letters_of(number, code):
            interp = glyph_language.Interpreter(screen)
            interp.x, interp.y = 100, 100
            if number == 7 and letter in PARTS:
                interp.run(records[PARTS[letter]][1])
            interp.run(records[ord(letter) - 32][1])
    ys = [i // glyph_language.WIDTH - 100 for i, v in enumerate(screen.pixels) if v]
    return min(ys), max(ys)


def codes_of(number):
    codes = [ord(c) for c in " ".join(GROUPS)] + [32] + OWN_LETTERS
    return codes + [32] + list(PLAIN_LETTERS)


def advance_of(number, records, code):
    return sum(records[ord(c) - 32][0] for c in letters_of(number, code))


def lines_of(number, records, codes, room):
    """The codes broken into lines no longer than room pixels."""
    lines, line, used = [], [], 0
    for code in codes:
        a = abs(advance_of(number, records, code))
        if used + a > room and line:
            while line and line[-1] == 32:
                line.pop()
            lines.append(line)
            line, used = [], 0
            if code == 32:
                continue
        line.append(code)
        used += a
    if line:
        lines.append(line)
    return lines


def typed(codes):
    out = []
    for c in codes:
        if c == ord("<"):
            out.append("<lt>")
        elif c == 32:
            out.append("<Space>")
        elif 32 < c < 127:
            out.append(chr(c))
        else:
            out.append("<Char:%d>" % c)
    return "".join(out)


def write_at(x, y, font, colour, text):
    move = "<Ctrl+Home>" + ("<Right*%d>" % x if x else "") + ("<Down*%d>" % y if y else "")
    return "%s<Alt+T>%d<Enter>%d<Enter>%s<Esc><Enter>\n" % (move, font, colour, text)


class Screens:
    """Lines of text laid out down the screens, a new screen when one is full."""

    def __init__(self):
        self.screens = [[]]
        self.row = 1  # the first free row

    def new_screen(self):
        self.screens.append([])
        self.row = 1

    def add(self, keys):
        self.screens[-1].append(keys)

    def font(self, number):
        """One font's lines, its number beside the first."""
        records = load(number)
        low, high = extents(number, records, codes_of(number))
        # Slanted and swash glyphs reach past their advance: keep them off
        # the right edge, where the program would draw them along it.
        for k, line in enumerate(lines_of(number, records, codes_of(number), 308 - LABEL_WIDTH)):
            if self.row - low + high > DRAWING_ROWS - 1:
                self.new_screen()
            y = self.row - low
            if k == 0:
                self.add(write_at(1, y, 1, LABEL_COLOUR, str(number)))
            self.add(write_at(LABEL_WIDTH, y, number, LETTER_COLOUR, typed(line)))
            self.row = y + high + 2
        self.row += 3

    def turned(self):
        """Fonts 2 and 3 in columns across the rest of the screen."""
        top, bottom, left = self.row + 8, DRAWING_ROWS - 2, 1
        for number in (2, 3):
            records = load(number)
            self.add(write_at(left, top - 3, 1, LABEL_COLOUR, str(number)))
            for column in lines_of(number, records, codes_of(number), bottom - top):
                # The letters' tops face right writing downwards, left upwards.
                if number == 2:
                    self.add(write_at(left + 2, top, 2, LETTER_COLOUR, typed(column)))
                else:
                    self.add(write_at(left + 8, bottom, 3, LETTER_COLOUR, typed(column)))
                left += 12
            left += 8


def key_script():
    screens = Screens()
    screens.font(1)
    screens.turned()
    screens.new_screen()
    for number in (4, 5, 6, 7, 8):
        screens.font(number)
    out = ["# The font sheet docs/fonts.png: python3 tools/make_font_sheet.py --program "
           "build/zadiriz\n# runs the program on each screen and stacks their drawing areas.\n"]
    for n, keys in enumerate(screens.screens, 1):
        # The cursor waits in the corner, away from the letters.
        out.append("# screen %d\n" % n + SETUP + "".join(keys) + "<Ctrl+End>\n")
    return "".join(out)


def screens_of(script):
    """The script's screens, each a key script of its own."""
    screens = []
    for line in script.splitlines(keepends=True):
        if line.startswith("# screen "):
            screens.append("")
        elif screens:
            screens[-1] += line
    return screens


def read_png(path):
    """Width, palette chunk, pHYs chunk and rows of an 8-bit indexed PNG."""
    with open(path, "rb") as f:
        data = f.read()
    pos, chunks = 8, {}
    idat = b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IDAT":
            idat += body
        else:
            chunks[kind] = body
        pos += 12 + length
    width, height, depth, colour = struct.unpack(">IIBB", chunks[b"IHDR"][:10])
    if depth != 8 or colour != 3:
        raise SystemExit("%s: not an 8-bit indexed PNG" % path)
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(width)
    for y in range(height):
        line = raw[y * (width + 1):(y + 1) * (width + 1)]
        kind, row = line[0], bytearray(line[1:])
        for x in range(width):
            a = row[x - 1] if x else 0
            b = previous[x]
            c = previous[x - 1] if x else 0
            if kind == 1:
                row[x] = (row[x] + a) & 255
            elif kind == 2:
                row[x] = (row[x] + b) & 255
            elif kind == 3:
                row[x] = (row[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(row))
        previous = row
    return width, chunks[b"PLTE"], chunks.get(b"pHYs"), rows


def write_png(path, width, palette, phys, rows):
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + row for row in rows)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, len(rows), 8, 3, 0, 0, 0))
           + chunk(b"PLTE", palette)
           + (chunk(b"pHYs", phys) if phys else b"")
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--keys", default=os.path.join(HERE, "docs", "fonts.keys"))
    parser.add_argument("--output", default=os.path.join(HERE, "docs", "fonts.png"))
    parser.add_argument("--write-keys", action="store_true")
    args = parser.parse_args()
    if args.write_keys:
        with open(args.keys, "w") as f:
            f.write(key_script())
    with open(args.keys) as f:
        screens = screens_of(f.read())
    stacked, width, palette, phys = [], None, None, None
    with tempfile.TemporaryDirectory() as folder:
        for n, screen in enumerate(screens, 1):
            keys = os.path.join(folder, "screen-%d.keys" % n)
            picture = os.path.join(folder, "screen-%d.png" % n)
            with open(keys, "w") as f:
                f.write(screen)
            subprocess.run([os.path.abspath(args.program), "--keys", keys, "--dump-png", picture],
                           check=True, cwd=folder)
            width, palette, phys, rows = read_png(picture)
            stacked += rows[:DRAWING_ROWS]
    write_png(args.output, width, palette, phys, stacked)
    print("%s: %d screens" % (args.output, len(screens)))


if __name__ == "__main__":
    main()
