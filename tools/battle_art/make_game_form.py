#!/usr/bin/env python3
"""Writes the battle form's template (UI/UIForms/GameForm.prefab) and its pictures (Sprites/UI/Battle/),
in the look of the loading screen and the pop-ups: slate panels outlined in ash, cream text, orange
and blue buttons. Its outputs are committed; run it again after changing a look here.

The form is laid out on the 1080 x 1920 reference. During a wave the panels rest: the top panel's
controls sit at the top, its title strip (level, health, coins) just above the bar of placed items at
the bottom. In the backpack phase everything slides up until the title strip is the top 220 units and
the down panel, which holds the backpack, fills the rest."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
FORMS = os.path.join(ROOT, "assets", "UI", "UIForms")
ART = os.path.join(ROOT, "art", "Sprites", "UI", "Battle")
SPRITE = "Assets/GameMain/Sprites/"
BATTLE = SPRITE + "UI/Battle/"

ASH = "#141A24"
SLATE = "#2A3444"
SLATE_DARK = "#1B2230"
CREAM = "#F3E6CC"
ORANGE = "#D9691F"
GOLD = "#FFD54A"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def svg(name, w, h, body, border=None):
    write(os.path.join(ART, name + ".svg"),
          f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{body}</svg>\n')
    if border:
        l, b, r, t = border
        write(os.path.join(ART, name + ".border.json"),
              json.dumps({"left": l, "bottom": b, "right": r, "top": t}) + "\n")


def art():
    svg("icon_placeholder", 40, 40, '  <!-- A faint plate: the stand-in until an item\'s picture arrives. -->\n'
        '  <rect x="2" y="2" width="36" height="36" rx="8" fill="#000000" opacity="0.15"/>\n')
    svg("down_panel", 160, 160,
        f'  <!-- The backpack\'s sheet: slate with a lighter lip along its top edge. -->\n'
        f'  <rect x="0" y="6" width="160" height="154" rx="36" fill="{SLATE}" stroke="{ASH}" stroke-width="6"/>\n'
        f'  <rect x="10" y="16" width="140" height="10" rx="5" fill="#3E4C62"/>\n'
        f'  <rect x="0" y="0" width="160" height="12" rx="6" fill="{ASH}" opacity="0.35"/>\n',
        (48, 40, 48, 48))
    svg("strip", 120, 120,
        f'  <!-- A dark glass plate behind texts over the field. -->\n'
        f'  <rect x="3" y="3" width="114" height="114" rx="30" fill="{SLATE_DARK}" stroke="{ASH}" stroke-width="5" opacity="0.82"/>\n',
        (40, 40, 40, 40))
    svg("bar_bg", 60, 40,
        f'  <rect x="2" y="2" width="56" height="36" rx="18" fill="{ASH}" stroke="{ASH}" stroke-width="3"/>\n'
        f'  <rect x="6" y="6" width="48" height="28" rx="14" fill="#0B0F16"/>\n', (20, 18, 20, 18))
    svg("bar_fill", 40, 28,
        '  <!-- White, so the image colour gives the bar its colour. -->\n'
        '  <rect x="0" y="0" width="40" height="28" rx="14" fill="#FFFFFF"/>\n'
        '  <rect x="6" y="4" width="28" height="7" rx="3.5" fill="#FFFFFF" opacity="0.55"/>\n', (14, 12, 14, 12))
    svg("level_badge", 120, 120,
        f'  <circle cx="60" cy="60" r="54" fill="#3B7DD8" stroke="{ASH}" stroke-width="6"/>\n'
        '  <circle cx="60" cy="60" r="40" fill="#5A9BF0"/>\n'
        '  <path d="M30 46 A34 34 0 0 1 90 46" fill="none" stroke="#FFFFFF" stroke-width="6" opacity="0.45" stroke-linecap="round"/>\n')
    svg("round_button", 140, 140,
        f'  <!-- Round control over the field: a raised blue face on a darker lip. -->\n'
        f'  <circle cx="70" cy="76" r="62" fill="#24507F" stroke="{ASH}" stroke-width="6"/>\n'
        f'  <circle cx="70" cy="68" r="62" fill="#3A78B8" stroke="{ASH}" stroke-width="6"/>\n'
        '  <path d="M32 46 A44 44 0 0 1 108 46" fill="none" stroke="#9CCBF5" stroke-width="8" opacity="0.6" stroke-linecap="round"/>\n')
    svg("icon_pause", 80, 80,
        f'  <rect x="14" y="10" width="18" height="60" rx="6" fill="{CREAM}" stroke="{ASH}" stroke-width="4"/>\n'
        f'  <rect x="48" y="10" width="18" height="60" rx="6" fill="{CREAM}" stroke="{ASH}" stroke-width="4"/>\n')
    svg("icon_stats", 80, 80,
        f'  <rect x="8" y="44" width="16" height="28" rx="4" fill="{CREAM}" stroke="{ASH}" stroke-width="4"/>\n'
        f'  <rect x="32" y="12" width="16" height="60" rx="4" fill="{GOLD}" stroke="{ASH}" stroke-width="4"/>\n'
        f'  <rect x="56" y="30" width="16" height="42" rx="4" fill="{CREAM}" stroke="{ASH}" stroke-width="4"/>\n')
    svg("heart", 80, 80,
        f'  <path d="M40 70 C10 50 4 34 10 22 C18 8 36 10 40 24 C44 10 62 8 70 22 C76 34 70 50 40 70 Z" '
        f'fill="#E8413B" stroke="{ASH}" stroke-width="5" stroke-linejoin="round"/>\n'
        '  <ellipse cx="24" cy="26" rx="7" ry="5" fill="#FFFFFF" opacity="0.6"/>\n')
    svg("shield", 80, 80,
        f'  <path d="M40 6 L70 16 C70 46 60 62 40 74 C20 62 10 46 10 16 Z" fill="#7FA7D9" stroke="{ASH}" '
        'stroke-width="5" stroke-linejoin="round"/>\n'
        '  <path d="M40 16 L60 23 C60 44 53 55 40 63 Z" fill="#A9C8EE"/>\n')
    svg("free_badge", 120, 60,
        f'  <rect x="3" y="3" width="114" height="54" rx="22" fill="#4CAF50" stroke="{ASH}" stroke-width="5"/>\n'
        '  <rect x="14" y="9" width="92" height="10" rx="5" fill="#FFFFFF" opacity="0.35"/>\n', (26, 24, 26, 24))
    svg("finger", 120, 150,
        f'  <!-- The hint hand, its fingertip at the top centre. -->\n'
        f'  <path d="M46 14 C46 4 62 4 62 14 L62 62 L70 60 C78 58 84 64 84 70 L92 68 C100 66 106 72 106 80 '
        f'L106 112 C106 132 92 144 72 144 L56 144 C40 144 30 134 24 120 L10 88 C6 78 18 70 26 78 L46 98 Z" '
        f'fill="#FFFFFF" stroke="{ASH}" stroke-width="6" stroke-linejoin="round"/>\n'
        '  <path d="M62 62 L62 92 M84 70 L84 94" stroke="#C9CED6" stroke-width="4" stroke-linecap="round"/>\n')
    svg("banner", 200, 120,
        f'  <!-- A ribbon across the screen: the boss warning and the speed-up notice. -->\n'
        f'  <path d="M0 20 L200 20 L186 60 L200 100 L0 100 L14 60 Z" fill="#8E1B1B" stroke="{ASH}" stroke-width="5" stroke-linejoin="round"/>\n'
        f'  <rect x="10" y="30" width="180" height="60" fill="#C62828"/>\n'
        '  <rect x="16" y="36" width="168" height="10" fill="#FFFFFF" opacity="0.25"/>\n', (40, 30, 40, 30))
    svg("banner_blue", 200, 120,
        f'  <path d="M0 20 L200 20 L186 60 L200 100 L0 100 L14 60 Z" fill="#1C4A7A" stroke="{ASH}" stroke-width="5" stroke-linejoin="round"/>\n'
        f'  <rect x="10" y="30" width="180" height="60" fill="#2F7BC4"/>\n'
        '  <rect x="16" y="36" width="168" height="10" fill="#FFFFFF" opacity="0.25"/>\n', (40, 30, 40, 30))
    svg("chest_base", 200, 130,
        f'  <rect x="6" y="6" width="188" height="118" rx="16" fill="#9A5A2A" stroke="{ASH}" stroke-width="6"/>\n'
        '  <rect x="18" y="18" width="164" height="94" rx="10" fill="#B8733A"/>\n'
        f'  <rect x="86" y="6" width="28" height="118" fill="{GOLD}" stroke="{ASH}" stroke-width="5"/>\n'
        f'  <rect x="80" y="8" width="40" height="34" rx="6" fill="#E0A526" stroke="{ASH}" stroke-width="5"/>\n')
    svg("chest_lid", 200, 90,
        f'  <path d="M6 84 L6 40 C6 16 30 6 100 6 C170 6 194 16 194 40 L194 84 Z" fill="#A8632E" stroke="{ASH}" stroke-width="6"/>\n'
        '  <path d="M22 40 C30 22 60 18 100 18 C140 18 170 22 178 40" fill="none" stroke="#D08A4C" stroke-width="8" stroke-linecap="round"/>\n'
        f'  <rect x="86" y="6" width="28" height="78" fill="{GOLD}" stroke="{ASH}" stroke-width="5"/>\n')
    svg("chest_glow", 200, 200,
        '  <defs><radialGradient id="g"><stop offset="0" stop-color="#FFF3B0" stop-opacity="1"/>'
        '<stop offset="1" stop-color="#FFD54A" stop-opacity="0"/></radialGradient></defs>\n'
        '  <circle cx="100" cy="100" r="100" fill="url(#g)"/>\n')
    svg("stats_row", 120, 120,
        f'  <rect x="3" y="3" width="114" height="114" rx="22" fill="#222B39" stroke="{ASH}" stroke-width="4"/>\n',
        (36, 36, 36, 36))


# ---------------------------------------------------------------- template nodes

def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5), pos=(0, 0), size=(0, 0)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max or anchor_min), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def stretch(inset=(0, 0, 0, 0)):
    l, b, r, t = inset
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
            "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]}


def node(name, r, components=(), children=(), active=True):
    n = {"name": name, "rect": r}
    if not active:
        n["active"] = False
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def image(sprite, color="#FFFFFF", sliced=False, raycast=False, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    if sliced:
        c["imageType"] = "Sliced"
    c.update(extra)
    return c


def label(text, size, color=CREAM, align="MiddleCenter", bold=True, **extra):
    c = {"type": "Label", "text": text, "fontSize": size, "bold": bold, "alignment": align, "color": color,
         "raycastTarget": False}
    c.update(extra)
    return c


def text_node(name, r, text, size, color=CREAM, align="MiddleCenter", **extra):
    return node(name, r, [label(text, size, color, align, **extra)])


def button(name, r, sprite, children, sliced=True, color="#FFFFFF"):
    return node(name, r, [image(sprite, color, sliced, raycast=True), {"type": "Button"}], children)


def bar(name, r, fill_color, fill_sprite=BATTLE + "bar_fill.png"):
    """A slider with a stretched fill, which only the code moves."""
    return node(name, r, [image(BATTLE + "bar_bg.png", sliced=True),
                          {"type": "Slider", "interactable": False, "value": 1, "fillRect": "@FillArea/Fill"}],
                [node("FillArea", stretch((6, 6, 6, 6)), children=[
                    node("Fill", rect((0, 0), (1, 1), (0, 0.5)), [image(fill_sprite, fill_color, sliced=True)])])])


def chest_rig():
    """The round-end chest: a base and a lid that springs open on "box_open", with a glow behind."""
    def k(t, **v):
        d = {"time": t, "curve": "linear"}
        d.update(v)
        return d
    return {
        "bones": [{"name": "root"}, {"name": "base", "parent": "root"},
                  {"name": "lid", "parent": "base", "x": -95, "y": 60}, {"name": "glow", "parent": "root", "y": 70}],
        "parts": [
            {"name": "glow", "bone": "glow", "sprite": BATTLE + "chest_glow.png", "width": 320, "height": 320,
             "color": "#FFFFFF00"},
            {"name": "base", "bone": "base", "sprite": BATTLE + "chest_base.png", "y": 0, "width": 200, "height": 130},
            {"name": "lid", "bone": "lid", "sprite": BATTLE + "chest_lid.png", "x": 95, "y": 40, "width": 200,
             "height": 90}],
        "animations": {
            "box_idle": {"duration": 1.0, "bones": {
                "base": {"scale": [k(0, x=1, y=1), k(0.5, x=1.03, y=0.97), k(1.0, x=1, y=1)]}}},
            "box_open": {"duration": 1.1, "bones": {
                "root": {"scale": [k(0, x=0.2, y=0.2), k(0.2, x=1.15, y=1.15), k(0.3, x=1, y=1), k(1.1, x=1, y=1)]},
                "base": {"translate": [k(0.3, x=0, y=0), k(0.4, x=0, y=-8), k(0.5, x=0, y=0)],
                         "scale": [k(0.3, x=1, y=1), k(0.4, x=1.1, y=0.9), k(0.5, x=1, y=1)]},
                "lid": {"rotate": [k(0, angle=0), k(0.4, angle=0), k(0.55, angle=60), k(0.7, angle=45),
                                   k(1.1, angle=45)]}},
                "parts": {"glow": {"color": [k(0.4, value="#FFFFFF00"), k(0.55, value="#FFFFFFFF"),
                                             k(1.1, value="#FFFFFF00")]}}}}}


def equipped_item_cell():
    # Anchored to the content's upper-left corner: the bar's layout counts from there.
    return node("EquippedItem", rect((0, 1), size=(150, 150)), [
        {"type": "Ashgrave.EquippedItem", "background": "@Background", "icon": "@Icon", "cover": "@Cover"}], [
        node("Background", stretch(), [image(SPRITE + "Frame/EquippedItemFrame_C.png")]),
        node("Icon", rect(size=(120, 120)), [image(BATTLE + "icon_placeholder.png", preserveAspect=True)]),
        node("Cover", stretch((8, 8, 8, 8)), [image(SPRITE + "UI/white.png", "#000000A0", imageType="Filled",
                                                    fillMethod="Radial360", fillAmount=0)])], active=False)


def equipped_item_bar():
    return node("EquippedItemBar", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 330)), [
        {"type": "Ashgrave.EquippedItemBar", "padding": [40, 40], "spacing": 20, "rowCountMax": 7,
         "scrollRect": "@Viewport", "content": "@Viewport/Content", "equippedItemTemplate": "@Template/EquippedItem"}], [
        node("Viewport", stretch(), [{"type": "RectMask2D"},
                                     image(SPRITE + "UI/white.png", "#00000001", raycast=True),
                                     {"type": "ScrollRect", "content": "@Content", "viewport": "@",
                                      "horizontal": False, "vertical": True}], [
            node("Content", rect((0, 1), (1, 1), (0.5, 1), size=(0, 330)))]),
        node("Template", rect(), children=[equipped_item_cell()], active=False)], active=False)


def challenge_badge(name, x):
    return node(name, rect((0, 1), pivot=(0.5, 0.5), pos=(x, -260), size=(110, 110)), [
        image(SPRITE + "UI/Menu/icon_frame.png", raycast=True), {"type": "Button"},
        {"type": "Ashgrave.ChallengeBuffItem", "itemIcon": "@Icon", "itemButton": "@"}], [
        node("Icon", stretch((12, 12, 12, 12)), [image(SPRITE + "Icon/ChallengeBuff/1001.png")])], active=False)


def statistics_panel():
    row = node("Item", rect((0, 1), pivot=(0, 1), size=(520, 110)), [
        image(BATTLE + "stats_row.png", sliced=True),
        {"type": "Ashgrave.StatisticsItem", "qualityFrame": "@Frame", "itemIcon": "@Frame/Icon",
         "statisticsSlider": "@Bar", "statisticsValue": "@Value", "itemName": "@Name"}], [
        node("Frame", rect((0, 0.5), pivot=(0, 0.5), pos=(12, 0), size=(90, 90)),
             [image(SPRITE + "Frame/EquippedItemFrame_C.png")],
             [node("Icon", rect(size=(74, 74)), [image(BATTLE + "icon_placeholder.png", preserveAspect=True)])]),
        text_node("Name", rect((0, 1), (1, 1), (0, 1), (116, -8), (-250, 46)), "", 34, align="MiddleLeft"),
        text_node("Value", rect((1, 1), pivot=(1, 1), pos=(-18, -8), size=(140, 46)), "0.0%", 34, GOLD,
                  align="MiddleRight"),
        bar("Bar", rect((0, 0), (1, 0), (0, 0), (116, 14), (-136, 30)), "#FF9A3C")])
    return node("StatisticsPanel", rect((1, 1), pivot=(1, 1), pos=(-30, -200), size=(560, 0)), [
        {"type": "Ashgrave.StatisticsPanel", "panel": "@Panel", "itemTemplate": "@Panel/Templates/Item", "rows": "@Panel/Rows"}], [
        node("Panel", rect((0, 1), (1, 1), (0.5, 1), size=(0, 680)), [
            image(SPRITE + "UI/bubble_dark.png", sliced=True, raycast=True)], [
            text_node("Title", rect((0, 1), (1, 1), (0.5, 1), (0, -14), (-40, 60)), "[GameForm.DamageStatistics]", 40),
            node("Rows", rect((0, 1), (1, 1), (0.5, 1), (0, -86), (-40, 580)), [
                {"type": "VerticalLayoutGroup", "spacing": 8}]),
            node("Templates", rect(), children=[row], active=False)], active=False)])


def top_panel():
    strip_y = 340  # the title strip's bottom, above the bar of placed items
    return node("TopPanel", stretch(), children=[
        # -------- the controls of a wave, at the top
        button("Pause", rect((0, 1), pos=(100, -110), size=(130, 130)), BATTLE + "round_button.png",
               [node("Icon", rect(pos=(0, 6), size=(64, 64)), [image(BATTLE + "icon_pause.png")])], sliced=False),
        button("TimeScale", rect((1, 1), pos=(-100, -110), size=(130, 130)), BATTLE + "round_button.png",
               [text_node("Text", stretch((0, 0, 0, 8)), "X1", 54)], sliced=False),
        button("Statistics", rect((1, 1), pos=(-250, -110), size=(130, 130)), BATTLE + "round_button.png",
               [node("Icon", rect(pos=(0, 6), size=(64, 64)), [image(BATTLE + "icon_stats.png")])], sliced=False),
        challenge_badge("ChallengeBuff1", 100),
        challenge_badge("ChallengeBuff2", 230),
        node("BossTitle", rect((0.5, 1), pos=(0, -420), size=(900, 170)), [
            image(BATTLE + "banner.png", sliced=True), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False}],
             [text_node("Text", stretch((40, 10, 40, 10)), "[GameForm.BossComing]", 72)], active=False),
        node("BattleSpeedUp", rect((0.5, 1), pos=(0, -620), size=(900, 150)), [
            image(BATTLE + "banner_blue.png", sliced=True)],
             [text_node("Text", stretch((40, 10, 40, 10)), "[GameForm.SpeedUp]", 60)], active=False),
        statistics_panel(),
        # -------- the title strip: the top of the screen in the backpack phase
        node("Title", rect((0, 0), (1, 0), (0.5, 0), (0, strip_y), (0, 220)), children=[
            # The middle of the strip is the hero's place during a wave.
            node("Round", rect((0, 1), pivot=(0, 1), pos=(20, -4), size=(320, 56)),
                 [image(BATTLE + "strip.png", sliced=True)],
                 [text_node("Text", stretch(), "", 36)]),
            node("Level", rect((0, 0.5), pivot=(0, 0.5), pos=(24, -34), size=(300, 120)), children=[
                bar("Exp", rect((0, 0.5), pivot=(0, 0.5), pos=(70, -4), size=(220, 40)), "#5AC8FA"),
                node("Badge", rect((0, 0.5), pivot=(0, 0.5), pos=(0, 0), size=(110, 110)),
                     [image(BATTLE + "level_badge.png")],
                     [text_node("Text", stretch(), "1", 52)])]),
            node("Health", rect((0.5, 0), pivot=(0.5, 0), pos=(0, -6), size=(400, 84)), children=[
                node("Armor", rect((0, 1), (1, 1), (0.5, 1), (0, 0), (-60, 30)), children=[
                    bar("Slider", stretch((30, 0, 0, 0)), "#8FB8E8"),
                    node("Icon", rect((0, 0.5), pos=(20, 0), size=(44, 44)), [image(BATTLE + "shield.png")]),
                    text_node("Text", stretch((60, -6, 10, -6)), "0", 30)], active=False),
                bar("Slider", rect((0, 0), (1, 0), (0.5, 0), (0, 0), (0, 48)), "#32CD32"),
                node("Heart", rect((0, 0), pivot=(0.5, 0.5), pos=(0, 24), size=(70, 70)), [image(BATTLE + "heart.png")]),
                text_node("Text", rect((0, 0), (1, 0), (0.5, 0), (0, 24), (0, 48)), "100", 36)]),
            node("Coin", rect((1, 0.5), pivot=(1, 0.5), pos=(-24, -34), size=(250, 84)),
                 [image(BATTLE + "strip.png", sliced=True)], [
                     node("Icon", rect((0, 0.5), pos=(44, 0), size=(72, 72)),
                          [image(SPRITE + "Icon/Currency/GoldenCoin.png")]),
                     text_node("Text", stretch((90, 0, 20, 0)), "0", 48, GOLD, align="MiddleLeft")])]),
    ])


def knapsack_buttons():
    """The backpack phase's buttons; the form moves them into the backpack's own button row, so they
    give way to the confirm button while an expansion piece is placed."""
    def priced(name, x, sprite):
        return button(name, rect(pos=(x, 0), size=(300, 130)), sprite, [
            text_node("Text", stretch((20, 52, 20, 8)), "[Common.Refresh]", 42)])
    refresh = priced("Refresh", -345, SPRITE + "UI/button_secondary.png")
    refresh["children"] += [
        node("Price", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 14), size=(200, 46)), children=[
            node("Icon", rect((0, 0.5), pos=(40, 0), size=(44, 44)), [image(SPRITE + "Icon/Currency/GoldenCoin.png")]),
            text_node("Text", stretch((66, 0, 0, 0)), "0", 38, GOLD, align="MiddleLeft")]),
        node("Free", rect((0.5, 0), pivot=(0.5, 0), pos=(0, 12), size=(150, 50)), [
            image(BATTLE + "free_badge.png", sliced=True)], [
            text_node("Text", stretch(), "[Common.Free]", 32)])]
    ad = priced("AdRefresh", 0, SPRITE + "UI/button_secondary.png")
    ad["children"][0] = text_node("Text", stretch((80, 8, 10, 8)), "[Common.Refresh]", 32, wrap=False)
    ad["children"].append(node("Icon", rect((0, 0.5), pos=(50, 4), size=(64, 64)),
                               [image(SPRITE + "Icon/Currency/Ad.png")]))
    start = button("Start", rect(pos=(345, 0), size=(300, 130)), SPRITE + "UI/button_primary.png", [
        text_node("Text", stretch((10, 8, 10, 8)), "[GameForm.Start]", 50)])
    return node("KnapsackButtons", rect(size=(1080, 140)), children=[
        refresh, ad, start,
        text_node("RemainSlot", rect(pos=(-172, 96), size=(640, 44)), "", 30, CREAM, bold=False)])


def down_panel():
    return node("DownPanel", rect((0, 1), (1, 1), (0.5, 1), (0, -1585), (0, 1920)), [
        image(BATTLE + "down_panel.png", sliced=True, raycast=True)], [
        # Low enough that the grid, its idle row and the buttons sit in the middle of the sheet.
        node("Knapsack", rect(pos=(0, -50))),
        knapsack_buttons()])


def form():
    paths = {
        "topPanel": "TopPanel", "downPanel": "DownPanel", "titleStrip": "TopPanel/Title", "equippedItemBar": "EquippedItemBar",
        "chestAnimation": "Chest", "knapsackRoot": "DownPanel/Knapsack",
        "knapsackButtons": "DownPanel/KnapsackButtons",
        "adRefreshButtonBg": "DownPanel/KnapsackButtons/AdRefresh",
        "adRefreshButtonText": "DownPanel/KnapsackButtons/AdRefresh/Text",
        "adRefreshButton": "DownPanel/KnapsackButtons/AdRefresh",
        "refreshButton": "DownPanel/KnapsackButtons/Refresh",
        "refreshCoinText": "DownPanel/KnapsackButtons/Refresh/Price/Text",
        "refreshPriceRoot": "DownPanel/KnapsackButtons/Refresh/Price",
        "freeRefreshRoot": "DownPanel/KnapsackButtons/Refresh/Free",
        "refreshRemainSlotCountText": "DownPanel/KnapsackButtons/RemainSlot",
        "startButton": "DownPanel/KnapsackButtons/Start",
        "finger": "Finger",
        "roundText": "TopPanel/Title/Round/Text",
        "timeScaleButton": "TopPanel/TimeScale", "timeScaleText": "TopPanel/TimeScale/Text",
        "pauseButton": "TopPanel/Pause",
        "sliverCoinImage": "TopPanel/Title/Coin/Icon", "sliverCoinText": "TopPanel/Title/Coin/Text",
        "statisticsButton": "TopPanel/Statistics", "statisticsPanel": "TopPanel/StatisticsPanel",
        "bossTitle": "TopPanel/BossTitle",
        "expSlider": "TopPanel/Title/Level/Exp", "levelText": "TopPanel/Title/Level/Badge/Text",
        "healthSlider": "TopPanel/Title/Health/Slider", "healthFill": "TopPanel/Title/Health/Slider/FillArea/Fill",
        "armorSlider": "TopPanel/Title/Health/Armor/Slider", "healthText": "TopPanel/Title/Health/Text",
        "armorText": "TopPanel/Title/Health/Armor/Text", "armorRoot": "TopPanel/Title/Health/Armor",
        "battleSpeedUp": "TopPanel/BattleSpeedUp",
        "challengeBuff1": "TopPanel/ChallengeBuff1", "challengeBuff2": "TopPanel/ChallengeBuff2",
        "buffDetailPanel": "BuffDetail",
    }
    comp = {"type": "Ashgrave.GameForm"}
    comp.update(paths)
    chest = node("Chest", rect(size=(200, 200)), [
        {"type": "SkeletonAnimation", "skeleton": chest_rig(), "animationName": "box_idle", "loop": True}], active=False)
    finger = node("Finger", rect(size=(120, 150), pivot=(0.5, 1)), [image(BATTLE + "finger.png")], active=False)
    detail = node("BuffDetail", rect(size=(560, 200)), [
        {"type": "Ashgrave.ChallengeBuffDetailPanel", "text": "@Bubble/Text"}], [
        node("Bubble", rect((0.5, 0.5), pivot=(1, 0.5), size=(560, 200)),
             [image(SPRITE + "UI/bubble_dark.png", sliced=True)],
             [text_node("Text", stretch((30, 20, 30, 20)), "", 34, bold=False, wrap=True)])], active=False)
    return node("GameForm", stretch(), [comp], [
        down_panel(), equipped_item_bar(), top_panel(), chest, finger, detail])


def resolve(n, path=""):
    """Component paths written "@sub/path" are relative to their own node; templates want them from the root."""
    for c in n.get("components", []):
        for key, value in c.items():
            if isinstance(value, str) and value.startswith("@"):
                rest = value[1:]
                c[key] = "/".join(p for p in (path, rest) if p)
    for child in n.get("children", []):
        resolve(child, "/".join(p for p in (path, child["name"]) if p))
    return n


def main():
    art()
    write(os.path.join(FORMS, "GameForm.prefab"), json.dumps(resolve(form()), indent=1, ensure_ascii=False) + "\n")


if __name__ == "__main__":
    main()
