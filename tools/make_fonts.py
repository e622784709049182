#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Generate the eight font files data/ZIDO-1.FNT .. data/ZIDO-8.FNT.

The glyph shapes come from the Hershey vector fonts (Debian package
hershey-fonts-data, /usr/share/hershey-fonts/*.jhf); their acknowledgement
travels with the fonts in data/HERSHEY-FONTS.txt.

  file  style                          Hershey source    "H", in pixels
  1     small plain                    futural           8 rows, 7 above the baseline
  2     font 1 written downwards       font 1, turned    8 columns across the line
  3     font 1 written upwards         font 1, turned    8 columns across the line
  4     large roman (a little narrow)  timesr            22 rows
  5     script                         scriptc           17 rows
  6     gothic                         gothiceng         18 rows
  7     bold roman, shared capitals    rowmant           18 rows
  8     italic                         timesi            14 rows

Fonts 4 to 8 take "^" from futural: their own sources draw an arrow or a low
flat hat in its place.  Fonts 1 to 3 draw $ * @ { } ` from pixel shapes of
their own (SMALL_DRAWN): the Hershey ones turn into blots at that size.

How a glyph is laid out.  The text tool hides the cursor (which puts the pen
there) and runs the glyph string, then moves the cursor on by the advance.
The cursor is the left end of the baseline: capitals rise above the cursor
row, descenders hang below it.  Fonts 2 and 3 are font 1 turned a quarter
(the tops of the letters face right when writing downwards, left when writing
upwards); there the cursor is the top (2) or bottom (3) end of the baseline.
Keeping the cursor on the baseline lets fonts of any size be mixed on a line.
Fonts 2 and 3 turn font 1's pixels, not its Hershey shapes: turned shapes
drawn afresh at that size lose a pixel across each letter to the taller
pixels, and M, W and B run together.

Every string starts with "S4A0" (scale 1:1, not turned), so no glyph depends
on what an earlier string set, and then draws in pixel steps: a blank move
to the start of each stroke, then one move per stroke segment.  The shapes
are mapped to pixels once, with the 5:6 pixel shape of the 320 by 200 screen
(x is stretched by 6/5), simplified until the string fits in 255 characters,
and every string is run through a model of the interpreter to check that it
draws exactly the pixels intended.

Spacing: most fonts put the ink of a glyph at the cursor column and advance
by the ink width plus a fixed gap, so the gaps between letters are even.
The script and the italic keep the Hershey side bearings instead: the
script's joining strokes then meet, and slanted letters, whose ink boxes
overlap, do not drift apart; their digits, which Hershey sets on one wide
pitch, are spaced by their ink.  tools/font_metrics.py measures the result.  In font 7 a capital and its part are placed
together, by the ink of the whole letter, so a shared stroke sits at the
same place in every capital that uses it.

Entries 95..100 are the codes 127..132 (code page 437: house, C cedilla,
u diaeresis, e acute, a circumflex, a diaeresis), built from the font's own
letters plus accent strokes, except in font 7, where they are the parts that
the program draws before certain capitals:

  95  B E H K L R   the three-line left stem (common to all six)
  96  O Q           the whole bowl of O
  97  V Y           the left top serif
  98  S, 99 G, 100 U  about the first half of the letter's strokes, which
                    leaves room in its own string (curved letters are long)

Usage:  python3 tools/make_fonts.py [--hershey DIR] [--output DIR]
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyph_language  # noqa: E402

MAX_TEXT = 255
PREFIX = "S4A0"
# x is stretched by this so that shapes keep their proportions on 5:6 pixels.
ASPECT = 6 / 5

# Hershey's Roman-style fonts put the capital tops at -12 and the baseline at 9.
HERSHEY_CAP_TOP = -12
HERSHEY_BASELINE = 9


def parse_jhf(path):
    """Returns 96 glyphs (codes 32..127): (left, right, [stroke of (x, y)])."""
    glyphs = []
    with open(path, encoding="latin-1") as f:
        for line in f:
            line = line.rstrip("\r\n")
            if not line.strip():
                continue
            count = int(line[5:8])
            body = line[8:]
            left, right = ord(body[0]) - 82, ord(body[1]) - 82
            strokes = [[]]
            for k in range(1, count):
                a, b = body[2 * k], body[2 * k + 1]
                if a == " " and b == "R":
                    strokes.append([])
                else:
                    strokes[-1].append((ord(a) - 82, ord(b) - 82))
            glyphs.append((left, right, [s for s in strokes if s]))
    if len(glyphs) < 95:
        raise SystemExit("%s: only %d glyphs" % (path, len(glyphs)))
    return glyphs


# ---------------------------------------------------------------- geometry

def simplify(points, tolerance):
    """Douglas-Peucker on a polyline of float points."""
    if tolerance <= 0 or len(points) < 3:
        return list(points)

    def distance(p, a, b):
        ax, ay = a
        bx, by = b
        px, py = p
        dx, dy = bx - ax, by - ay
        length = math.hypot(dx, dy)
        if length == 0:
            return math.hypot(px - ax, py - ay)
        return abs(dx * (ay - py) - dy * (ax - px)) / length

    keep = [False] * len(points)
    keep[0] = keep[-1] = True
    stack = [(0, len(points) - 1)]
    while stack:
        first, last = stack.pop()
        worst, index = -1.0, None
        for k in range(first + 1, last):
            d = distance(points[k], points[first], points[last])
            if d > worst:
                worst, index = d, k
        if index is not None and worst > tolerance:
            keep[index] = True
            stack.append((first, index))
            stack.append((index, last))
    return [p for p, k in zip(points, keep) if k]


def to_pixels(points):
    out = []
    for x, y in points:
        p = (int(math.floor(x + 0.5)), int(math.floor(y + 0.5)))
        if not out or out[-1] != p:
            out.append(p)
    # Drop middle points of straight runs going the same way.
    merged = out[:1]
    for p in out[1:]:
        if len(merged) >= 2:
            a, b = merged[-2], merged[-1]
            d1 = (b[0] - a[0], b[1] - a[1])
            d2 = (p[0] - b[0], p[1] - b[1])
            g1, g2 = math.gcd(*d1), math.gcd(*d2)
            if (d1[0] // g1, d1[1] // g1) == (d2[0] // g2, d2[1] // g2):
                merged[-1] = p
                continue
        merged.append(p)
    return merged


def line_pixels(a, b):
    return set(glyph_language.bresenham(a[0], a[1], b[0], b[1]))


def stroke_pixels(strokes):
    pixels = set()
    for stroke in strokes:
        if len(stroke) == 1:
            pixels.add(stroke[0])
        for a, b in zip(stroke, stroke[1:]):
            pixels |= line_pixels(a, b)
    return pixels


# ---------------------------------------------------------------- encoding

def move_command(dx, dy):
    if dx == 0 and dy == 0:
        return "U0"
    if dx == 0:
        letter, n = ("U", -dy) if dy < 0 else ("D", dy)
    elif dy == 0:
        letter, n = ("L", -dx) if dx < 0 else ("R", dx)
    elif dx == dy:
        letter, n = ("F", dx) if dx > 0 else ("H", -dx)
    elif dx == -dy:
        letter, n = ("E", dx) if dx > 0 else ("G", -dx)
    else:
        return "M%+d,%d" % (dx, dy)
    return letter if n == 1 else "%s%d" % (letter, n)


def order_strokes(strokes, start):
    """Greedy order (each stroke possibly reversed) that keeps blank moves few."""
    left = [list(s) for s in strokes if s]
    ordered = []
    pen = start
    while left:
        best = None
        for i, s in enumerate(left):
            for rev in (False, True):
                head = s[-1] if rev else s[0]
                d = abs(head[0] - pen[0]) + abs(head[1] - pen[1])
                if best is None or d < best[0]:
                    best = (d, i, rev)
        _, i, rev = best
        s = left.pop(i)
        if rev:
            s.reverse()
        ordered.append(s)
        pen = s[-1]
    return ordered


def encode(strokes, start=(0, 0), prefix=PREFIX):
    """Command string drawing the pixel strokes from a pen at `start`.

    Returns the text, where it leaves the pen, and the strokes in the order
    and direction drawn (a line's pixels depend on its direction)."""
    parts = [prefix]
    pen = start
    ordered = order_strokes(strokes, start)
    for stroke in ordered:
        if stroke[0] != pen:
            parts.append("B" + move_command(stroke[0][0] - pen[0], stroke[0][1] - pen[1]))
            pen = stroke[0]
        if len(stroke) == 1:
            parts.append("U0")
        for p in stroke[1:]:
            parts.append(move_command(p[0] - pen[0], p[1] - pen[1]))
            pen = p
    return "".join(parts), pen, ordered


def check_string(text, strokes, origin=(100, 100), start=(0, 0)):
    """Runs the string in the model interpreter; it must draw exactly the strokes."""
    if len(text) > MAX_TEXT:
        raise SystemExit("glyph of %d characters: %s" % (len(text), text))
    screen = glyph_language.Screen()
    interp = glyph_language.Interpreter(screen)
    interp.scale, interp.angle = 7, 2  # whatever an earlier string left
    interp.x, interp.y = origin[0] + start[0], origin[1] + start[1]
    interp.run(text)
    drawn = {(i % glyph_language.WIDTH - origin[0], i // glyph_language.WIDTH - origin[1])
             for i, v in enumerate(screen.pixels) if v}
    wanted = stroke_pixels(strokes)
    if drawn != wanted:
        raise SystemExit("string %r draws %d pixels, %d wanted" % (text, len(drawn), len(wanted)))
    return interp.x - origin[0], interp.y - origin[1]


# ---------------------------------------------------------------- fonts

class Layout:
    """How one font maps Hershey coordinates to pixels and spaces its glyphs."""

    def __init__(self, source, scale, gap=1, space=4, spacing="ink", thin=0.0, width=ASPECT,
                 borrow=None, drawn=None, added=None, padded="", wider=None, digit_gap=None):
        self.source = source
        # Characters taken from another Hershey font, where the source draws
        # something else in their place: the script and the triplex roman
        # have an arrow for "^", the others a low flat hat.
        self.borrow = borrow or {}
        # Characters drawn here in pixels (font 1 size), where the Hershey
        # shape is too fine to survive at a few pixels.
        self.drawn = drawn or {}
        # Letters made of another letter of the font and strokes of their
        # own, in font units: the script's Q is its O with a tail, because
        # its own Q reads as a 2.
        self.added = added or {}
        # Characters with one more blank column on either side: the small
        # font's stops and commas would otherwise stand in two-pixel cells.
        self.padded = padded
        # Blank columns added after characters: after the r, so that "rn"
        # does not close up into an "m", and after the italic i, whose
        # serif would touch the next letter.
        self.wider = wider or {}
        # Bearing-spaced fonts set their digits on one wide pitch (a "1"
        # advancing as far as a "0"); given a gap, digits are spaced by their
        # ink instead, as the upright fonts space their letters.
        self.digit_gap = digit_gap
        self.sy = scale  # pixels per Hershey unit, down
        # Across: ASPECT keeps the shapes true on 5:6 pixels; fonts drawn with
        # doubled or tripled strokes one unit apart use 1 or less, so that
        # their thick stems stay solid instead of opening into two lines.
        self.sx = scale * width
        self.gap = gap
        self.space = space  # advance of the blank, in pixels
        self.spacing = spacing  # "ink" or "bearing"
        self.thin = thin  # first simplification tolerance, in pixels

    def place(self, strokes, left):
        """Float pixel strokes, before any shift along the line."""
        out = []
        for s in strokes:
            pts = [((x - left) * self.sx, (y - HERSHEY_BASELINE) * self.sy) for x, y in s]
            xs = [p[0] for p in pts]
            ys = [p[1] for p in pts]
            if max(xs) - min(xs) < 1.5 and max(ys) - min(ys) < 1.5:
                # A dot too small to show its shape: one pixel.
                pts = [((max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2)]
            out.append(pts)
        return out

    def spacing_of(self, char):
        """The spacing, the gap after the ink, and the blank before it."""
        if char is not None and char.isdigit() and self.digit_gap is not None:
            return "ink", self.digit_gap, 0
        pad = 1 if char is not None and char in self.padded else 0
        extra = self.wider.get(char, 0)
        return self.spacing, self.gap + pad + extra, pad

    def fit(self, strokes, left, right, room=MAX_TEXT, start=(0, 0), whole=None, char=None):
        """Pixel strokes that fit in `room` characters, the advance, the
        tolerance used and the shift along the line.

        `whole` is the full letter when `strokes` is only a share of it; the
        placement and the advance follow the whole letter.  `char` is the
        character drawn, for the spacing of digits and punctuation."""
        spacing, gap, before = self.spacing_of(char)
        whole_placed = self.place(whole if whole is not None else strokes, left)
        shift = float(before)
        if spacing == "ink" and whole_placed:
            shift -= min(p[0] for s in whole_placed for p in s)

        def moved(placed):
            return [[(x + shift, y) for x, y in s] for s in placed]

        placed = moved(self.place(strokes, left))
        tolerance = self.thin
        while True:
            pix = [to_pixels(simplify(s, tolerance)) for s in placed]
            pix = [s for s in pix if s]
            text, _, _ = encode(pix, start)
            if len(text) <= room:
                break
            tolerance += 0.1
        if spacing == "bearing":
            advance = int(math.floor((right - left) * self.sx + 0.5)) + gap - self.gap + before
        elif whole_placed:
            extent = max(p[0] for s in moved(whole_placed) for p in s)
            advance = int(math.floor(extent + 0.5)) + 1 + gap
        else:
            advance = self.space
        return pix, advance, tolerance, shift


# Pixel shapes for the small plain font: x to the right of the cursor, y
# up from the baseline row (negative), capitals in rows -7..0.
SMALL_DRAWN = {
    "$": [[(4, -6), (1, -6), (0, -5), (0, -4), (1, -3), (3, -3), (4, -2), (4, -1), (3, 0), (0, 0)],
          [(2, -7), (2, 1)]],
    "*": [[(0, -6), (4, -2)], [(0, -2), (4, -6)], [(2, -6), (2, -2)]],
    "@": [[(5, 0), (1, 0), (0, -1), (0, -5), (1, -6), (4, -6), (5, -5), (5, -2), (2, -2), (2, -4),
           (5, -4)]],
    "{": [[(3, -8), (2, -8), (1, -7), (1, -4), (0, -3), (1, -2), (1, 1), (2, 2), (3, 2)]],
    "}": [[(0, -8), (1, -8), (2, -7), (2, -4), (3, -3), (2, -2), (2, 1), (1, 2), (0, 2)]],
    "`": [[(0, -8), (1, -7), (1, -6)]],
}

# The script's Q: its O and a tail that sweeps under the bowl to the right.
SCRIPT_Q_TAIL = [[(-3, 6), (-1, 9), (2, 11), (5, 12), (8, 12), (11, 11)]]

LAYOUTS = {
    1: Layout("futural", 1 / 3, gap=1, space=4, thin=0.3, drawn=SMALL_DRAWN, padded=".,;:",
              wider={"r": 1}),
    4: Layout("timesr", 1.0, gap=2, space=9, width=1.0, borrow={"^": "futural"}),
    5: Layout("scriptc", 0.75, space=7, spacing="bearing", borrow={"^": "futural"},
              added={"Q": ("O", SCRIPT_Q_TAIL)}, digit_gap=2),
    6: Layout("gothiceng", 0.8, gap=2, space=8, borrow={"^": "futural"}),
    7: Layout("rowmant", 5 / 6, gap=2, space=8, width=1.0, borrow={"^": "futural"}),
    8: Layout("timesi", 0.6, space=8, spacing="bearing", borrow={"^": "futural"}, digit_gap=2,
              padded=".,;:", wider={"i": 1, "r": 2}),
}

# Fonts 2 and 3 are font 1 turned a quarter, pixel for pixel, so that they
# read as well as font 1 does: a point (x, y) of font 1 goes to (-y, x)
# writing downwards (tops to the right) and to (y, -x) writing upwards.
TURNED = {2: (1, lambda x, y: (-y, x)), 3: (1, lambda x, y: (y, -x))}
FONT_NUMBERS = sorted(set(LAYOUTS) | set(TURNED))


# Accent strokes in Hershey units, relative to the letter's own box:
# x from its left bearing, y as in the font.  They keep at least a pixel of
# space above the letter, and are at least two pixels tall, at any size.
def accents(glyphs, xheight_top, scale):
    def letter(c):
        return glyphs[ord(c) - 32]

    def centre(c):
        _, _, s = letter(c)
        xs = [x for st in s for x, _ in st]
        return (min(xs) + max(xs)) / 2

    def with_strokes(c, extra):
        left, right, s = letter(c)
        return (left, right, s + extra)

    low = xheight_top - max(3.0, 2.4 / scale)  # lowest point of an accent
    tall = max(4.0, 1.8 / scale)
    wide = max(3.0, 1.2 / scale)

    def dots(cx):
        return [[(cx - wide, low - 1), (cx - wide, low)], [(cx + wide, low - 1), (cx + wide, low)]]

    cx_c = centre("C")
    base = HERSHEY_BASELINE
    drop = max(6.0, 2.5 / scale)
    cedilla = [[(cx_c, base), (cx_c, base + drop / 3), (cx_c + drop / 3, base + drop / 2),
                (cx_c, base + drop), (cx_c - drop / 3, base + drop)]]
    house_l, house_r = letter("H")[0], letter("H")[1]
    w = (house_r - house_l) - 6
    x0 = house_l + 3
    house = (house_l, house_r, [[(x0, base), (x0, -3), (x0 + w / 2, -11),
                                 (x0 + w, -3), (x0 + w, base), (x0, base)]])
    cx_u, cx_e, cx_a = centre("u"), centre("e"), centre("a")
    return [
        house,
        with_strokes("C", cedilla),
        with_strokes("u", dots(cx_u)),
        with_strokes("e", [[(cx_e - wide / 2, low), (cx_e + wide / 2 + 1, low - tall)]]),
        with_strokes("a", [[(cx_a - wide, low), (cx_a, low - tall), (cx_a + wide, low)]]),
        with_strokes("a", dots(cx_a)),
    ]


def xheight_top(glyphs):
    ys = [y for s in glyphs[ord("x") - 32][2] for _, y in s]
    return min(ys)


def record(text, advance):
    return '%d,"%s"\n' % (advance, text)


def blank_record(dx, dy):
    text = PREFIX + "B" + move_command(dx, dy)
    check_string(text, [])
    return text


def build_font(number, hershey_dir):
    """The 101 records (advance, text), the pixel strokes of each entry
    (None where a font 7 part shares them) and the worst tolerance used."""
    layout = LAYOUTS[number]
    glyphs = parse_jhf(os.path.join(hershey_dir, layout.source + ".jhf"))
    for ch, source in layout.borrow.items():
        glyphs[ord(ch) - 32] = parse_jhf(os.path.join(hershey_dir, source + ".jhf"))[ord(ch) - 32]
    for ch, strokes in layout.drawn.items():
        # Back to font units, so that they are placed like the rest.
        glyphs[ord(ch) - 32] = (0, 0, [[(x / layout.sx, y / layout.sy + HERSHEY_BASELINE)
                                        for x, y in st] for st in strokes])
    for ch, (base, strokes) in layout.added.items():
        left, right, own = glyphs[ord(base) - 32]
        glyphs[ord(ch) - 32] = (left, right, own + strokes)
    records = [(layout.space, blank_record(layout.space, 0))]
    shapes = [[]]
    top = xheight_top(glyphs)
    extra = accents(glyphs, top, layout.sy) if number != 7 else []
    worst = 0.0
    for index in range(1, 101):
        if index >= 95:
            if number == 7:
                records.append(None)  # filled in below
                shapes.append(None)
                continue
            left, right, strokes = extra[index - 95]
        else:
            left, right, strokes = glyphs[index]
        pix, advance, tolerance, _ = layout.fit(strokes, left, right, char=chr(index + 32))
        worst = max(worst, tolerance)
        text, _, drawn = encode(pix)
        check_string(text, drawn)
        records.append((advance, text))
        shapes.append(pix)
    if number == 7:
        worst = max(worst, composite_parts(layout, glyphs, records))
    return records, shapes, worst


def turn_font(records, shapes, turn):
    """The records of a font whose glyphs are the given ones turned."""
    space = records[0][0]
    out = [(space, blank_record(*turn(space, 0)))]
    for (advance, _), pix in zip(records[1:], shapes[1:]):
        turned = [[turn(x, y) for x, y in s] for s in pix]
        text, _, drawn = encode(turned)
        check_string(text, drawn)
        out.append((advance, text))
    return out


# Font 7: capitals that draw a shared part first (entry: letters).
PARTS = {95: "BEHKLR", 96: "OQ", 97: "VY", 98: "S", 99: "G", 100: "U"}


def composite_parts(layout, glyphs, records):
    """Fills entries 95..100 and rewrites the capitals that use them."""
    worst = 0.0

    def relative(c):
        # Strokes measured from the letter's left bearing, which is where
        # bearing spacing puts the cursor.
        left, right, strokes = glyphs[ord(c) - 32]
        return right - left, [[(x - left, y) for x, y in s] for s in strokes]

    def keys(strokes):
        return {tuple(s) for s in strokes} | {tuple(reversed(s)) for s in strokes}

    for entry, letters in PARTS.items():
        first = relative(letters[0])[1]
        if len(letters) > 1:
            common = set.intersection(*(keys(relative(c)[1]) for c in letters))
            shared = [s for s in first if tuple(s) in common]
            if not shared:
                raise SystemExit("%s share no stroke" % letters)
        else:
            # A single letter: the part carries its first strokes, about half.
            half = sum(len(s) for s in first) / 2
            shared, count = [], 0
            for s in first:
                if count >= half:
                    break
                shared.append(s)
                count += len(s)
        part_pix, _, tol, shift = layout.fit(shared, 0, 0, whole=first)
        for c in letters[1:]:
            if abs(layout.fit(shared, 0, 0, whole=relative(c)[1])[3] - shift) > 1e-9:
                raise SystemExit("the shared strokes of %s would not line up" % letters)
        worst = max(worst, tol)
        part_text, part_end, drawn = encode(part_pix)
        check_string(part_text, drawn)
        for c in letters:
            width, strokes = relative(c)
            own = [s for s in strokes if tuple(s) not in keys(shared)]
            pix, advance, tol, _ = layout.fit(own, 0, width, start=part_end, whole=strokes)
            worst = max(worst, tol)
            text, _, drawn = encode(pix, part_end)
            check_string(text, drawn, start=part_end)
            records[ord(c) - 32] = (advance, text)
            if c == letters[0]:
                # Typed on its own (codes 127..132), a part moves on like its letter.
                records[entry] = (advance, part_text)
    return worst


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--hershey", default="/usr/share/hershey-fonts")
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--output", default=os.path.join(here, "data"))
    args = parser.parse_args()
    os.makedirs(args.output, exist_ok=True)
    built = {}
    for number in FONT_NUMBERS:
        if number in TURNED:
            source, turn = TURNED[number]
            if source not in built:
                built[source] = build_font(source, args.hershey)
            records, shapes, worst = built[source]
            records = turn_font(records, shapes, turn)
        else:
            built[number] = build_font(number, args.hershey)
            records, _, worst = built[number]
        body = "".join(record(text, advance) for advance, text in records)
        path = os.path.join(args.output, "ZIDO-%d.FNT" % number)
        with open(path, "w", encoding="ascii", newline="\n") as f:
            f.write(body)
        parsed = glyph_language.read_font_file(body.encode("ascii"))
        assert parsed == [(a, t) for a, t in records]
        longest = max(len(t) for _, t in records)
        print("%s: longest glyph %d characters, simplified up to %.1f pixels"
              % (path, longest, worst))


if __name__ == "__main__":
    main()
