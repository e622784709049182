#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-2.0-or-later
"""Generate src/platform/cp437_font.cpp: the 8x8 character set of code page 437.

Every one of the 256 codes is resolved through Unicode: the code is turned
into its Unicode code point with the CP437 table below, and that code point
is looked up in the Unicode table of each source font in turn.  The first
font that has it gives the glyph.  The script fails if a code is found in no
font, if two fonts disagree about a glyph they both have, or if two
different codes end up with the same picture (a sign that a font's table
maps a character to a look-alike fallback rather than to its own glyph).

Source fonts (Debian package console-data, /usr/share/consolefonts):

  cp865-8x8.psf.gz  the IBM PC 8x8 design laid out as code page 865, which
                    matches code page 437 except at 0x9B, 0x9D and 0xAF;
  cp850-8x8.psf.gz  the same design laid out as code page 850; it supplies
                    the three characters code page 865 lacks (cent, yen and
                    right guillemet).

Neither file carries a Unicode table of its own, so each is read with the
table of the code page it is laid out in: Python's cp865 / cp850 codecs for
0x20..0x7E and 0x80..0xFF, and the usual PC graphic symbols for 0x01..0x1F
and 0x7F.  Fonts that do carry a table (PSF1 or PSF2) are read with it.

Why not a font with a table of its own: of the 8x8 fonts Debian ships, none
covers code page 437.  The closest, Uni2-VGA8 from console-setup-linux,
finds 249 of the 256 code points, but its table sends the double-line box
pieces to single-line glyphs, alpha to the sharp s and pi to the triple bar,
and it has no glyph for 0x10, 0x11, 0x9E, 0xA9, 0xEC, 0xEF or 0xF0.

License: /usr/share/doc/console-data/copyright says the console data is
derived from the kbd package and covered by the GNU GPL, version 2.

Usage:  python3 tools/make_cp437_font.py [--fonts DIR] [--output FILE]
        python3 tools/make_cp437_font.py --show 65 176 177
"""

import argparse
import codecs
import gzip
import os
import struct
import sys

# Code page 437 to Unicode.  0 and 255 are blanks (space and no-break
# space); 1..31 and 127 are the graphic symbols the PC shows for them.
CP437_TO_UNICODE = [
    # 0x00
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    # 0x10
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    # 0x20..0x7E: ASCII
    *range(0x20, 0x7F),
    # 0x7F
    0x2302,
    # 0x80
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    # 0x90
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    # 0xA0
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    # 0xB0
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    # 0xC0
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    # 0xD0
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    # 0xE0
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    # 0xF0
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
]
assert len(CP437_TO_UNICODE) == 256

# (file name, how to read its Unicode table), in order of preference.
# None means the table inside the PSF file; otherwise the name of the
# Python codec for the code page the font is laid out in.
SOURCES = [
    ("cp865-8x8.psf.gz", "cp865"),
    ("cp850-8x8.psf.gz", "cp850"),
]
PACKAGE = "console-data"
LICENSE = "GNU GPL version 2 (see /usr/share/doc/console-data/copyright)"

# The PC graphic symbols for 0x01..0x1F and 0x7F, shared by all the PC code
# pages (the codecs give the C0 controls there instead).
PC_GRAPHICS = {code: CP437_TO_UNICODE[code] for code in list(range(1, 32)) + [0x7F]}

BLANK_CODES = {0x00, 0x20, 0xFF}


class FontError(Exception):
    pass


class Font:
    def __init__(self, path, width, height, glyphs, table):
        self.path = path
        self.width = width
        self.height = height
        self.glyphs = glyphs  # list of tuples of row bytes
        self.table = table  # code point -> glyph index


def read_psf(path):
    """Read a PSF1 or PSF2 file (gzipped or not); return a Font whose table
    holds the file's own Unicode table (empty if it has none)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    table = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        width = 8
        count = 512 if mode & 0x01 else 256
        size = height
        start = 4
        glyphs = [tuple(data[start + i * size:start + (i + 1) * size]) for i in range(count)]
        if mode & 0x06:
            pos = start + count * size
            index, in_sequence = 0, False
            while index < count:
                if pos + 2 > len(data):
                    raise FontError(f"{path}: Unicode table ends early")
                (value,) = struct.unpack_from("<H", data, pos)
                pos += 2
                if value == 0xFFFF:
                    index, in_sequence = index + 1, False
                elif value == 0xFFFE:
                    in_sequence = True  # combining sequences: not single code points
                elif not in_sequence:
                    table.setdefault(value, index)
    elif data[:4] == b"\x72\xb5\x4a\x86":
        _, header, flags, count, size, height, width = struct.unpack_from("<7I", data, 4)
        glyphs = [tuple(data[header + i * size:header + (i + 1) * size]) for i in range(count)]
        if flags & 0x01:
            pos = header + count * size
            for index in range(count):
                end = data.index(b"\xff", pos)
                entry = data[pos:end]
                pos = end + 1
                single = entry.split(b"\xfe")[0]
                for char in single.decode("utf-8"):
                    table.setdefault(ord(char), index)
    else:
        raise FontError(f"{path}: not a PSF font")
    return Font(path, width, height, glyphs, table)


def code_page_table(codec):
    """Unicode table of a font laid out in a PC code page."""
    decoder = codecs.getdecoder(codec)
    table = {}
    for code in range(256):
        if code in PC_GRAPHICS:
            point = PC_GRAPHICS[code]
        elif code == 0:
            continue
        else:
            point = ord(decoder(bytes([code]))[0])
        table.setdefault(point, code)
    return table


def load_source(directory, name, codec):
    font = read_psf(os.path.join(directory, name))
    if font.width != 8 or font.height != 8:
        raise FontError(f"{name}: {font.width}x{font.height}, not 8x8")
    if codec is not None:
        font.table = code_page_table(codec)
    elif not font.table:
        raise FontError(f"{name}: no Unicode table")
    return font


def resolve(fonts):
    """Return (glyphs, chosen font per code) for CP437, or raise FontError."""
    glyphs, chosen, missing, disagree = [], [], [], []
    for code, point in enumerate(CP437_TO_UNICODE):
        found = [(font, font.glyphs[font.table[point]]) for font in fonts if point in font.table]
        if not found:
            missing.append(code)
            glyphs.append(None)
            chosen.append(None)
            continue
        if any(glyph != found[0][1] for _, glyph in found[1:]):
            disagree.append(code)
        chosen.append(found[0][0])
        glyphs.append(found[0][1])
    problems = []
    if missing:
        problems.append("no glyph for " + ", ".join(f"{c} (U+{CP437_TO_UNICODE[c]:04X})" for c in missing))
    if disagree:
        problems.append("fonts disagree on " + ", ".join(f"{c} (U+{CP437_TO_UNICODE[c]:04X})" for c in disagree))
    if not problems:
        first_code = {}
        for code, glyph in enumerate(glyphs):
            if code in BLANK_CODES:
                if any(glyph):
                    problems.append(f"code {code} should be blank")
                continue
            if glyph in first_code:
                problems.append(f"codes {first_code[glyph]} and {code} share a glyph")
            first_code.setdefault(glyph, code)
    if problems:
        raise FontError("; ".join(problems))
    return glyphs, chosen


def ascii_art(glyph):
    return ["".join("#" if row & (0x80 >> x) else "." for x in range(8)) for row in glyph]


def package_version(package):
    try:
        with open("/var/lib/dpkg/status", encoding="utf-8") as f:
            paragraphs = f.read().split("\n\n")
    except OSError:
        return None
    for paragraph in paragraphs:
        fields = dict(line.split(": ", 1) for line in paragraph.splitlines() if ": " in line and not line.startswith(" "))
        if fields.get("Package") == package and "installed" in fields.get("Status", ""):
            return fields.get("Version")
    return None


def describe_sources(fonts, chosen):
    lines = []
    for font in fonts:
        codes = [code for code, f in enumerate(chosen) if f is font]
        if not codes:
            continue
        name = os.path.basename(font.path)
        if len(codes) == 256:
            lines.append(f"{name}: all codes")
        elif len(codes) > 128:
            others = [code for code in range(256) if code not in codes]
            lines.append(f"{name}: all codes but " + ", ".join(f"0x{c:02X}" for c in others))
        else:
            lines.append(f"{name}: " + ", ".join(f"0x{c:02X}" for c in codes))
    return lines


def render_cpp(fonts, glyphs, chosen, directory):
    version = package_version(PACKAGE)
    package = f"{PACKAGE} {version}" if version else PACKAGE
    out = []
    # The font data's own licence, which has no "or later".
    out.append("// SPDX-License-Identifier: GPL-2.0-only")
    out.append("// Code page 437 in 8x8 pixels, one row a byte, top row first, leftmost")
    out.append("// pixel in the high bit.")
    out.append("//")
    out.append("// Generated by tools/make_cp437_font.py; do not edit by hand.  Regenerate with")
    out.append("//     python3 tools/make_cp437_font.py")
    out.append("//")
    out.append(f"// Glyphs from the Debian package {package}, {directory}:")
    for line in describe_sources(fonts, chosen):
        out.append(f"//     {line}")
    out.append("// each looked up by Unicode code point (see the script for how).")
    out.append(f"// License of the font data: {LICENSE}.")
    out.append("")
    out.append('#include "platform/cp437_font.h"')
    out.append("")
    out.append("namespace zadiriz {")
    out.append("")
    out.append("namespace {")
    out.append("")
    out.append("constexpr std::array<Glyph8x8, 256> font = {{")
    for code, glyph in enumerate(glyphs):
        rows = ", ".join(f"0x{row:02X}" for row in glyph)
        out.append(f"    {{{{{rows}}}}},  // 0x{code:02X} U+{CP437_TO_UNICODE[code]:04X}")
    out.append("}};")
    out.append("")
    out.append("constexpr std::array<char32_t, 256> unicode = {{")
    for start in range(0, 256, 8):
        points = ", ".join(f"0x{p:04X}" for p in CP437_TO_UNICODE[start:start + 8])
        out.append(f"    {points},  // 0x{start:02X}")
    out.append("}};")
    out.append("")
    out.append("}  // namespace")
    out.append("")
    out.append("const std::array<Glyph8x8, 256>& cp437_font() { return font; }")
    out.append("")
    out.append("char32_t cp437_to_unicode(std::uint8_t code) { return unicode[code]; }")
    out.append("")
    out.append("}  // namespace zadiriz")
    out.append("")
    return "\n".join(out)


def main():
    repo = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--fonts", default="/usr/share/consolefonts", help="directory holding the source fonts")
    parser.add_argument("--output", default=os.path.join(repo, "src", "platform", "cp437_font.cpp"))
    parser.add_argument("--show", type=int, nargs="+", metavar="CODE", help="print these glyphs instead of writing the file")
    args = parser.parse_args()
    try:
        fonts = [load_source(args.fonts, name, codec) for name, codec in SOURCES]
        glyphs, chosen = resolve(fonts)
    except (FontError, OSError) as error:
        sys.exit(f"make_cp437_font: {error}")
    if args.show:
        for code in args.show:
            print(f"{code} U+{CP437_TO_UNICODE[code]:04X} {chr(CP437_TO_UNICODE[code])}")
            print("\n".join(ascii_art(glyphs[code])))
        return
    with open(args.output, "w", encoding="utf-8") as f:
        f.write(render_cpp(fonts, glyphs, chosen, args.fonts))
    print(f"wrote {args.output}")


if __name__ == "__main__":
    main()
