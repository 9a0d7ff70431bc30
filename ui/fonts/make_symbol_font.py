#!/usr/bin/python3
"""Makes the interface's symbol font: the characters of the interface's
texts that neither Inter nor a font every Windows machine has (see
windows_font_ranges.txt) draws, taken from openly licensed fonts of Debian
(Noto, SIL Open Font License) and merged into one small font, "Vantorel
Symbols". Without it the symbols (⟳ ⧉ ☰ ✎ ⎘ …) would fall back to whatever
the machine has, and draw as boxes where it has nothing.

The texts are the string literals of the C++ sources in the folders given.
The output is rewritten only when its bytes change, so a build that edits a
source without a new symbol goes no further than this script.

Usage: make_symbol_font.py --sources ROOT --folders F... --covered FONT...
       --windows-ranges FILE --from FONT... --output FILE
Needs fontTools (Debian: python3-fonttools).
"""

import argparse
import os
import re
import sys
import tempfile

from fontTools import subset
from fontTools.merge import Merger
from fontTools.ttLib import TTFont

FAMILY = "Vantorel Symbols"


def string_literals(source):
    """The string literals of C++ source text, escapes decoded; comments and
    character literals skipped, raw strings as written."""
    literals = []
    i, n = 0, len(source)
    while i < n:
        if source.startswith("//", i):
            end = source.find("\n", i)
            i = n if end < 0 else end
        elif source.startswith("/*", i):
            end = source.find("*/", i)
            i = n if end < 0 else end + 2
        elif source.startswith('R"', i):
            opening = source.index("(", i)
            closing = ")" + source[i + 2:opening] + '"'
            end = source.index(closing, opening)
            literals.append(source[opening + 1:end])
            i = end + len(closing)
        elif source[i] == '"':
            text, i = read_quoted(source, i + 1)
            literals.append(text)
        elif source[i] == "'" and (i == 0 or not (source[i - 1].isalnum() or source[i - 1] == "_")):
            i += 1
            while i < n and source[i] != "'":
                i += 2 if source[i] == "\\" else 1
            i += 1
        else:
            i += 1
    return literals


ESCAPED = {"n": "\n", "t": "\t", "r": "\r"}


def read_quoted(source, i):
    """The text of a quoted literal starting at `i`, and where it ends.
    Escapes give bytes (\\x.., octal) or characters (\\u...., \\U........),
    and the bytes are read as UTF-8, as the compiler's would be."""
    text = bytearray()
    while i < len(source) and source[i] != '"':
        if source[i] != "\\":
            text += source[i].encode()
            i += 1
            continue
        kind = source[i + 1]
        if kind in "uUx":
            limit = {"u": 4, "U": 8, "x": 2}[kind]
            digits = re.match(r"[0-9a-fA-F]{1,%d}" % limit, source[i + 2:]).group()
            value = int(digits, 16)
            text += bytes([value]) if kind == "x" else chr(value).encode()
            i += 2 + len(digits)
        elif kind in "01234567":
            digits = re.match(r"[0-7]{1,3}", source[i + 1:]).group()
            text.append(int(digits, 8) & 0xFF)
            i += 1 + len(digits)
        else:
            text += ESCAPED.get(kind, kind).encode()
            i += 2
    return text.decode("utf-8", errors="replace"), i + 1


def interface_characters(root, folders):
    characters = set()
    for folder in folders:
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in names:
                if name.endswith((".cpp", ".h")):
                    with open(os.path.join(base, name), encoding="utf-8") as f:
                        for literal in string_literals(f.read()):
                            characters.update(ord(c) for c in literal)
    # Controls, joiners and variation selectors draw nothing themselves.
    return {c for c in characters
            if c >= 0x20 and c != 0x7F and not 0x200B <= c <= 0x200F
            and not 0x2060 <= c <= 0x206F and not 0xFE00 <= c <= 0xFE0F and c != 0xFEFF}


def windows_ranges(path):
    """(first, last) code points the Windows fonts of `path` draw."""
    ranges = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            for token in line.split("#", 1)[0].split():
                match = re.fullmatch(r"([0-9A-F]{4,6})(?:-([0-9A-F]{4,6}))?", token)
                if match:
                    first = int(match.group(1), 16)
                    ranges.append((first, int(match.group(2) or match.group(1), 16)))
    return ranges


def subset_of(path, codes):
    options = subset.Options()
    options.layout_features = []
    options.hinting = False
    options.glyph_names = False
    options.name_IDs = [0, 13, 14]
    options.drop_tables += ["DSIG", "GSUB", "GPOS", "GDEF", "BASE", "MATH"]
    font = subset.load_font(path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=codes)
    subsetter.subset(font)
    return font


def named(font, when):
    """The family renamed, so it never stands for the full fonts it comes
    from; the dates fixed, so the same input gives the same bytes."""
    table = font["name"]
    for name_id, text in ((1, FAMILY), (2, "Regular"), (3, FAMILY + " Regular"),
                          (4, FAMILY), (6, FAMILY.replace(" ", "") + "-Regular")):
        table.setName(text, name_id, 3, 1, 0x409)
    font["head"].created = font["head"].modified = when
    font.recalcTimestamp = False
    return font


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sources", required=True)
    parser.add_argument("--folders", nargs="+", required=True)
    parser.add_argument("--covered", nargs="+", required=True)
    parser.add_argument("--windows-ranges", required=True)
    parser.add_argument("--from", dest="sources_fonts", nargs="+", required=True)
    parser.add_argument("--output", required=True)
    args = parser.parse_args()

    wanted = interface_characters(args.sources, args.folders)
    # A character Inter draws in every face is Inter's.
    covered = set.intersection(*(set(TTFont(path, lazy=True).getBestCmap())
                                 for path in args.covered))
    wanted -= covered
    ranges = windows_ranges(args.windows_ranges)
    wanted = {c for c in wanted if not any(first <= c <= last for first, last in ranges)}

    parts, taken, dates = [], set(), []
    with tempfile.TemporaryDirectory() as scratch:
        for path in args.sources_fonts:
            source = TTFont(path, lazy=True)
            codes = sorted(c for c in wanted - taken if c in source.getBestCmap())
            if not codes:
                continue
            dates.append(source["head"].modified)
            part = os.path.join(scratch, f"{len(parts)}.ttf")
            subset_of(path, codes).save(part)
            parts.append(part)
            taken.update(codes)
        missing = sorted(wanted - taken)
        if missing:
            print("make_symbol_font.py: no font given draws "
                  + " ".join(f"U+{c:04X} {chr(c)}" for c in missing), file=sys.stderr)
        if not parts:
            sys.exit("make_symbol_font.py: no character to take")
        font = named(Merger().merge(parts), max(dates))
        fresh = args.output + ".new"
        font.save(fresh)
    with open(fresh, "rb") as f:
        made = f.read()
    if os.path.exists(args.output):
        with open(args.output, "rb") as f:
            if f.read() == made:
                os.remove(fresh)
                return
    os.replace(fresh, args.output)


if __name__ == "__main__":
    main()
