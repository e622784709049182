#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""The glyph drawing-command language, on a 320 by 200 screen, for the font tools.

A small stand-alone model of what the program does with a glyph string, used
by make_fonts.py to check every string it writes and by preview_fonts.py to
show the fonts without building the program.  It covers what a font file may
hold (no X and no "=" references, which only the program itself can give).

Also: read_font_file(), which reads a font file item by item the way the
program does (comma or line end ends an item, a quoted text may hold commas),
and write_png(), an indexed PNG writer with the 5:6 pixel shape in pHYs.
"""

import struct
import zlib

WIDTH, HEIGHT = 320, 200


class GlyphError(Exception):
    """A string the program would refuse (illegal function call)."""


def _wrap16(value):
    value &= 0xFFFF
    return value - 0x10000 if value >= 0x8000 else value


def _round_half_away(numerator, denominator):
    # R(numerator / denominator), halves away from zero; denominator > 0.
    q, r = divmod(abs(numerator), denominator)
    if 2 * r >= denominator:
        q += 1
    return q if numerator >= 0 else -q


def _trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def bresenham(x1, y1, x2, y2):
    """The points of the line from the first point to the second, both ends included."""
    dx, dy = abs(x2 - x1), -abs(y2 - y1)
    sx = 1 if x1 < x2 else -1
    sy = 1 if y1 < y2 else -1
    err = dx + dy
    while True:
        yield x1, y1
        if x1 == x2 and y1 == y2:
            return
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x1 += sx
        if e2 <= dx:
            err += dx
            y1 += sy


class Screen:
    def __init__(self):
        self.pixels = bytearray(WIDTH * HEIGHT)

    def set(self, x, y, colour):
        if 0 <= x < WIDTH and 0 <= y < HEIGHT:
            self.pixels[y * WIDTH + x] = colour

    def get(self, x, y):
        return self.pixels[y * WIDTH + x]

    def line(self, x1, y1, x2, y2, colour):
        x1 = min(max(x1, 0), WIDTH - 1)
        x2 = min(max(x2, 0), WIDTH - 1)
        y1 = min(max(y1, 0), HEIGHT - 1)
        y2 = min(max(y2, 0), HEIGHT - 1)
        for x, y in bresenham(x1, y1, x2, y2):
            self.set(x, y, colour)


class Interpreter:
    """Pen, colour, scale and angle persist between strings, as in the program."""

    def __init__(self, screen):
        self.screen = screen
        self.x = 0
        self.y = 0
        self.colour = 3
        self.scale = 0
        self.angle = 0

    def run(self, text):
        blank = False
        back = False
        i = 0
        n = len(text)

        def skip(j):
            while j < n and text[j] in " ;":
                j += 1
            return j

        def number(j, required):
            # Returns (value or None, next index).
            j = skip(j)
            negative = False
            seen_sign = False
            while j < n and text[j] in "+- ;":
                if text[j] == "-":
                    negative = not negative
                if text[j] in "+-":
                    seen_sign = True
                j += 1
            digits = 0
            value = 0
            while True:
                j = skip(j)
                if j < n and text[j].isdigit():
                    value = _wrap16(value * 10 + int(text[j]))
                    digits += 1
                    j += 1
                else:
                    break
            if digits == 0:
                if required or seen_sign:
                    raise GlyphError("number expected at %d in %r" % (j, text))
                return None, j
            if digits >= 5 and skip(j) < n:
                raise GlyphError("five-digit number before more text in %r" % text)
            return _wrap16(-value if negative else value), j

        def move(dx, dy, relative):
            nonlocal blank, back
            if relative:
                if self.scale:
                    dx = _trunc_div(_wrap16(dx * self.scale), 4)
                    dy = _trunc_div(_wrap16(dy * self.scale), 4)
                if self.angle == 1:
                    dx, dy = _round_half_away(307 * dy, 256), -_round_half_away(213 * dx, 256)
                elif self.angle == 2:
                    dx, dy = -dx, -dy
                elif self.angle == 3:
                    dx, dy = -_round_half_away(307 * dy, 256), _round_half_away(213 * dx, 256)
                tx, ty = _wrap16(self.x + dx), _wrap16(self.y + dy)
            else:
                tx, ty = dx, dy
            ox = min(max(self.x, 0), WIDTH - 1)
            oy = min(max(self.y, 0), HEIGHT - 1)
            cx = min(max(tx, 0), WIDTH - 1)
            cy = min(max(ty, 0), HEIGHT - 1)
            if not blank:
                self.screen.line(ox, oy, cx, cy, self.colour)
            if back:
                self.x, self.y = ox, oy
            else:
                self.x, self.y = tx, ty
            blank = back = False

        steps = {"U": (0, -1), "D": (0, 1), "L": (-1, 0), "R": (1, 0),
                 "E": (1, -1), "F": (1, 1), "G": (-1, 1), "H": (-1, -1)}
        while True:
            i = skip(i)
            if i >= n:
                return
            c = text[i].upper()
            i += 1
            if c in steps:
                value, i = number(i, False)
                if value is None:
                    value = 1
                ux, uy = steps[c]
                move(_wrap16(ux * value), _wrap16(uy * value), True)
            elif c == "M":
                j = skip(i)
                relative = j < n and text[j] in "+-"
                x, i = number(i, True)
                i = skip(i)
                if i >= n or text[i] != ",":
                    raise GlyphError("M without its comma in %r" % text)
                y, i = number(i + 1, True)
                move(x, y, relative)
            elif c == "B":
                blank = True
            elif c == "N":
                back = True
            elif c in "ASC":
                value, i = number(i, True)
                if c == "A":
                    if not 0 <= value <= 3:
                        raise GlyphError("angle %d in %r" % (value, text))
                    self.angle = value
                elif c == "S":
                    if not 1 <= value <= 255:
                        raise GlyphError("scale %d in %r" % (value, text))
                    self.scale = value
                else:
                    if not 0 <= value <= 3:
                        raise GlyphError("colour %d in %r" % (value, text))
                    self.colour = value
            else:
                raise GlyphError("%r is no command (at %d in %r)" % (text[i - 1], i - 1, text))


def read_font_file(data):
    """Reads the 101 records of a font file (bytes); returns [(advance, glyph)].

    Raises ValueError when the file ends before the 101st record is complete
    or an item is not what the record needs.
    """
    text = data.decode("latin-1")
    pos = 0
    n = len(text)

    def item():
        nonlocal pos
        while pos < n and text[pos] == " ":
            pos += 1
        if pos >= n:
            raise ValueError("the file ends before the 101st record")
        if text[pos] == '"':
            end = text.find('"', pos + 1)
            if end < 0:
                raise ValueError("a quoted text runs to the end of the file")
            value = text[pos + 1:end]
            pos = end + 1
            while pos < n and text[pos] == " ":
                pos += 1
        else:
            start = pos
            while pos < n and text[pos] not in ",\r\n":
                pos += 1
            value = text[start:pos].rstrip(" ")
        if pos < n:
            if text[pos] == "\r" and pos + 1 < n and text[pos + 1] == "\n":
                pos += 2
            elif text[pos] in ",\r\n":
                pos += 1
            else:
                raise ValueError("text after a quoted item: %r" % text[pos:pos + 10])
        return value

    records = []
    for index in range(101):
        advance_text = item()
        glyph = item()
        try:
            advance = int(advance_text)
        except ValueError:
            raise ValueError("record %d: advance %r is no integer" % (index, advance_text))
        if not -32768 <= advance <= 32767:
            raise ValueError("record %d: advance %d out of range" % (index, advance))
        if len(glyph) > 255:
            raise ValueError("record %d: glyph of %d characters" % (index, len(glyph)))
        records.append((advance, glyph))
    return records


def write_png(path, width, height, rows, palette):
    """rows: list of bytes objects of palette indices; palette: list of 0xRRGGBB."""
    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body
                + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    raw = b"".join(b"\0" + bytes(row) for row in rows)
    plte = b"".join(struct.pack(">I", c)[1:] for c in palette)
    png = (b"\x89PNG\r\n\x1a\n"
           + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 3, 0, 0, 0))
           + chunk(b"PLTE", plte)
           + chunk(b"IDAT", zlib.compress(raw, 9))
           + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(png)
