#!/usr/bin/env python3
"""Draws the move diagrams and the piece-set table of docs/rules.md from the data files.

    scripts/pattern_diagrams.py                 print the generated parts
    scripts/pattern_diagrams.py --update FILE   rewrite the generated parts of FILE (docs/rules.md)

A diagram shows a piece of the player who moves up the page, standing on an empty board, and the
squares its pattern set reaches on each tier. The files data/patterns/standard.txt,
data/patterns/revised.txt and data/pieces/set.txt are the authority; the page is redrawn from
them. The generated parts of FILE lie between "<!-- BEGIN GENERATED name -->" and
"<!-- END GENERATED name -->" lines, name being "pieces" or "diagrams".
"""

import argparse
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
KINDS = ["KING", "PAWN", "FORTRESS", "SPY", "CAPTAIN", "CANNON", "MUSKETEER", "KNIGHT",
         "SAMURAI", "ARCHER", "MAJOR_GENERAL", "LIEUTENANT_GENERAL", "GENERAL", "PROMOTED_PAWN"]
NAMES = {"KING": "King", "PAWN": "Pawn", "FORTRESS": "Fortress", "SPY": "Spy",
         "CAPTAIN": "Captain", "CANNON": "Cannon", "MUSKETEER": "Musketeer", "KNIGHT": "Knight",
         "SAMURAI": "Samurai", "ARCHER": "Archer", "MAJOR_GENERAL": "Major general",
         "LIEUTENANT_GENERAL": "Lieutenant general", "GENERAL": "General",
         "PROMOTED_PAWN": "Promoted pawn"}
MAX_RADIUS = 4  # a diagram shows at most the 9 by 9 squares around the piece
MIN_RADIUS = 2


def load_table(path):
    """({kind: [(additive, [(sx, sy, r), ...]) for tiers 0..2]}, {kind: comment}) of a file.

    A kind's comment is the block of comment lines just above its first line."""
    table, comments, block = {}, {}, []
    for line in path.read_text().split("\n"):
        stripped = line.strip()
        if stripped.startswith("#"):
            block.append(stripped[1:].strip())
            continue
        fields = line.split("#", 1)[0].split()
        if not fields:
            block = []
            continue
        kind, tier, additive = fields[0], int(fields[1]), int(fields[2])
        steps = [tuple(int(v) for v in f.split(",")) for f in fields[3:]]
        table.setdefault(kind, [None, None, None])[tier] = (additive == 1, steps)
        if kind not in comments:
            comments[kind] = " ".join(block)
        block = []
    missing = [(k, t) for k in KINDS for t in range(3) if table.get(k, [None] * 3)[t] is None]
    if missing:
        sys.exit(f"{path}: no line for {missing[0][0]} tier {missing[0][1]}")
    return table, comments


def pattern_set(row, tier):
    """The tiers whose steps a piece on `tier` uses, with their steps, top tier first."""
    used = []
    t = tier
    while t >= 0:
        used.append((t, row[t][1]))
        if not row[t][0]:
            break
        t -= 1
    return used


def reach(row, tier, radius, blockable=False):
    """{(dx, dy): mark} of the squares reached on an empty board within `radius`."""
    marks = {}
    for t, steps in pattern_set(row, tier):
        for sx, sy, r in steps:
            if r < 0:
                continue
            if r == 0:
                if max(abs(sx), abs(sy)) <= radius:
                    marks[(sx, sy)] = "b" if blockable and t == 2 else "o"
                continue
            for k in range(1, min(r + 1, radius) + 1):
                goes_on = k == radius and k < r + 1
                marks[(k * sx, k * sy)] = "+" if goes_on else "*"
    return marks


def radius_of(row, tiers):
    """The smallest diagram radius that shows every step (rays up to the largest radius)."""
    extent = MIN_RADIUS
    for tier in tiers:
        for _, steps in pattern_set(row, tier):
            for sx, sy, r in steps:
                if r >= 0:
                    extent = max(extent, max(abs(sx), abs(sy)) * max(r + 1, 1))
    return min(extent, MAX_RADIUS)


def diagram(row, tier, radius, blockable):
    marks = reach(row, tier, radius, blockable)
    lines = []
    for dx in range(radius, -radius - 1, -1):
        cells = []
        for dy in range(-radius, radius + 1):
            cells.append("@" if (dx, dy) == (0, 0) else marks.get((dx, dy), "."))
        lines.append(" ".join(cells))
    return lines


TIER_TITLES = ["tier 0", "tier 1", "tier 2"]
# A captain on a tower moves as the piece below it, so only its ground pattern is its own.
OWN_TIERS = {"CAPTAIN": 1}


def kind_section(kind, table, comments, heading="###"):
    row = table[kind]
    tiers = range(OWN_TIERS.get(kind, 3))
    radius = radius_of(row, tiers)
    grids = [diagram(row, t, radius, kind == "GENERAL") for t in tiers]
    width = len(grids[0][0])
    out = [f"{heading} {NAMES[kind]}", "", "```"]
    out.append("   ".join(f"{TIER_TITLES[t]:<{width}}" for t in tiers).rstrip())
    for i in range(len(grids[0])):
        out.append("   ".join(g[i] for g in grids))
    out += ["```", ""]
    text = comments.get(kind, "")
    if ":" in text and text.split(":", 1)[0].split(" (")[0] == NAMES[kind]:
        text = text.split(":", 1)[1].strip()  # the heading already names the kind
        text = text[:1].upper() + text[1:]
    if text:
        out += [text, ""]
    return out


def load_piece_set(path):
    """[(kind, count)] in file order from the piece-set file."""
    counts = []
    for line in path.read_text().split("\n"):
        fields = line.split("#", 1)[0].split()
        if fields:
            counts.append((fields[0], int(fields[1])))
    return counts


def piece_set_part(counts):
    out = ["| Kind | Pieces per side |", "|---|---|"]
    out += [f"| {NAMES[kind]} | {count} |" for kind, count in counts]
    out.append(f"| **In all** | **{sum(count for _, count in counts)}** |")
    return out


def diagrams_part(standard, revised):
    (table, comments), (revised_table, revised_comments) = standard, revised
    out = []
    for kind in KINDS:
        out += kind_section(kind, table, comments)
    changed = [k for k in KINDS if table[k] != revised_table[k]]
    out += ["### The revised table (format 2)", "",
            "The revised table differs from the standard one in these kinds only: " +
            ", ".join(NAMES[k].lower() for k in changed) + ".", ""]
    for kind in changed:
        out += kind_section(kind, revised_table, revised_comments, "####")
    while out and out[-1] == "":
        out.pop()
    return out


def replace_part(text, name, lines, path):
    begin, end = f"<!-- BEGIN GENERATED {name} -->", f"<!-- END GENERATED {name} -->"
    if begin not in text or end not in text:
        sys.exit(f"{path}: the lines {begin} and {end} are missing")
    head, rest = text.split(begin, 1)
    tail = rest.split(end, 1)[1]
    return head + begin + "\n" + "\n".join(lines) + "\n" + end + tail


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--update", metavar="FILE", help="rewrite the generated parts of FILE")
    args = parser.parse_args()
    parts = {
        "pieces": piece_set_part(load_piece_set(ROOT / "data/pieces/set.txt")),
        "diagrams": diagrams_part(load_table(ROOT / "data/patterns/standard.txt"),
                                  load_table(ROOT / "data/patterns/revised.txt")),
    }
    if not args.update:
        for lines in parts.values():
            print("\n".join(lines) + "\n")
        return
    path = pathlib.Path(args.update)
    text = path.read_text()
    for name, lines in parts.items():
        text = replace_part(text, name, lines, path)
    path.write_text(text)


if __name__ == "__main__":
    main()
