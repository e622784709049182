#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Measure how the eight font files set text, and fail on what makes it hard to read.

Every glyph is drawn the way the text tool draws it (pen at the cursor, font
7's parts before their capitals) with the model interpreter of
glyph_language.py, and measured along the line it is written on: to the
right, downwards in font 2, upwards in font 3.  A gap is the number of blank
pixels between the ink of two glyphs set one after the other, taken on each
row (and its neighbours above and below, so that a diagonal contact counts);
ink touches when a pixel of one glyph has a pixel of the other among its
eight neighbours.

For each font it reports:
  - the blank's advance against the median advance of the letters;
  - the smallest gap between letters over a set of common pairs, and the
    pairs whose ink touches (the script's small letters join on purpose);
  - the widest blank (advance less ink width) of a digit, against the
    letters' usual blank;
  - the smallest gap beside the stops and commas . , ; :
  - the gap in "rn", which closes up into an "m" when it is small;
  - in the thin-stroked small fonts, letters with solid squares of ink
    (strokes that ran together), and in every font letters that differ
    from another letter in only a pixel.

It fails (status 1) when one of these falls outside the bounds in RULES.

Usage:  python3 tools/font_metrics.py [--fonts DIR] [NUMBER ...]
"""

import argparse
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import glyph_language  # noqa: E402

ORIGIN = (160, 100)

LETTERS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
LOWER_PAIRS = ("th he in er an re on at en nd ti es or te of ed is it al ar st to nt ng se ha as "
               "ou io le ve co me de hi ri ro ic ne ea ra ce li ch ll be ma si om ur rn ry ty fi ff "
               "ft rt wa av ov xy ck qu gy jo oo ss mm nn uu").split()
CAPITAL_PAIRS = ("Th To Ta Wa Yo Va Ve Fo Pa AV AT LT TA VA AW LY FA PA TH HE QU UI IC CK BR RO "
                 "OW WN FO OX JU UM MP PS OV VE ER LA AZ ZY DO OG MW WB BE EM").split()
DIGIT_PAIRS = "10 11 12 19 20 47 71 77 00 88 31 24 56 68 90 14 41".split()
STOPS = ".,;:"
STOP_PAIRS = [a + b for a in "eshdn" for b in STOPS] + [a + b for a in STOPS for b in "gbTw"]
# Pairs of letters that are meant to look alike in some fonts.
LOOKALIKE_EXEMPT = {frozenset(p) for p in ("Il", "I1", "l1", "O0", "o0", "Oo", "cC", "oO", "sS",
                                           "uU", "vV", "wW", "xX", "zZ", "il", "iI", "ij")}

# Bounds per font.  min_gap: the least gap between letters; joined: the
# small letters join on purpose, and its capitals' flourishes may meet the
# next letter (no gap or touch is judged there); thin: strokes one pixel
# wide, where solid squares of ink mean strokes that ran together.
RULES = {
    1: dict(min_gap=1, thin=True),
    2: dict(min_gap=1, thin=True),
    3: dict(min_gap=1, thin=True),
    4: dict(min_gap=1),
    5: dict(min_gap=1, joined=True),
    6: dict(min_gap=2),
    7: dict(min_gap=2),
    8: dict(min_gap=1),
}
MIN_SPACE_RATIO = 0.4  # of the median letter advance
DIGIT_SLACK = 3  # pixels of blank a digit may have beyond the letters' usual
MIN_STOP_GAP = 2
MIN_RN_GAP = 2
MAX_CLUMPS = 2  # solid two-by-two squares in a letter of a thin-stroked font
MIN_DIFFERENCE = 2  # pixels between two letters of the same font


def composite_parts():
    parts = {c: 95 for c in "BEHKLR"}
    parts.update({"O": 96, "Q": 96, "V": 97, "Y": 97, "S": 98, "G": 99, "U": 100})
    return parts


class Font:
    def __init__(self, number, records):
        self.number = number
        self.records = records
        self._ink = {}

    def advance(self, ch):
        return self.records[ord(ch) - 32][0]

    def to_line(self, dx, dy):
        """Screen offset from the pen to (along, across) the line of writing."""
        if self.number == 2:
            return dy, dx
        if self.number == 3:
            return -dy, dx
        return dx, dy

    def ink(self, ch):
        """The pixels of a character as (along, across), from the cursor."""
        if ch not in self._ink:
            screen = glyph_language.Screen()
            interp = glyph_language.Interpreter(screen)
            strings = []
            if self.number == 7 and ch in composite_parts():
                strings.append(self.records[composite_parts()[ch]][1])
            strings.append(self.records[ord(ch) - 32][1])
            # The letter goes on from where its part left the pen.
            interp.x, interp.y = ORIGIN
            for text in strings:
                interp.run(text)
            pixels = set()
            for i, value in enumerate(screen.pixels):
                if value:
                    pixels.add(self.to_line(i % glyph_language.WIDTH - ORIGIN[0],
                                            i // glyph_language.WIDTH - ORIGIN[1]))
            self._ink[ch] = frozenset(pixels)
        return self._ink[ch]

    def pair(self, text):
        """The gap of a pair (None when no rows meet) and whether its ink touches."""
        left = self.ink(text[0])
        shift = self.advance(text[0])
        right = {(u + shift, v) for u, v in self.ink(text[1])}
        last = {}
        for u, v in left:
            last[v] = max(u, last.get(v, u))
        first = {}
        for u, v in right:
            first[v] = min(u, first.get(v, u))
        gaps = [first[w] - u - 1 for v, u in last.items() for w in (v - 1, v, v + 1) if w in first]
        touches = any((u + du, v + dv) in right for u, v in left
                      for du in (-1, 0, 1) for dv in (-1, 0, 1))
        return (min(gaps) if gaps else None), touches

    def width(self, ch):
        us = [u for u, _ in self.ink(ch)]
        return max(us) - min(us) + 1

    def clumps(self, ch):
        """How many two-by-two squares of the character are all ink."""
        ink = self.ink(ch)
        return sum(1 for u, v in ink
                   if (u + 1, v) in ink and (u, v + 1) in ink and (u + 1, v + 1) in ink)


def measure(font):
    """The report lines and the faults of one font."""
    rules = RULES.get(font.number, dict(min_gap=1))
    lines, faults = [], []

    space = font.advance(" ")
    median = statistics.median(font.advance(c) for c in LETTERS)
    lines.append("space %d, median letter %g (%.2f)" % (space, median, space / median))
    if space < MIN_SPACE_RATIO * median:
        faults.append("the space (%d) is under %.0f%% of the median letter advance (%g)"
                      % (space, MIN_SPACE_RATIO * 100, median))

    judged, touching = [], []
    for text in LOWER_PAIRS + CAPITAL_PAIRS:
        gap, touches = font.pair(text)
        if gap is not None:
            judged.append((gap, text))
        if touches:
            touching.append(text)
    smallest = min(judged)
    lines.append("smallest gap between letters %d (%s)" % smallest)
    lines.append("touching: %s" % (" ".join(touching) or "none"))
    if rules.get("joined"):
        lines.append("(a joined script: letter gaps are not judged)")
    else:
        if smallest[0] < rules["min_gap"]:
            tight = sorted(t for g, t in judged if g < rules["min_gap"])
            faults.append("letters closer than %d pixel(s): %s"
                          % (rules["min_gap"], " ".join(tight)))
        if touching:
            faults.append("ink touches in %s" % " ".join(touching))

    # A glyph's blank: its advance less the width of its ink.
    usual = statistics.median(font.advance(c) - font.width(c) for c in LETTERS)
    widest = max((font.advance(c) - font.width(c), c) for c in "0123456789")
    lines.append("widest blank of a digit %d (%s), letters usually %g" % (widest + (usual,)))
    if widest[0] > usual + DIGIT_SLACK:
        faults.append("digits on a wide pitch: %s has %d pixels of blank" % (widest[1], widest[0]))

    stop_gaps = sorted((g, t) for t in STOP_PAIRS for g in [font.pair(t)[0]] if g is not None)
    lines.append("smallest gap beside . , ; : %d (%s)" % stop_gaps[0])
    if stop_gaps[0][0] < MIN_STOP_GAP:
        cramped = sorted({t for g, t in stop_gaps if g < MIN_STOP_GAP})
        faults.append("stops and commas cramped: %s" % " ".join(cramped))

    rn = font.pair("rn")[0]
    lines.append('gap in "rn" %d' % rn)
    if not rules.get("joined") and rn < MIN_RN_GAP:
        faults.append('"rn" closes up into "m": its gap is %d' % rn)

    if rules.get("thin"):
        clumps = ["%s %d" % (c, n) for c in LETTERS for n in [font.clumps(c)] if n > MAX_CLUMPS]
        lines.append("letters with solid squares of ink: %s" % (", ".join(clumps) or "none"))
        if clumps:
            faults.append("strokes run together in %s" % ", ".join(clumps))

    alike = []
    for i, a in enumerate(LETTERS):
        for b in LETTERS[i + 1:]:
            if frozenset((a, b)) in LOOKALIKE_EXEMPT:
                continue
            differ = len(font.ink(a) ^ font.ink(b))
            if differ < MIN_DIFFERENCE:
                alike.append("%s%s (%d)" % (a, b, differ))
    lines.append("letters alike: %s" % (", ".join(alike) or "none"))
    if alike:
        faults.append("letters that differ in under %d pixels: %s"
                      % (MIN_DIFFERENCE, ", ".join(alike)))
    return lines, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    here = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--fonts", default=os.path.join(here, "data"))
    parser.add_argument("numbers", nargs="*", type=int, default=list(range(1, 9)))
    args = parser.parse_args()
    status = 0
    for number in args.numbers:
        path = os.path.join(args.fonts, "ZIDO-%d.FNT" % number)
        with open(path, "rb") as f:
            font = Font(number, glyph_language.read_font_file(f.read()))
        lines, faults = measure(font)
        print("font %d:" % number)
        for line in lines:
            print("  " + line)
        for fault in faults:
            print("  FAULT: " + fault)
            status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
