#!/usr/bin/env python3
"""Writes the backpack's SVG art: every item at every merge level and in its advanced forms, the
quality frames, the cells, the outline cells and the two flags. Run it after changing the shapes or
the item table, then build: content/art.cmake renders the SVGs. Sizes follow the backpack's cells
(146 units, 15 between), so a picture covers exactly its shape's cells and the gaps between them."""

import csv
import os
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
ART = os.path.join(ROOT, "art", "Sprites")
CELL, GAP = 146, 15
OUTLINE = "#141A24"
LEVEL_PLATE = {1: "#3C4A5E", 2: "#2F6B4F", 3: "#2D5C9A", 4: "#6A3E9A"}
QUALITY = {"Unknown": "#6B7686", "C": "#9AA5B4", "B": "#52B95F", "A": "#3E8EE6", "S": "#A75BE3"}


def read_rows(table):
    rows = []
    with open(os.path.join(ROOT, "tables", table + ".txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            rows.append(line.rstrip("\n").split("\t"))
    return rows


def shape_of(text):
    return [tuple(int(v) for v in p.split(",")) for p in text.split("|")]


def box(shape):
    cols = max(x for x, _ in shape) + 1
    rows = max(y for _, y in shape) + 1
    return cols * CELL + (cols - 1) * GAP, rows * CELL + (rows - 1) * GAP, cols, rows


def plate(shape, fill, rim):
    """The cells as one rounded plate, bridged across the gaps between neighbours (y up in the
    shape, down in SVG)."""
    w, h, cols, rows = box(shape)
    cells = set(shape)
    parts = []

    def cell_rect(x, y):
        return x * (CELL + GAP), (rows - 1 - y) * (CELL + GAP)

    for (x, y) in shape:
        px, py = cell_rect(x, y)
        parts.append(f'<rect x="{px + 3}" y="{py + 3}" width="{CELL - 6}" height="{CELL - 6}" rx="26"/>')
        if (x + 1, y) in cells:
            parts.append(f'<rect x="{px + CELL - 30}" y="{py + 3}" width="{GAP + 60}" height="{CELL - 6}"/>')
        if (x, y + 1) in cells:
            parts.append(f'<rect x="{px + 3}" y="{py - GAP - 30}" width="{CELL - 6}" height="{GAP + 60}"/>')
    body = "".join(parts)
    return (f'<g fill="{rim}">{body}</g>'
            f'<g fill="{fill}" transform="translate({w * 0.04:.1f} {h * 0.04:.1f}) scale(0.92)">{body}</g>')


GLYPHS = {
    # Each drawn in a 100 x 100 box, centred on (50, 50).
    "knife": '<path d="M50 6 L62 58 L38 58 Z" fill="#DDE3EA" stroke="#141A24" stroke-width="4"/>'
             '<rect x="34" y="58" width="32" height="8" rx="3" fill="#9E4412" stroke="#141A24" stroke-width="3"/>'
             '<rect x="44" y="66" width="12" height="28" rx="4" fill="#2B2320" stroke="#141A24" stroke-width="3"/>',
    "katana": '<path d="M47 4 Q60 30 55 66 L45 66 Q50 32 41 6 Z" fill="#E8EDF2" stroke="#141A24" stroke-width="4"/>'
              '<ellipse cx="50" cy="68" rx="16" ry="5" fill="#FFC56B" stroke="#141A24" stroke-width="3"/>'
              '<rect x="45" y="70" width="10" height="26" rx="3" fill="#7A2E2E" stroke="#141A24" stroke-width="3"/>',
    "shuriken": '<path d="M50 6 L58 42 L94 50 L58 58 L50 94 L42 58 L6 50 L42 42 Z" fill="#AEB8C4" '
                'stroke="#141A24" stroke-width="4"/><circle cx="50" cy="50" r="8" fill="#1B2230"/>',
    "bow": '<path d="M30 8 Q86 50 30 92" fill="none" stroke="#9E4412" stroke-width="10" stroke-linecap="round"/>'
           '<path d="M30 8 L30 92" stroke="#F7F1E6" stroke-width="3"/>'
           '<path d="M22 50 L84 50 M74 42 L86 50 L74 58" stroke="#DDE3EA" stroke-width="5" fill="none"/>',
    "glove": '<path d="M24 88 L24 40 Q24 22 38 22 L62 22 Q80 22 80 40 L80 60 Q92 56 92 68 Q88 84 70 88 Z" '
             'fill="#C7363A" stroke="#141A24" stroke-width="4"/><rect x="20" y="78" width="56" height="14" rx="5" '
             'fill="#F3E6CC" stroke="#141A24" stroke-width="3"/>',
    "wristband": '<ellipse cx="50" cy="50" rx="40" ry="30" fill="none" stroke="#141A24" stroke-width="22"/>'
                 '<ellipse cx="50" cy="50" rx="40" ry="30" fill="none" stroke="#F28C38" stroke-width="14"/>',
    "freezebottle": '<path d="M40 8 L60 8 L60 30 Q84 44 84 66 Q84 92 50 92 Q16 92 16 66 Q16 44 40 30 Z" '
                    'fill="#8FD3F4" stroke="#141A24" stroke-width="4"/><path d="M34 56 L66 56 M50 42 L50 80 '
                    'M38 46 L62 70 M62 46 L38 70" stroke="#FFFFFF" stroke-width="4"/>',
    "poison": '<path d="M40 8 L60 8 L60 30 Q84 44 84 66 Q84 92 50 92 Q16 92 16 66 Q16 44 40 30 Z" '
              'fill="#32D500" stroke="#141A24" stroke-width="4"/><circle cx="42" cy="62" r="7" fill="#1B2230"/>'
              '<circle cx="60" cy="70" r="5" fill="#1B2230"/>',
    "axe": '<rect x="45" y="10" width="10" height="84" rx="4" fill="#9E4412" stroke="#141A24" stroke-width="3"/>'
           '<path d="M55 14 Q92 20 90 44 Q70 42 55 46 Z" fill="#C9D1DA" stroke="#141A24" stroke-width="4"/>',
    "boomerang": '<path d="M14 20 Q50 30 86 20 L86 34 Q58 40 48 86 L34 86 Q38 40 14 34 Z" fill="#F28C38" '
                 'stroke="#141A24" stroke-width="4"/>',
    "shield": '<path d="M50 6 L88 18 Q88 66 50 94 Q12 66 12 18 Z" fill="#3C7FB0" stroke="#141A24" stroke-width="5"/>'
              '<path d="M50 20 L74 28 Q74 60 50 78 Q26 60 26 28 Z" fill="#FFC56B" stroke="#141A24" stroke-width="3"/>',
    "basketball": '<circle cx="50" cy="50" r="42" fill="#F28C38" stroke="#141A24" stroke-width="5"/>'
                  '<path d="M8 50 L92 50 M50 8 L50 92 M22 20 Q42 50 22 80 M78 20 Q58 50 78 80" fill="none" '
                  'stroke="#141A24" stroke-width="4"/>',
    "block": '<path d="M50 8 L88 28 L88 72 L50 92 L12 72 L12 28 Z" fill="#8D9BB0" stroke="#141A24" stroke-width="4"/>'
             '<path d="M12 28 L50 48 L88 28 M50 48 L50 92" fill="none" stroke="#141A24" stroke-width="4"/>',
    "coinbag": '<path d="M36 22 Q50 30 64 22 L60 36 Q90 52 86 76 Q82 94 50 94 Q18 94 14 76 Q10 52 40 36 Z" '
               'fill="#C8A26A" stroke="#141A24" stroke-width="4"/><circle cx="50" cy="66" r="14" fill="#FFC56B" '
               'stroke="#141A24" stroke-width="3"/>',
}


def glyph(name, w, h, scale_up=1.0):
    g = GLYPHS.get(name, GLYPHS["block"])
    # Long pieces stretch their item along the long side, up to a limit, so a blade fills its cells.
    sx, sy = w * 0.8 * scale_up / 100, h * 0.8 * scale_up / 100
    sy = min(sy, sx * 2.2)
    sx = min(sx, sy * 1.3)
    return (f'<g transform="translate({(w - 100 * sx) / 2:.1f} {(h - 100 * sy) / 2:.1f}) '
            f'scale({sx:.3f} {sy:.3f})">{g}</g>')


def pips(level, w):
    out = []
    for i in range(level):
        cx = 22 + i * 20
        out.append(f'<circle cx="{cx}" cy="22" r="8" fill="#FFC56B" stroke="#141A24" stroke-width="3"/>')
    return "".join(out)


def write(path, w, h, body, comment):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(f"  <!-- {comment} -->\n  {body}\n</svg>\n")


def main():
    items = read_rows("Item")
    shapes = {}
    for row in items:
        item_id, name, slots = int(row[1]), row[3], row[6]
        shape = shape_of(slots)
        shapes[item_id] = (name, shape)
        w, h, _, _ = box(shape)
        for level in range(1, 5):
            body = plate(shape, LEVEL_PLATE[level], OUTLINE) + glyph(name.lower(), w, h) + pips(level, w)
            write(os.path.join(ART, "Item", f"item_{name.lower()}_{level}.svg"), w, h, body,
                  f"{name} at merge level {level}: its cells as one plate, the item on top, {level} pips.")
    for row in read_rows("AdvancedItem"):
        adv_id, name = int(row[1]), row[3]
        base_name, shape = shapes[adv_id // 10]
        w, h, _, _ = box(shape)
        body = (plate(shape, "#9E4412", "#FFC56B") + glyph(base_name.lower(), w, h, 1.05) +
                f'<path d="M{w - 40} 10 L{w - 32} 28 L{w - 12} 30 L{w - 28} 42 L{w - 22} 62 L{w - 40} 50 '
                f'L{w - 58} 62 L{w - 52} 42 L{w - 68} 30 L{w - 48} 28 Z" fill="#FFC56B" stroke="#141A24" '
                f'stroke-width="3"/>')
        write(os.path.join(ART, "Item", f"item_{name.lower()}.svg"), w, h, body,
              f"{name}, an advanced form of {base_name}: an ember plate with a glowing rim and a star.")
    for quality, colour in QUALITY.items():
        body = (f'<rect x="4" y="4" width="138" height="138" rx="24" fill="#1B2230" stroke="{OUTLINE}" '
                f'stroke-width="4"/><rect x="12" y="12" width="122" height="122" rx="18" fill="none" '
                f'stroke="{colour}" stroke-width="10"/>')
        write(os.path.join(ART, "Frame", f"EquippedItemFrame_{quality}.svg"), 146, 146, body,
              f"Frame of a placed item of quality {quality}.")
    write(os.path.join(ART, "Backpack", "slot.svg"), 146, 146,
          '<rect x="3" y="3" width="140" height="140" rx="22" fill="#FFFFFF" stroke="#141A24" stroke-width="5"/>'
          '<rect x="14" y="14" width="118" height="118" rx="16" fill="none" stroke="#000000" stroke-opacity="0.12" '
          'stroke-width="6"/>',
          "One backpack cell, white so that its image colour shows the cell's state.")
    write(os.path.join(ART, "Backpack", "slot_outline.svg"), 146, 146,
          '<rect x="6" y="6" width="134" height="134" rx="22" fill="#FFFFFF" fill-opacity="0.08" stroke="#FFFFFF" '
          'stroke-width="6" stroke-dasharray="18 10"/>',
          "An outline cell of the whole layout, shown while zoomed out; tinted by its image colour.")
    write(os.path.join(ART, "Backpack", "ad_flag.svg"), 72, 72,
          '<circle cx="36" cy="36" r="32" fill="#C7363A" stroke="#141A24" stroke-width="4"/>'
          '<path d="M28 22 L52 36 L28 50 Z" fill="#FFFFFF"/>',
          "The advert badge on an item offered for a video: a play sign.")
    write(os.path.join(ART, "Backpack", "intensive_flag.svg"), 64, 80,
          '<path d="M32 76 L8 44 Q0 30 8 18 Q20 2 32 2 Q44 2 56 18 Q64 30 56 44 Z" fill="#32D500" '
          'stroke="#141A24" stroke-width="4"/><path d="M32 14 L32 46 M18 28 L32 14 L46 28" fill="none" '
          'stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>',
          "The neighbour-bonus marker over an item that a dragged item would strengthen.")
    write(os.path.join(ART, "Backpack", "intensive_preview.svg"), 146, 146,
          '<rect x="8" y="8" width="130" height="130" rx="20" fill="none" stroke="#32D500" stroke-width="8"/>',
          "The ring on a cell beside a dragged item that gives or takes a neighbour bonus.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
