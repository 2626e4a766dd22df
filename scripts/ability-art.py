#!/usr/bin/env python3
"""Writes an SVG icon for every row of the ability table: the item's own drawing (from
scripts/item-art.py) for an item's abilities, with a badge that says what the ability does, and a
symbol of its own for each common ability. The level-up cards show them inside the quality frame.
Run it after adding ability rows, then build: content/art.cmake renders the SVGs."""

import importlib.util
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
_spec = importlib.util.spec_from_file_location("item_art", os.path.join(HERE, "item-art.py"))
item_art = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(item_art)

OUT = os.path.join(item_art.ART, "Icon", "Ability")
SIZE = 150
INK = item_art.OUTLINE

# Small white symbols drawn in a 40 x 40 box centred on (20, 20), for the badges.
MARKS = {
    "up": '<path d="M20 6 L33 22 L25 22 L25 34 L15 34 L15 22 L7 22 Z" fill="#FFFFFF"/>',
    "clock": '<circle cx="20" cy="20" r="13" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
             '<path d="M20 12 L20 20 L26 24" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>',
    "crit": '<circle cx="20" cy="20" r="11" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
            '<path d="M20 3 V13 M20 27 V37 M3 20 H13 M27 20 H37" stroke="#FFFFFF" stroke-width="4"/>',
    "volley": '<path d="M6 10 H30 M6 20 H34 M6 30 H30" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>',
    "fan": '<path d="M20 34 L8 8 M20 34 L20 6 M20 34 L32 8" stroke="#FFFFFF" stroke-width="4" '
           'stroke-linecap="round"/>',
    "bounce": '<path d="M4 30 L13 10 L22 30 L31 10 L36 20" fill="none" stroke="#FFFFFF" stroke-width="4" '
              'stroke-linejoin="round" stroke-linecap="round"/>',
    "pierce": '<path d="M4 20 H34 M26 12 L35 20 L26 28" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
              '<rect x="14" y="8" width="6" height="24" fill="#FFFFFF" fill-opacity="0.6"/>',
    "heart": '<path d="M20 34 L7 21 Q2 14 8 9 Q14 5 20 12 Q26 5 32 9 Q38 14 33 21 Z" fill="#FFFFFF"/>',
    "armor": '<path d="M20 4 L34 9 Q34 26 20 36 Q6 26 6 9 Z" fill="#FFFFFF"/>',
    "snow": '<path d="M20 4 V36 M6 12 L34 28 M6 28 L34 12" stroke="#FFFFFF" stroke-width="4" stroke-linecap="round"/>',
    "drop": '<path d="M20 4 Q32 20 30 26 Q28 36 20 36 Q12 36 10 26 Q8 20 20 4 Z" fill="#FFFFFF"/>',
    "back": '<path d="M30 28 Q34 8 18 8 Q6 8 8 22" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
            '<path d="M2 18 L8 28 L15 19 Z" fill="#FFFFFF"/>',
    "range": '<path d="M4 20 H36 M10 13 L4 20 L10 27 M30 13 L36 20 L30 27" fill="none" stroke="#FFFFFF" '
             'stroke-width="4" stroke-linejoin="round"/>',
    "stun": '<path d="M20 4 L24 15 L36 16 L27 23 L30 35 L20 28 L10 35 L13 23 L4 16 L16 15 Z" fill="#FFFFFF"/>',
    "push": '<path d="M6 20 H26 M18 10 L30 20 L18 30 M34 8 V32" fill="none" stroke="#FFFFFF" stroke-width="4"/>',
    "flame": '<path d="M20 36 Q8 34 8 24 Q8 14 18 4 Q18 14 24 16 Q26 10 28 10 Q34 18 32 26 Q30 36 20 36 Z" '
             'fill="#FFFFFF"/>',
    "bolt": '<path d="M24 3 L8 22 L18 22 L14 37 L32 16 L22 16 Z" fill="#FFFFFF"/>',
    "split": '<path d="M20 36 V20 L8 6 M20 20 L32 6" fill="none" stroke="#FFFFFF" stroke-width="4" '
             'stroke-linecap="round"/>',
    "steal": '<path d="M20 30 L10 20 Q6 14 11 10 Q16 7 20 13 Q24 7 29 10 Q34 14 30 20 Z" fill="#FFFFFF"/>'
             '<path d="M20 30 V38" stroke="#FFFFFF" stroke-width="4"/>',
    "plus": '<path d="M20 6 V34 M6 20 H34" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>',
    "grow": '<path d="M6 34 L34 6 M20 6 H34 V20 M6 20 V34 H20" fill="none" stroke="#FFFFFF" stroke-width="4"/>',
    "time": '<path d="M10 4 H30 L20 20 L30 36 H10 L20 20 Z" fill="none" stroke="#FFFFFF" stroke-width="4" '
            'stroke-linejoin="round"/>',
    "fast": '<path d="M6 8 L18 20 L6 32 M20 8 L32 20 L20 32" fill="none" stroke="#FFFFFF" stroke-width="5" '
            'stroke-linejoin="round"/>',
    "mark": '<circle cx="20" cy="20" r="14" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
            '<circle cx="20" cy="20" r="5" fill="#FFFFFF"/>',
    "star": '<path d="M20 3 L25 15 L38 15 L28 23 L32 36 L20 28 L8 36 L12 23 L2 15 L15 15 Z" fill="#FFFFFF"/>',
}
# Words of an ability's name, first match wins: the badge's mark and colour.
WORDS = [
    ("BlockMelee", "armor", "#3C7FB0"), ("BlockRanged", "armor", "#3C7FB0"),
    ("LifeSteal", "steal", "#C7363A"), ("Drain", "steal", "#C7363A"), ("Desperate", "steal", "#C7363A"),
    ("CriticalDamage", "crit", "#E0533A"), ("Critical", "crit", "#E0A030"), ("Quick", "clock", "#2D8FD5"),
    ("FullHealth", "clock", "#2D8FD5"), ("Volley", "volley", "#7A52C8"), ("FanPlus", "fan", "#7A52C8"),
    ("Fan", "fan", "#7A52C8"), ("Rebound", "bounce", "#2F9E74"), ("Bounce", "bounce", "#2F9E74"),
    ("Pierce", "pierce", "#4F6F95"), ("Regen", "heart", "#D0457A"), ("Health", "heart", "#D0457A"),
    ("Armor", "armor", "#3C7FB0"), ("Freeze", "snow", "#3FB6E8"),
    ("Frost", "snow", "#3FB6E8"), ("Venom", "drop", "#32A500"), ("Poison", "drop", "#32A500"),
    ("AlwaysReturn", "back", "#E07A20"), ("Return", "back", "#E07A20"), ("Range", "range", "#4F6F95"),
    ("Reach", "range", "#4F6F95"), ("Spread", "range", "#E0533A"), ("Stun", "stun", "#E0A030"),
    ("Knockback", "push", "#4F6F95"), ("Burst", "flame", "#E0533A"), ("Flame", "flame", "#E0533A"),
    ("Thunder", "bolt", "#E0A030"), ("Split", "split", "#2F9E74"), ("Support", "plus", "#32A500"),
    ("Giant", "grow", "#7A52C8"), ("Lasting", "time", "#7A52C8"), ("Duration", "time", "#7A52C8"),
    ("Fast", "fast", "#2D8FD5"), ("Spark", "bolt", "#2D8FD5"), ("Mark", "mark", "#C7363A"),
    ("Cleave", "mark", "#C7363A"), ("Focus", "crit", "#E0533A"), ("Rhythm", "crit", "#E0533A"),
    ("Phantom", "pierce", "#7A52C8"), ("Bash", "heart", "#C7363A"),
    # Last: the block item's own abilities carry its name too.
    ("Block", "armor", "#3C7FB0"),
]
DAMAGE_WORDS = ("Damage", "Sharp", "Power", "Strength", "Fury", "Edge")

# The common abilities by function: one symbol each, drawn in the 100 x 100 box of the item glyphs.
COMMON = {
    "DamageUp": '<path d="M50 6 L86 44 L64 44 L64 94 L36 94 L36 44 L14 44 Z" fill="#E0533A" stroke="{ink}" '
                'stroke-width="5" stroke-linejoin="round"/>',
    "SpeedUp": '<circle cx="50" cy="54" r="38" fill="#2D8FD5" stroke="{ink}" stroke-width="5"/>'
               '<path d="M50 28 L50 54 L70 66" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>'
               '<rect x="40" y="6" width="20" height="12" rx="3" fill="#2D8FD5" stroke="{ink}" stroke-width="4"/>',
    "HealthUp": '<path d="M50 90 L14 54 Q2 38 16 24 Q32 10 50 30 Q68 10 84 24 Q98 38 86 54 Z" fill="#D0457A" '
                'stroke="{ink}" stroke-width="5" stroke-linejoin="round"/><path d="M50 40 V68 M36 54 H64" '
                'stroke="#FFFFFF" stroke-width="8" stroke-linecap="round"/>',
    "CoinAcquire": '<circle cx="50" cy="50" r="40" fill="#FFC56B" stroke="{ink}" stroke-width="5"/>'
                   '<circle cx="50" cy="50" r="26" fill="none" stroke="#C8862A" stroke-width="6"/>',
    "CoinUp": '<circle cx="42" cy="56" r="34" fill="#FFC56B" stroke="{ink}" stroke-width="5"/>'
              '<path d="M80 6 L96 26 L86 26 L86 44 L74 44 L74 26 L64 26 Z" fill="#32D500" stroke="{ink}" '
              'stroke-width="4"/>',
    "ExpUp": '<path d="M50 6 L62 36 L94 38 L70 58 L78 90 L50 72 L22 90 L30 58 L6 38 L38 36 Z" fill="#A75BE3" '
             'stroke="{ink}" stroke-width="5" stroke-linejoin="round"/>',
    "EnemySpeedDown": '<path d="M12 78 Q12 40 46 40 Q80 40 80 78 Z" fill="#6B7686" stroke="{ink}" stroke-width="5"/>'
                      '<path d="M50 4 L50 30 M38 20 L50 32 L62 20" fill="none" stroke="#3FB6E8" stroke-width="8" '
                      'stroke-linecap="round"/><path d="M8 86 H92" stroke="{ink}" stroke-width="6"/>',
    "RefreshPriceDown": '<path d="M12 40 L46 8 H88 V50 L54 86 Z" fill="#FFC56B" stroke="{ink}" stroke-width="5" '
                        'stroke-linejoin="round"/><circle cx="72" cy="26" r="7" fill="{ink}"/>'
                        '<path d="M40 40 V70 M28 58 L40 70 L52 58" fill="none" stroke="#C7363A" stroke-width="7"/>',
    "ForgeUp": '<rect x="10" y="14" width="56" height="30" rx="6" fill="#8D9BB0" stroke="{ink}" stroke-width="5" '
               'transform="rotate(-30 38 29)"/><rect x="46" y="34" width="12" height="60" rx="4" fill="#9E4412" '
               'stroke="{ink}" stroke-width="4" transform="rotate(-30 52 64)"/>',
    "ProbabilityUp": '<rect x="12" y="12" width="76" height="76" rx="14" fill="#F7F1E6" stroke="{ink}" '
                     'stroke-width="5"/><circle cx="32" cy="32" r="8" fill="{ink}"/><circle cx="50" cy="50" r="8" '
                     'fill="{ink}"/><circle cx="68" cy="68" r="8" fill="{ink}"/>',
    "DamageUpPreItem": '<rect x="8" y="30" width="26" height="26" rx="5" fill="#9AA5B4" stroke="{ink}" stroke-width="4"/>'
                       '<rect x="38" y="30" width="26" height="26" rx="5" fill="#9AA5B4" stroke="{ink}" stroke-width="4"/>'
                       '<rect x="8" y="60" width="26" height="26" rx="5" fill="#9AA5B4" stroke="{ink}" stroke-width="4"/>'
                       '<path d="M78 8 L96 34 L86 34 L86 90 L70 90 L70 34 L60 34 Z" fill="#E0533A" stroke="{ink}" '
                       'stroke-width="4"/>',
    "RefreshQuantityUp": '<path d="M78 30 A34 34 0 1 0 84 60" fill="none" stroke="#32A500" stroke-width="10"/>'
                         '<path d="M64 20 L92 16 L86 44 Z" fill="#32A500" stroke="{ink}" stroke-width="3"/>'
                         '<path d="M50 36 V64 M36 50 H64" stroke="{ink}" stroke-width="8" stroke-linecap="round"/>',
    "TreasureChest": '<rect x="10" y="40" width="80" height="48" rx="6" fill="#C8862A" stroke="{ink}" stroke-width="5"/>'
                     '<path d="M10 44 Q10 14 50 14 Q90 14 90 44 Z" fill="#E0A030" stroke="{ink}" stroke-width="5"/>'
                     '<rect x="42" y="40" width="16" height="20" rx="3" fill="#FFC56B" stroke="{ink}" stroke-width="3"/>',
}


def read_rows(table):
    return item_art.read_rows(table)


def mark_of(name):
    for word, mark, colour in WORDS:
        if word in name:
            return mark, colour
    if any(word in name for word in DAMAGE_WORDS):
        return "up", "#E0533A"
    return "star", "#A75BE3"


def badge(mark, colour, advanced):
    """A round badge in the lower right corner; an advanced form's own ability gets a gold rim."""
    rim = "#FFC56B" if advanced else INK
    return (f'<g transform="translate(96 96)"><circle cx="24" cy="24" r="25" fill="{colour}" stroke="{rim}" '
            f'stroke-width="5"/><g transform="translate(4 4)">{MARKS[mark]}</g></g>')


def glyph_box(body, size, at):
    scale = size / 100
    return f'<g transform="translate({at[0]} {at[1]}) scale({scale:.3f})">{body}</g>'


def main():
    items = {row[3]: row for row in read_rows("Item")}
    glyphs = item_art.GLYPHS
    written = 0
    for row in read_rows("Ability"):
        ability_id, name, kind, function = int(row[1]), row[3], row[6], row[7]
        if kind == "Common":
            symbol = COMMON.get(function)
            if symbol is None:
                print(f"ability {ability_id}: no symbol for the common function {function}", file=sys.stderr)
                return 1
            body = glyph_box(symbol.replace("{ink}", INK), 120, (15, 15))
            comment = f"Ability {ability_id} ({name}): the {function} symbol."
        else:
            if function not in items:
                print(f"ability {ability_id}: no item named {function}", file=sys.stderr)
                return 1
            glyph = glyphs.get(function.lower(), glyphs["block"])
            advanced = kind == "Advanced"
            mark, colour = ("star", "#9E4412") if advanced else mark_of(name)
            glow = ('<circle cx="62" cy="62" r="58" fill="#FFC56B" fill-opacity="0.25"/>' if advanced else "")
            body = glow + glyph_box(glyph, 112, (6, 6)) + badge(mark, colour, advanced)
            comment = f"Ability {ability_id} ({name}) of the {function}: its drawing and the {mark} badge."
        item_art.write(os.path.join(OUT, f"{ability_id}.svg"), SIZE, SIZE, body, comment)
        written += 1
    print(f"{written} ability icons in {os.path.relpath(OUT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
