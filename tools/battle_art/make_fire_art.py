#!/usr/bin/env python3
"""Writes the weapon projectiles', the battle effects' and the pop-ups' object templates and the bow's
arrow sprites. Its outputs are committed; run it again after changing a look here."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
ENTITIES = os.path.join(ROOT, "assets", "Entities")
PARTICLES = os.path.join(ROOT, "assets", "Particles")
TEMPLATES = os.path.join(ROOT, "assets", "Templates")
ARROWS = os.path.join(ROOT, "art", "Sprites", "Item")
SHAPES = "Assets/GameMain/Sprites/Battle/"

# Projectile class: collider radius in world units, the stand-in shape and colour shown until the
# item's icon is set, and the sprite's pixels per unit (item pictures are large).
WEAPONS = {
    "KnifeProjectile": (0.18, "shape_bolt", "#D8DEE9"),
    "KatanaProjectile": (0.28, "shape_bolt", "#E6EEF5"),
    "ShurikenProjectile": (0.2, "shape_triangle", "#B8C4D0"),
    "BowProjectile": (0.16, "shape_bolt", "#C9A46A"),
    "FreezeBottleProjectile": (0.22, "shape_orb", "#8FD3FF"),
    "PoisonProjectile": (0.22, "shape_orb", "#8CD45E"),
    "AxeProjectile": (0.3, "shape_triangle", "#C0C6CC"),
    "BoomerangProjectile": (0.26, "shape_triangle", "#D9A05B"),
    "ShieldProjectile": (0.3, "shape_circle", "#7FA7D9"),
    "BasketballProjectile": (0.28, "shape_circle", "#F08A3C"),
    "BlockProjectile": (0.26, "shape_box", "#B58B5A"),
}

# Effect name: colour, size, particle count, lifetime.
EFFECTS = {
    "AreaBlastEffect": ("#FF9A3C", 0.5, 24, 0.6),
    "LifeStealEffect": ("#FF5C7A", 0.3, 14, 0.8),
    "VenomBurstEffect": ("#7ED957", 0.45, 22, 0.7),
    "StunEffect": ("#FFE066", 0.18, 6, 0.9),
    "ThunderEffect": ("#BFE3FF", 0.4, 18, 0.4),
    "SparkGloveEffect": ("#FFD34D", 0.35, 20, 0.5),
}


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def dump(path, node):
    write(path, json.dumps(node, indent=1) + "\n")


def weapon(name, radius, shape, colour):
    return {"name": name, "layer": 10,  # "Projectile"
            "components": [{"type": "Ashgrave." + name},
                           {"type": "CircleCollider2D", "radius": radius, "isTrigger": True}],
            "children": [{"name": "Model", "components": [
                {"type": "SpriteRenderer", "sprite": SHAPES + shape + ".png", "color": colour,
                 "sortingOrder": 7, "pixelsPerUnit": 300}]}]}


def particle(colour, size, count, lifetime, looping=False):
    return {"type": "ParticleSystem", "duration": lifetime, "looping": looping, "playOnAwake": True,
            "startLifetime": [lifetime * 0.6, lifetime], "startSpeed": [size * 2, size * 5],
            "startSize": [size * 0.3, size * 0.6], "startColor": colour, "bursts": [{"time": 0, "count": count}],
            "emitAngle": [0, 360], "emitRadius": size * 0.3, "maxParticles": count * 2,
            "simulationSpace": "World", "sprite": SHAPES + "shape_orb.png",
            "colorOverLifetime": [{"time": 0, "color": colour}, {"time": 1, "color": colour[:7] + "00"}],
            "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0.3}]}


def effect(name, colour, size, count, lifetime):
    stun = name == "StunEffect"
    return {"name": name, "components": [{"type": "Ashgrave.ParticleEffect"}],
            "children": [{"name": "Particle", "components": [particle(colour, size, count, lifetime, stun)]}]}


def arrow(level):
    colours = {1: "#C9A46A", 2: "#9AD0FF", 3: "#C38CFF", 4: "#FFD34D"}
    c = colours[level]
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="48" height="160" viewBox="0 0 48 160">'
            f'<rect x="20" y="30" width="8" height="110" rx="3" fill="{c}" stroke="#141A24" stroke-width="4"/>'
            f'<path d="M24 4 L42 36 L6 36 Z" fill="#E6EEF5" stroke="#141A24" stroke-width="4"/>'
            f'<path d="M24 130 L40 156 L24 146 L8 156 Z" fill="{c}" stroke="#141A24" stroke-width="4"/>'
            f'</svg>\n')


def main():
    for name, look in WEAPONS.items():
        dump(os.path.join(ENTITIES, name + ".prefab"), weapon(name, *look))
    for name, look in EFFECTS.items():
        dump(os.path.join(ENTITIES, name + ".prefab"), effect(name, *look))
    dump(os.path.join(PARTICLES, "mergeParticle.prefab"),
         {"name": "mergeParticle", "children": [{"name": "Particle", "components": [particle("#FFE9A8", 0.5, 28, 0.7)]}]})
    dump(os.path.join(PARTICLES, "upgradeParticle.prefab"),
         {"name": "upgradeParticle", "children": [{"name": "Particle", "components": [particle("#9AD0FF", 0.6, 32, 0.8)]}]})
    dump(os.path.join(TEMPLATES, "NumberPopup.prefab"), {
        "name": "NumberPopup",
        "components": [{"type": "Ashgrave.NumberPopup", "icon": "Critical", "text": "Text", "canvasGroup": ""},
                       {"type": "CanvasGroup", "blocksRaycasts": False}],
        "children": [
            {"name": "Text", "rect": {"sizeDelta": [300, 90]},
             "components": [{"type": "Label", "text": "-0", "fontSize": 65, "bold": True}]},
            {"name": "Critical", "rect": {"anchoredPosition": [-110, 0], "sizeDelta": [60, 60]},
             "components": [{"type": "Image", "sprite": SHAPES + "shape_eye.png", "color": "#FF3B3B"}]}]})
    dump(os.path.join(TEMPLATES, "FlyItem.prefab"), {
        "name": "FlyItem", "rect": {"sizeDelta": [80, 80]},
        "components": [{"type": "Ashgrave.FlyItem", "icon": ""}, {"type": "Image", "raycastTarget": False}]})
    for level in range(1, 5):
        write(os.path.join(ARROWS, f"item_arrow_{level}.svg"), arrow(level))


if __name__ == "__main__":
    main()
