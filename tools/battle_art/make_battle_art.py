#!/usr/bin/env python3
"""Writes the battle field's art sources and templates: the level backgrounds (SVG), the shape sprites
the rigs are built from (SVG), the hero's and the monsters' rigs inside the "Player" and "Enemy"
templates, and the monsters' missile templates. Run it after changing a look; its outputs are
committed, so a build needs no Python.

    tools/battle_art/make_battle_art.py
"""
import json
import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ART = os.path.join(ROOT, "content", "art", "Sprites")
ASSETS = os.path.join(ROOT, "content", "assets", "Entities")
SPRITES = "Assets/GameMain/Sprites/Battle/"
OUTLINE = "#141A24"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# ---------------------------------------------------------------- shape sprites (white, tinted by parts)

def shapes():
    out = {}
    out["shape_circle"] = (128, 128, f'<circle cx="64" cy="64" r="58" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="8"/>')
    out["shape_box"] = (128, 128, f'<rect x="6" y="6" width="116" height="116" rx="26" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="8"/>')
    out["shape_triangle"] = (128, 128, f'<path d="M64 8 L120 118 L8 118 Z" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round"/>')
    out["shape_eye"] = (64, 64, f'<circle cx="32" cy="32" r="27" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="5"/><circle cx="36" cy="34" r="13" fill="{OUTLINE}"/><circle cx="40" cy="28" r="4" fill="#FFFFFF"/>')
    out["shape_bolt"] = (64, 160, f'<path d="M32 6 L56 60 L40 60 L40 154 L24 154 L24 60 L8 60 Z" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="6" stroke-linejoin="round"/>')
    out["shape_orb"] = (128, 128, '<defs><radialGradient id="g" cx="0.4" cy="0.35" r="0.6"><stop offset="0" stop-color="#FFFFFF"/><stop offset="1" stop-color="#FFFFFF" stop-opacity="0.55"/></radialGradient></defs>'
                       f'<circle cx="64" cy="64" r="50" fill="url(#g)" stroke="{OUTLINE}" stroke-width="7"/>')
    out["shadow"] = (128, 128, '<defs><radialGradient id="s"><stop offset="0.55" stop-color="#000000"/><stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient></defs><circle cx="64" cy="64" r="64" fill="url(#s)"/>')
    out["hp_bar"] = (128, 24, f'<rect x="2" y="2" width="124" height="20" rx="8" fill="#FFFFFF" stroke="{OUTLINE}" stroke-width="4"/>')
    out["shield_bubble"] = (160, 160, '<circle cx="80" cy="80" r="72" fill="#7FC3FF" fill-opacity="0.25" stroke="#BFE3FF" stroke-width="6" stroke-opacity="0.9"/>'
                            '<path d="M40 60 A48 48 0 0 1 80 32" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" stroke-opacity="0.8"/>')
    out["ice_block"] = (160, 160, '<path d="M24 30 L136 20 L148 130 L36 146 Z" fill="#9FE3FF" fill-opacity="0.55" stroke="#E6F8FF" stroke-width="6" stroke-linejoin="round"/>'
                        '<path d="M50 44 L70 42 M46 60 L58 58" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>')
    out["slow_ring"] = (160, 64, '<ellipse cx="80" cy="32" rx="72" ry="24" fill="none" stroke="#6AA8FF" stroke-width="8" stroke-opacity="0.85" stroke-dasharray="18 10"/>')
    for name, (w, h, body) in out.items():
        write(os.path.join(ART, "Battle", name + ".svg"),
              f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n  {body}\n</svg>\n')


# ---------------------------------------------------------------- level backgrounds

THEMES = {
    # name: (top colour, bottom colour, path colour, detail kind, detail colours)
    "grassland": ("#2F5A34", "#3E7A3E", "#7A6A48", "grass", ["#5FA14A", "#4C8A3C", "#8CC265"]),
    "graveyard": ("#262C3A", "#3A4356", "#4E4A52", "graves", ["#6D7488", "#555B6E", "#8D9BB0"]),
    "swamp": ("#23392F", "#2F4D3A", "#3E5640", "puddles", ["#3C6B58", "#2B5246", "#6F9A6A"]),
    "canyon": ("#6B3A24", "#8A4E2C", "#A5683C", "rocks", ["#B4743F", "#7A3F22", "#D08A4E"]),
    "volcano": ("#2B1A1A", "#3A2220", "#4A2C26", "lava", ["#F28C38", "#FFC56B", "#D9691F"]),
    "frostland": ("#3C5F7A", "#5B86A3", "#8DB0C6", "snow", ["#DDEFFA", "#B5D6EA", "#FFFFFF"]),
    "ashwaste": ("#2A2A2E", "#3C3A3C", "#55504C", "ash", ["#6B625A", "#8D8178", "#F28C38"]),
}


def background(name, top, bottom, path, kind, colours):
    rnd = random.Random(name)
    W, H = 1080, 1920
    parts = [f'''<defs>
    <linearGradient id="ground" x1="0" y1="0" x2="0" y2="{H}" gradientUnits="userSpaceOnUse">
      <stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>
    </linearGradient>
    <radialGradient id="vignette" cx="540" cy="960" r="1200" gradientUnits="userSpaceOnUse">
      <stop offset="0.55" stop-color="#05070B" stop-opacity="0"/><stop offset="1" stop-color="#05070B" stop-opacity="0.55"/>
    </radialGradient>
  </defs>''', f'<rect width="{W}" height="{H}" fill="url(#ground)"/>']
    # The wide road the monsters come down, narrowing towards the hero.
    parts.append(f'<path d="M150 0 L930 0 L760 1500 Q540 1640 320 1500 Z" fill="{path}" opacity="0.55"/>')
    parts.append(f'<path d="M150 0 L320 1500 Q540 1640 760 1500 L930 0" fill="none" stroke="{OUTLINE}" stroke-opacity="0.35" stroke-width="6"/>')
    for _ in range(26):  # stones along the road
        x, y = rnd.uniform(180, 900), rnd.uniform(40, 1450)
        r = rnd.uniform(6, 16)
        parts.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r:.0f}" ry="{r*0.7:.0f}" fill="{OUTLINE}" opacity="0.22"/>')
    for i in range(70):
        x, y = rnd.uniform(0, W), rnd.uniform(0, H)
        c = colours[i % len(colours)]
        if kind == "grass":
            parts.append(f'<path d="M{x:.0f} {y:.0f} l-10 -26 M{x:.0f} {y:.0f} l0 -32 M{x:.0f} {y:.0f} l10 -26" stroke="{c}" stroke-width="6" stroke-linecap="round"/>')
        elif kind == "graves" and i % 3 == 0:
            parts.append(f'<g transform="translate({x:.0f} {y:.0f})"><path d="M-26 30 L-26 -14 Q0 -44 26 -14 L26 30 Z" fill="{c}" stroke="{OUTLINE}" stroke-width="5"/><path d="M-10 -6 L10 -6 M0 -16 L0 8" stroke="{OUTLINE}" stroke-width="5"/></g>')
        elif kind == "puddles" and i % 2 == 0:
            parts.append(f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{rnd.uniform(30, 70):.0f}" ry="{rnd.uniform(14, 28):.0f}" fill="{c}" stroke="{OUTLINE}" stroke-opacity="0.4" stroke-width="4"/>')
        elif kind == "rocks" and i % 2 == 0:
            s = rnd.uniform(18, 44)
            parts.append(f'<path d="M{x-s:.0f} {y+s*0.5:.0f} L{x-s*0.4:.0f} {y-s*0.6:.0f} L{x+s*0.6:.0f} {y-s*0.5:.0f} L{x+s:.0f} {y+s*0.5:.0f} Z" fill="{c}" stroke="{OUTLINE}" stroke-width="5" stroke-linejoin="round"/>')
        elif kind == "lava" and i % 3 == 0:
            pts = " ".join(f"{x + rnd.uniform(-70, 70):.0f},{y + rnd.uniform(-70, 70):.0f}" for _ in range(4))
            parts.append(f'<polyline points="{pts}" fill="none" stroke="{c}" stroke-width="7" stroke-linecap="round" stroke-linejoin="round" opacity="0.9"/>')
        elif kind == "snow":
            parts.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(4, 12):.0f}" fill="{c}" opacity="0.7"/>')
        elif kind == "ash":
            parts.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rnd.uniform(3, 9):.0f}" fill="{c}" opacity="0.6"/>')
    # Where the hero stands: a worn circle.
    parts.append(f'<ellipse cx="540" cy="1580" rx="190" ry="70" fill="{OUTLINE}" opacity="0.28"/>')
    parts.append(f'<rect width="{W}" height="{H}" fill="url(#vignette)"/>')
    write(os.path.join(ART, "LevelBackground", name + ".svg"),
          f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n  <!-- Battle floor "{name}", seen from above: the monsters\' road runs down to the hero\'s stand. -->\n  '
          + "\n  ".join(parts) + "\n</svg>\n")


# ---------------------------------------------------------------- rigs

def part(name, bone, sprite, x, y, w, h, color="#FFFFFF", rotation=0):
    p = {"name": name, "bone": bone, "x": round(x, 3), "y": round(y, 3), "width": round(w, 3), "height": round(h, 3), "color": color}
    if sprite:
        p["sprite"] = SPRITES + sprite + ".png"
    if rotation:
        p["rotation"] = rotation
    return p


def keys(kind, frames, curve="linear"):
    out = []
    for t, *v in frames:
        k = {"time": t, "curve": curve}
        if kind == "rotate":
            k["angle"] = v[0]
        else:
            k["x"], k["y"] = v[0], v[1]
        out.append(k)
    return out


def clips(prefix, plan, size, attack_kind):
    """idle / walk / attack / death clips for a body plan."""
    a = {}
    bob = 0.04 * size
    a[prefix + "_idle"] = {"duration": 1.2, "bones": {
        "body": {"translate": keys("translate", [(0, 0, 0), (0.6, 0, bob), (1.2, 0, 0)]),
                 "scale": keys("scale", [(0, 1, 1), (0.6, 1.03, 0.97), (1.2, 1, 1)])}}}
    walk = {"body": {"translate": keys("translate", [(0, 0, 0), (0.2, 0, bob * 2), (0.4, 0, 0), (0.6, 0, bob * 2), (0.8, 0, 0)])}}
    if plan in ("biped",):
        walk["legL"] = {"rotate": keys("rotate", [(0, 20), (0.4, -20), (0.8, 20)])}
        walk["legR"] = {"rotate": keys("rotate", [(0, -20), (0.4, 20), (0.8, -20)])}
        walk["armL"] = {"rotate": keys("rotate", [(0, -15), (0.4, 15), (0.8, -15)])}
        walk["armR"] = {"rotate": keys("rotate", [(0, 15), (0.4, -15), (0.8, 15)])}
    elif plan == "flyer":
        walk["wingL"] = {"rotate": keys("rotate", [(0, 25), (0.2, -20), (0.4, 25), (0.6, -20), (0.8, 25)])}
        walk["wingR"] = {"rotate": keys("rotate", [(0, -25), (0.2, 20), (0.4, -25), (0.6, 20), (0.8, -25)])}
    elif plan == "quad":
        for i, leg in enumerate(["leg1", "leg2", "leg3", "leg4"]):
            s = 18 if i % 2 == 0 else -18
            walk[leg] = {"rotate": keys("rotate", [(0, s), (0.2, -s), (0.4, s), (0.6, -s), (0.8, s)])}
    elif plan == "blob":
        walk["body"]["scale"] = keys("scale", [(0, 1.08, 0.9), (0.2, 0.94, 1.08), (0.4, 1.08, 0.9), (0.6, 0.94, 1.08), (0.8, 1.08, 0.9)])
    elif plan == "serpent":
        walk["head"] = {"rotate": keys("rotate", [(0, 8), (0.4, -8), (0.8, 8)])}
        walk["wingL"] = {"rotate": keys("rotate", [(0, 15), (0.4, -10), (0.8, 15)])}
        walk["wingR"] = {"rotate": keys("rotate", [(0, -15), (0.4, 10), (0.8, -15)])}
    a[prefix + "_walk"] = {"duration": 0.8, "bones": walk}
    # The blow lands at the end of the clip, 0.5 s after it starts, when the monster strikes.
    if attack_kind == "Melee":
        attack = {"body": {"translate": keys("translate", [(0, 0, 0), (0.3, 0, 0.12 * size), (0.45, 0, -0.22 * size), (0.5, 0, 0)]),
                           "scale": keys("scale", [(0, 1, 1), (0.3, 0.92, 1.1), (0.45, 1.12, 0.9), (0.5, 1, 1)])}}
        if plan == "biped":
            attack["armR"] = {"rotate": keys("rotate", [(0, 0), (0.3, 120), (0.45, -40), (0.5, 0)])}
    else:
        attack = {"body": {"translate": keys("translate", [(0, 0, 0), (0.35, 0, -0.06 * size), (0.45, 0, 0.1 * size), (0.5, 0, 0)]),
                           "scale": keys("scale", [(0, 1, 1), (0.35, 1.08, 0.94), (0.45, 0.94, 1.08), (0.5, 1, 1)])}}
        if plan == "biped":
            attack["armR"] = {"rotate": keys("rotate", [(0, 0), (0.35, 150), (0.5, 150)])}
    a[prefix + "_attack"] = {"duration": 0.5, "bones": attack}
    a[prefix + "_death"] = {"duration": 1.0, "bones": {
        "body": {"rotate": keys("rotate", [(0, 0), (0.3, 80), (1.0, 90)]),
                 "translate": keys("translate", [(0, 0, 0), (0.3, 0, 0.15 * size), (0.6, 0, -0.2 * size), (1.0, 0, -0.2 * size)]),
                 "scale": keys("scale", [(0, 1, 1), (0.6, 1, 1), (1.0, 0.8, 0.8)])}}}
    return a


def rig(name, plan, size, c1, c2, c3, attack_kind):
    """A monster of `size` units standing on its origin, coloured c1 (body), c2 (limbs), c3 (accent)."""
    s = size
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 0}]
    parts = []
    eyes = lambda bone, y, dx, e: [part("eyeL", bone, "shape_eye", -dx, y, e, e), part("eyeR", bone, "shape_eye", dx, y, e, e)]
    if plan == "blob":
        parts += [part("body", "body", "shape_circle", 0, 0.42 * s, 0.95 * s, 0.8 * s, c1),
                  part("belly", "body", "shape_circle", 0, 0.3 * s, 0.55 * s, 0.35 * s, c3)]
        parts += eyes("body", 0.55 * s, 0.17 * s, 0.22 * s)
        parts.append(part("crest", "body", "shape_triangle", 0, 0.86 * s, 0.22 * s, 0.2 * s, c2))
    elif plan == "flyer":
        bones[1]["y"] = 0.55 * s
        bones += [{"name": "wingL", "parent": "body", "x": -0.25 * s, "y": 0.05 * s},
                  {"name": "wingR", "parent": "body", "x": 0.25 * s, "y": 0.05 * s}]
        parts += [part("wingL", "wingL", "shape_triangle", -0.3 * s, 0, 0.6 * s, 0.45 * s, c2, 70),
                  part("wingR", "wingR", "shape_triangle", 0.3 * s, 0, 0.6 * s, 0.45 * s, c2, -70),
                  part("body", "body", "shape_circle", 0, 0, 0.6 * s, 0.6 * s, c1),
                  part("face", "body", "shape_circle", 0, -0.05 * s, 0.35 * s, 0.25 * s, c3)]
        parts += eyes("body", 0.08 * s, 0.12 * s, 0.18 * s)
    elif plan == "quad":
        bones[1]["y"] = 0.32 * s
        legs = [(-0.3, "leg1"), (-0.1, "leg2"), (0.1, "leg3"), (0.3, "leg4")]
        for x, leg in legs:
            bones.append({"name": leg, "parent": "body", "x": x * s, "y": -0.1 * s})
            parts.append(part(leg, leg, "shape_box", 0, -0.12 * s, 0.12 * s, 0.3 * s, c2))
        parts += [part("body", "body", "shape_circle", 0, 0.05 * s, 0.95 * s, 0.5 * s, c1),
                  part("stripe", "body", "shape_box", 0, 0.12 * s, 0.5 * s, 0.14 * s, c3),
                  part("head", "body", "shape_circle", 0.42 * s, 0.15 * s, 0.4 * s, 0.36 * s, c1)]
        parts += [part("eyeL", "body", "shape_eye", 0.36 * s, 0.2 * s, 0.14 * s, 0.14 * s),
                  part("eyeR", "body", "shape_eye", 0.5 * s, 0.2 * s, 0.14 * s, 0.14 * s)]
    elif plan == "serpent":
        bones[1]["y"] = 0.4 * s
        bones += [{"name": "head", "parent": "body", "y": 0.35 * s},
                  {"name": "wingL", "parent": "body", "x": -0.35 * s, "y": 0.1 * s},
                  {"name": "wingR", "parent": "body", "x": 0.35 * s, "y": 0.1 * s}]
        parts += [part("wingL", "wingL", "shape_triangle", -0.3 * s, 0.1 * s, 0.7 * s, 0.55 * s, c2, 60),
                  part("wingR", "wingR", "shape_triangle", 0.3 * s, 0.1 * s, 0.7 * s, 0.55 * s, c2, -60),
                  part("body", "body", "shape_circle", 0, 0, 0.9 * s, 0.7 * s, c1),
                  part("belly", "body", "shape_circle", 0, -0.05 * s, 0.5 * s, 0.4 * s, c3),
                  part("neck", "head", "shape_box", 0, -0.05 * s, 0.22 * s, 0.35 * s, c1),
                  part("head", "head", "shape_circle", 0, 0.2 * s, 0.42 * s, 0.36 * s, c1),
                  part("hornL", "head", "shape_triangle", -0.14 * s, 0.42 * s, 0.12 * s, 0.18 * s, c3),
                  part("hornR", "head", "shape_triangle", 0.14 * s, 0.42 * s, 0.12 * s, 0.18 * s, c3)]
        parts += eyes("head", 0.22 * s, 0.09 * s, 0.13 * s)
    else:  # biped
        bones[1]["y"] = 0.38 * s
        bones += [{"name": "legL", "parent": "body", "x": -0.12 * s, "y": -0.12 * s},
                  {"name": "legR", "parent": "body", "x": 0.12 * s, "y": -0.12 * s},
                  {"name": "armL", "parent": "body", "x": -0.26 * s, "y": 0.18 * s},
                  {"name": "armR", "parent": "body", "x": 0.26 * s, "y": 0.18 * s},
                  {"name": "head", "parent": "body", "y": 0.38 * s}]
        parts += [part("legL", "legL", "shape_box", 0, -0.12 * s, 0.16 * s, 0.3 * s, c2),
                  part("legR", "legR", "shape_box", 0, -0.12 * s, 0.16 * s, 0.3 * s, c2),
                  part("armL", "armL", "shape_box", 0, -0.12 * s, 0.14 * s, 0.34 * s, c2),
                  part("body", "body", "shape_box", 0, 0.08 * s, 0.5 * s, 0.5 * s, c1),
                  part("belt", "body", "shape_box", 0, -0.08 * s, 0.52 * s, 0.1 * s, c3),
                  part("head", "head", "shape_circle", 0, 0.05 * s, 0.42 * s, 0.4 * s, c1)]
        parts += eyes("head", 0.07 * s, 0.09 * s, 0.13 * s)
        parts.append(part("armR", "armR", "shape_box", 0, -0.12 * s, 0.14 * s, 0.34 * s, c2))
        parts.append(part("weapon", "armR", "shape_bolt" if attack_kind != "Melee" else "shape_box",
                          0, -0.36 * s, 0.1 * s, 0.3 * s, c3))
    return {"bones": bones, "parts": parts, "animations": clips(name, plan, s, attack_kind)}


# Name: (body plan, size in units, body, limbs, accent). Colours follow each monster's element.
MONSTERS = {
    "Slime": ("blob", 0.8, "#6BCB5A", "#3F8F3A", "#B5EFA0"),
    "Bat": ("flyer", 0.75, "#5B4A7A", "#3C3050", "#C7363A"),
    "Skeleton": ("biped", 0.9, "#E8E0CC", "#BDB49E", "#8D9BB0"),
    "BoneArcher": ("biped", 0.9, "#DCD2BA", "#A99E86", "#9E4412"),
    "Puffball": ("blob", 0.85, "#D98AC8", "#A75BE3", "#F7D0EE"),
    "Beetle": ("quad", 0.95, "#2F6B8F", "#1F4A63", "#52B95F"),
    "Wisp": ("flyer", 0.8, "#7FD0FF", "#3E8EE6", "#FFFFFF"),
    "Golem": ("biped", 1.15, "#8A8072", "#6B6256", "#F28C38"),
    "GreatPuffball": ("blob", 1.1, "#C55FB2", "#8E3FBF", "#F7D0EE"),
    "Ghost": ("flyer", 0.8, "#DCE6F0", "#A9B8C8", "#3C7FB0"),
    "SlimeKing": ("blob", 1.1, "#4FB845", "#2E7A2A", "#FFC56B"),
    "BoneLord": ("biped", 1.1, "#F0E8D4", "#7A6F5A", "#A75BE3"),
    "StoneTitan": ("biped", 1.2, "#7C7468", "#5A5348", "#3E8EE6"),
    "Rat": ("quad", 0.7, "#8C7A6A", "#5E5044", "#E8B4A0"),
    "Zombie": ("biped", 0.95, "#6E9A5A", "#4A6B3C", "#6B5E52"),
    "Spider": ("quad", 0.8, "#3A3340", "#241F28", "#C7363A"),
    "Frostling": ("biped", 0.85, "#A8DCF5", "#6AA8D0", "#FFFFFF"),
    "EmberImp": ("biped", 0.85, "#D9691F", "#9E4412", "#FFC56B"),
    "Mudling": ("blob", 0.9, "#7A5E3E", "#5A4228", "#A5683C"),
    "Ogre": ("biped", 1.2, "#8FA060", "#6A7A44", "#9E4412"),
    "FrostWitch": ("biped", 1.0, "#5E7FC8", "#3C5A9A", "#DDEFFA"),
    "LavaHound": ("quad", 1.0, "#4A2C26", "#2B1A1A", "#F28C38"),
    "Mummy": ("biped", 1.0, "#D8CBA8", "#B0A27E", "#52B95F"),
    "SwampHydra": ("serpent", 1.15, "#3E7A5A", "#2B5246", "#B5EFA0"),
    "FrostGiant": ("biped", 1.25, "#9EC8E6", "#6A98BA", "#FFFFFF"),
    "FlameLord": ("biped", 1.2, "#C7363A", "#7A1E22", "#FFC56B"),
    "AshDragon": ("serpent", 1.25, "#4A4448", "#2A2A2E", "#F28C38"),
}


def monster_attack_types():
    rows = {}
    with open(os.path.join(ROOT, "content", "tables", "Monster.txt"), encoding="utf-8") as f:
        for line in f:
            if line.startswith("#") or not line.strip():
                continue
            cells = line.rstrip("\n").split("\t")
            rows[cells[3]] = cells[5]
    return rows


def enemy_template():
    attack = monster_attack_types()
    missing = sorted(set(attack) - set(MONSTERS))
    if missing:
        raise SystemExit("monsters without a look: " + ", ".join(missing))
    rigs = {name: rig(name, *MONSTERS[name], attack[name]) for name in sorted(attack)}
    white = "Assets/GameMain/Sprites/UI/white.png"
    node = {
        "name": "Enemy",
        "tag": "Enemy",
        "layer": 9,  # "Enemy" in Builtin/Layers.json
        "components": [
            # No rigidbody: a collider on a body of its own that follows the transform, the cheapest
            # kind for the physics step (a monster is moved by its logic, never by forces).
            {"type": "BoxCollider2D", "size": [0.6, 0.6], "offset": [0, 0.35]},
            {"type": "Ashgrave.Enemy", "hpBar": "HpBar", "hpBarFill": "HpBar/Fill", "shadow": "Shadow",
             "slowdownEffect": "SlowdownEffect", "freezeEffect": "FreezeEffect", "shieldEffect": "ShieldEffect",
             "rigs": rigs},
        ],
        "children": [
            {"name": "Shadow", "transform": {"scale": [0.9, 0.16, 1]},
             "components": [{"type": "SpriteRenderer", "sprite": SPRITES + "shadow.png", "color": "#0000005C", "sortingOrder": 0, "pixelsPerUnit": 128}]},
            {"name": "SlowdownEffect", "active": False, "transform": {"position": [0, 0.05, 0]},
             "components": [{"type": "SpriteRenderer", "sprite": SPRITES + "slow_ring.png", "sortingOrder": 1, "pixelsPerUnit": 160}]},
            {"name": "Model", "components": [{"type": "SkeletonAnimation", "sortingOrder": 2}]},
            {"name": "FreezeEffect", "active": False, "transform": {"position": [0, 0.45, 0]},
             "components": [{"type": "SpriteRenderer", "sprite": SPRITES + "ice_block.png", "sortingOrder": 3, "pixelsPerUnit": 160}]},
            {"name": "ShieldEffect", "active": False, "transform": {"position": [0, 0.45, 0]},
             "components": [{"type": "SpriteRenderer", "sprite": SPRITES + "shield_bubble.png", "sortingOrder": 3, "pixelsPerUnit": 150}]},
            {"name": "HpBar", "active": False, "transform": {"position": [0, 1.25, 0]},
             "components": [{"type": "SpriteRenderer", "sprite": SPRITES + "hp_bar.png", "color": "#2B2320", "sortingOrder": 4, "pixelsPerUnit": 128}],
             "children": [{"name": "Fill", "transform": {"position": [-0.47, 0, 0]},
                           "children": [{"name": "Bar", "transform": {"position": [0.47, 0, 0], "scale": [0.94, 0.6, 1]},
                                         "components": [{"type": "SpriteRenderer", "sprite": SPRITES + "hp_bar.png", "color": "#C7363A", "sortingOrder": 5, "pixelsPerUnit": 128}]}]}]},
        ],
    }
    return node


def player_template():
    s = 1.5
    bones = [{"name": "root"}, {"name": "body", "parent": "root", "y": 0.4 * s},
             {"name": "legL", "parent": "body", "x": -0.12 * s, "y": -0.12 * s},
             {"name": "legR", "parent": "body", "x": 0.12 * s, "y": -0.12 * s},
             {"name": "armL", "parent": "body", "x": -0.28 * s, "y": 0.18 * s},
             {"name": "armR", "parent": "body", "x": 0.28 * s, "y": 0.18 * s},
             {"name": "head", "parent": "body", "y": 0.4 * s}]
    parts = [part("cape", "body", "shape_box", 0, 0.02 * s, 0.62 * s, 0.62 * s, "#D9691F"),
             part("legL", "legL", "shape_box", 0, -0.12 * s, 0.17 * s, 0.3 * s, "#2A3444"),
             part("legR", "legR", "shape_box", 0, -0.12 * s, 0.17 * s, 0.3 * s, "#2A3444"),
             part("armL", "armL", "shape_box", 0, -0.12 * s, 0.15 * s, 0.34 * s, "#8D9BB0"),
             part("body", "body", "shape_box", 0, 0.08 * s, 0.52 * s, 0.5 * s, "#8D9BB0"),
             part("crest", "body", "shape_circle", 0, 0.1 * s, 0.2 * s, 0.2 * s, "#FFC56B"),
             part("head", "head", "shape_circle", 0, 0.06 * s, 0.44 * s, 0.42 * s, "#F3E6CC"),
             part("helm", "head", "shape_box", 0, 0.2 * s, 0.46 * s, 0.18 * s, "#3C4A5E"),
             part("plume", "head", "shape_triangle", 0, 0.36 * s, 0.16 * s, 0.22 * s, "#C7363A"),
             part("eyeL", "head", "shape_eye", -0.09 * s, 0.06 * s, 0.12 * s, 0.12 * s),
             part("eyeR", "head", "shape_eye", 0.09 * s, 0.06 * s, 0.12 * s, 0.12 * s),
             part("armR", "armR", "shape_box", 0, -0.12 * s, 0.15 * s, 0.34 * s, "#8D9BB0"),
             part("sword", "armR", "shape_bolt", 0, -0.42 * s, 0.12 * s, 0.42 * s, "#F7F1E6", 180)]
    anims = {
        "player_idle": {"duration": 1.4, "bones": {
            "body": {"translate": keys("translate", [(0, 0, 0), (0.7, 0, 0.04), (1.4, 0, 0)])},
            "armL": {"rotate": keys("rotate", [(0, -4), (0.7, 4), (1.4, -4)])},
            "armR": {"rotate": keys("rotate", [(0, 4), (0.7, -4), (1.4, 4)])}}},
        "player_attack1": {"duration": 0.3, "bones": {
            "armR": {"rotate": keys("rotate", [(0, 0), (0.1, 150), (0.22, -60), (0.3, 0)])},
            "body": {"translate": keys("translate", [(0, 0, 0), (0.12, 0, 0.06), (0.3, 0, 0)])}}},
        "player_attack2": {"duration": 0.3, "bones": {
            "armL": {"rotate": keys("rotate", [(0, 0), (0.1, -150), (0.22, 60), (0.3, 0)])},
            "body": {"translate": keys("translate", [(0, 0, 0), (0.12, 0, 0.06), (0.3, 0, 0)])}}},
    }
    return {
        "name": "Player",
        "tag": "Player",
        "layer": 8,  # "Hero"
        "components": [
            {"type": "BoxCollider2D", "size": [0.9, 1.2], "offset": [0, 0.6]},
            {"type": "Ashgrave.Player", "backRoot": "Model/Back",
             "weaponDisplayTemplate": {"name": "WeaponDisplayItem",
                                        "components": [{"type": "Ashgrave.WeaponDisplayItem", "model": "Sprite"}],
                                        "children": [{"name": "Sprite", "components": [{"type": "SpriteRenderer", "sortingOrder": 2, "pixelsPerUnit": 200}]}]}},
        ],
        "children": [
            {"name": "Shadow", "transform": {"scale": [1.4, 0.3, 1]},
             "components": [{"type": "SpriteRenderer", "sprite": SPRITES + "shadow.png", "color": "#0000005C", "sortingOrder": 0, "pixelsPerUnit": 128}]},
            {"name": "Model",
             "components": [{"type": "SkeletonAnimation", "sortingOrder": 3, "animationName": "player_idle", "loop": True,
                             "skeleton": {"bones": bones, "parts": parts, "animations": anims}}],
             "children": [{"name": "Back", "transform": {"position": [0, 0.75, 0]}}]},
        ],
    }


MISSILES = {
    "BoneArrowProjectile": ("shape_bolt", "#E8E0CC", 0.12, 0.3),
    "WispOrbProjectile": ("shape_orb", "#7FD0FF", 0.3, 0.3),
    "BoneSpearProjectile": ("shape_bolt", "#A75BE3", 0.16, 0.45),
    "FrostShardProjectile": ("shape_bolt", "#A8DCF5", 0.14, 0.32),
    "EmberBallProjectile": ("shape_orb", "#F28C38", 0.28, 0.28),
    "FrostOrbProjectile": ("shape_orb", "#DDEFFA", 0.34, 0.34),
    "VenomSpitProjectile": ("shape_orb", "#8CC265", 0.32, 0.32),
    "FlameProjectile": ("shape_orb", "#FFC56B", 0.4, 0.4),
    "DragonFireProjectile": ("shape_orb", "#D9691F", 0.46, 0.46),
}


def missile_template(name, sprite, color, w, h):
    px = 160 if sprite == "shape_bolt" else 128  # the sprite's height in pixels
    return {"name": name, "layer": 11,  # "EnemyProjectile"
           
            # A trigger without a rigidbody sits on one body of its own; a kinematic rigidbody would
            # add a second body for the trigger.
            "components": [{"type": "Ashgrave.EnemyProjectile"},
                           {"type": "CircleCollider2D", "radius": round(min(w, h) * 0.5, 3), "isTrigger": True}],
            "children": [{"name": "Model",
                          "components": [{"type": "SpriteRenderer", "sprite": SPRITES + sprite + ".png", "color": color,
                                          "sortingOrder": 6, "pixelsPerUnit": round(px / h, 1)}]}]}


def main():
    shapes()
    for name, theme in THEMES.items():
        background(name, *theme)
    write(os.path.join(ASSETS, "Enemy.prefab"), json.dumps(enemy_template(), indent=1) + "\n")
    write(os.path.join(ASSETS, "Player.prefab"), json.dumps(player_template(), indent=1) + "\n")
    for name, look in MISSILES.items():
        write(os.path.join(ASSETS, name + ".prefab"), json.dumps(missile_template(name, *look), indent=1) + "\n")


if __name__ == "__main__":
    main()
