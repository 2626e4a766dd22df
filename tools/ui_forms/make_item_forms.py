#!/usr/bin/env python3
"""Writes the templates of the item information, detail and display forms and the advance choice
form (content/assets/UI/UIForms/Item*Form.prefab). The shared card and stat list are copied in from
content/assets/Templates, so a change there reaches these forms at the next run of this script.

    python3 tools/ui_forms/make_item_forms.py
"""

import copy
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]
TEMPLATES = ROOT / "content/assets/Templates"
FORMS = ROOT / "content/assets/UI/UIForms"
UI = "Assets/GameMain/Sprites/UI/"
DARK = "#2B2320"
SOFT = "#6B5E52"


def rect(anchor_min, anchor_max, pos, size, pivot=(0.5, 0.5)):
    return {"anchorMin": list(anchor_min), "anchorMax": list(anchor_max), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def centered(pos, size):
    return rect((0.5, 0.5), (0.5, 0.5), pos, size)


def top(pos, size):
    return rect((0.5, 1), (0.5, 1), pos, size, (0.5, 1))


def bottom(pos, size):
    return rect((0.5, 0), (0.5, 0), pos, size, (0.5, 0))


def fill(inset=(0, 0), pos=(0, 0)):
    return rect((0, 0), (1, 1), pos, inset)


def node(name, r, components=(), children=(), active=None):
    n = {"name": name, "rect": r}
    if active is not None:
        n["active"] = active
    if components:
        n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def image(sprite=None, sliced=False, raycast=True, color=None, preserve=False):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if sliced:
        c["imageType"] = "Sliced"
    if color:
        c["color"] = color
    if preserve:
        c["preserveAspect"] = True
    if not raycast:
        c["raycastTarget"] = False
    return c


def label(text, size, color=DARK, align="MiddleCenter", bold=False, wrap=False, raycast=False):
    c = {"type": "Label", "text": text, "fontSize": size, "alignment": align, "color": color, "wrap": wrap,
         "raycastTarget": raycast}
    if bold:
        c["bold"] = True
    return c


def button():
    return {"type": "Button"}


def text_button(name, r, sprite, key, size=44):
    return node(name, r, [image(UI + sprite, sliced=True), button()],
                [node("Text", fill((-40, 0), (0, 4)), [label(key, size, "#FFFFFF", bold=True)])])


def panel(title_key=None, title_children=(), title_width=640, title_size=52):
    children = [node("Panel", fill(), [image(UI + "panel.png", sliced=True)])]
    if title_key is not None:
        children.append(node("Title", top((0, 65), (title_width, 130)),
                             [image(UI + "panel_title.png", sliced=True, raycast=False)],
                             [node("Text", fill((-120, 0), (0, 6)), [label(title_key, title_size, "#FFFFFF", bold=True)])]
                             + list(title_children)))
    return children


def embed(template_name, at_path, r, rename=None, edit=None):
    """A copy of a shared template placed at `at_path`, its path references rewritten from there."""
    t = copy.deepcopy(json.loads((TEMPLATES / (template_name + ".prefab")).read_text()))
    if edit:
        edit(t)
    paths = set()

    def collect(n, prefix):
        paths.add(prefix)
        for c in n.get("children", []):
            collect(c, (prefix + "/" if prefix else "") + c["name"])

    collect(t, "")

    def rewrite(value):
        if isinstance(value, str) and value in paths:
            return at_path + ("/" + value if value else "")
        if isinstance(value, list):
            return [rewrite(v) for v in value]
        return value

    def walk(n):
        for comp in n.get("components", []):
            for key in list(comp):
                if key not in ("type", "text", "sprite", "color", "alignment", "imageType"):
                    comp[key] = rewrite(comp[key])
        for c in n.get("children", []):
            walk(c)

    walk(t)
    t["name"] = rename or at_path.rsplit("/", 1)[-1]
    t["rect"] = r
    return t


def form(name, components, children):
    return node(name, fill(), [dict(type="Ashgrave." + name, **components), {"type": "CanvasGroup"}], children)


def widen_param_bar(width, cell_height):
    def edit(t):
        cell = t["children"][0]
        cell["rect"]["sizeDelta"] = [width, cell_height]
        t["rect"]["sizeDelta"] = [width, t["rect"]["sizeDelta"][1]]
        for c in cell["children"]:
            if c["name"] == "Info":
                c["rect"]["sizeDelta"][0] = width - 300
    return edit


def ability_icon(name, r, prefix):
    return node(name, r, [image(UI.replace("UI/", "") + "Frame/EquippedItemFrame_C.png", raycast=False)],
                [node("Icon", fill((-24, -24)), [image(raycast=False, preserve=True)])])


# ---- item information (a placed item in a battle) -------------------------------------------------

def item_info_form():
    p = "Popup"
    bar = embed("ItemParamBar", p + "/Params", top((0, -640), (640, 520)), edit=widen_param_bar(640, 70))
    children = panel("") + [
        node("Level", top((0, -92), (700, 70)), [label("", 44, DARK, bold=True)]),
        node("Picture", top((0, -176), (440, 440)), [image(UI + "ItemForms/picture_bg.png", sliced=True,
                                                           raycast=False)],
             [node("Icon", centered((0, 0), (380, 380)), [image(raycast=False, preserve=True)])]),
        bar,
        text_button("Back", bottom((0, 50), (420, 130)), "button_primary.png", "[ItemInfo.Back]"),
    ]
    # The title bar carries the item's name.
    children[1]["children"][0]["components"][0]["text"] = ""
    return form("ItemInfoForm", {
        "itemParamBar": p + "/Params", "backButton": p + "/Back", "itemIcon": p + "/Picture/Icon",
        "itemName": p + "/Title/Text", "itemLevel": p + "/Level",
    }, [node(p, centered((0, 0), (900, 1220)), children=children)])


# ---- one ability line of the detail and display forms ---------------------------------------------

def ability_line(path, r, width):
    return node(path.rsplit("/", 1)[-1], r,
                [image(UI + "ItemForms/line_bg.png", sliced=True),
                 {"type": "Ashgrave.ItemDetailAbilityFrame", "background": path, "abilityBackgroundIcon": path + "/Frame",
                  "abilityIcon": path + "/Frame/Icon", "abilityText": path + "/Text"}],
                [ability_icon("Frame", rect((0, 0.5), (0, 0.5), (50, 0), (72, 72)), path),
                 node("Text", rect((0, 0), (1, 1), (52, 0), (-124, -8)),
                      [label("", 28, DARK, "MiddleLeft", wrap=True, raycast=False)])])


# ---- item detail (the loadout's Info) -------------------------------------------------------------

def detail_card(at):
    def edit(t):
        t["children"].append(node("Display", rect((1, 0), (1, 0), (-2, 2), (84, 84)),
                                  [image(UI + "ItemForms/display_button.png"), button()]))
        t["children"].append(node("Advanced", rect((0, 0), (0, 0), (28, 96), (52, 52)),
                                  [image(UI + "Menu/advanced_flag.png", raycast=False)]))
        # The level badge sits on the card's top edge and the name under the card, clear of the picture.
        for c in t["children"]:
            if c["name"] == "Level":
                c["rect"]["anchoredPosition"] = [62, 8]
            if c["name"] == "Name":
                c["rect"] = rect((0.5, 0), (0.5, 0), (0, -30), (300, 44))
                c["components"][0]["color"] = DARK
                c["components"][0]["fontSize"] = 32
        for comp in t["components"]:
            if comp["type"] == "Ashgrave.ItemCard":
                comp["type"] = "Ashgrave.ItemDetailCard"
                comp["displayButton"] = "Display"
                comp["advancedFlag"] = "Advanced"
    card = embed("ItemCard", at, rect((0, 1), (0, 1), (84, -186), (240, 300), (0, 1)), edit=edit)
    card["rect"]["scale"] = [1.15, 1.15, 1]
    return card


def item_detail_form():
    p = "Popup"
    bar = embed("ItemParamBar", p + "/Params", rect((1, 1), (1, 1), (-50, -160), (480, 430), (1, 1)),
                edit=widen_param_bar(480, 62))
    line = ability_line(p + "/Abilities/Line", centered((0, 0), (860, 84)), 860)
    children = panel("[ItemDetail.Title]") + [
        node("CloseButton", rect((1, 1), (1, 1), (-24, -24), (100, 104), (1, 1)),
             [image(UI + "button_close.png"), button()]),
        # Untinted, so that its grey copy shows when the item is locked.
        node("Header", top((0, -140), (880, 450)), [image(UI + "ItemForms/header_bg.png", sliced=True,
                                                          raycast=False)]),
        detail_card(p + "/Card"),
        bar,
        node("AbilitiesTitle", top((0, -598), (860, 52)), [label("[ItemDetail.Abilities]", 38, DARK, bold=True)]),
        node("Abilities", top((0, -654), (860, 720)),
             [{"type": "VerticalLayoutGroup", "spacing": 4, "childAlignment": "UpperCenter"}], [line]),
        node("Upgrade", bottom((0, 46), (440, 150)), [image(UI + "button_primary.png", sliced=True), button()],
             [node("Text", top((0, -14), (400, 60)), [label("[ItemDetail.Upgrade]", 44, "#FFFFFF", bold=True)]),
              node("Coin", bottom((-50, 18), (56, 56)),
                   [image("Assets/GameMain/Sprites/Icon/Currency/Money.png", raycast=False, preserve=True)]),
              node("Price", rect((0.5, 0), (0.5, 0), (-14, 18), (220, 56), (0, 0)),
                   [label("", 40, "#FFFFFF", "MiddleLeft", bold=True)])]),
        node("LockInfo", bottom((0, 70), (860, 90)), [label("", 40, "#B03A2E", bold=True, wrap=True)]),
    ]
    return form("ItemDetailForm", {
        "background": p + "/Panel", "background1": p + "/Header", "itemCard": p + "/Card",
        "itemParamBar": p + "/Params", "abilityFrameTemplate": p + "/Abilities/Line",
        "abilityFrameRoot": p + "/Abilities", "closeButton": p + "/CloseButton", "upgradeButton": p + "/Upgrade",
        "upgradeButtonBackground": p + "/Upgrade", "upgradeCoinText": p + "/Upgrade/Price",
        "LockInfoDescription": p + "/LockInfo",
    }, [node(p, centered((0, 0), (960, 1640)), children=children)])


# ---- item pictures by merge level and advanced form -----------------------------------------------

def item_display_form():
    p = "Popup"
    c = p + "/Content"
    line = ability_line(c + "/Ability", bottom((0, 156), (760, 110)), 760)
    content = node("Content", fill(), children=[
        node("Level", top((0, -96), (600, 60)), [label("", 40, DARK, bold=True)]),
        node("Picture", top((0, -160), (270, 270)), [image(UI + "ItemForms/picture_bg.png", sliced=True,
                                                           raycast=False)],
             [node("Icon", centered((0, 0), (224, 224)), [image(raycast=False, preserve=True)])]),
        line,
    ])
    children = panel("") + [
        content,
        node("Pre", rect((0, 0.5), (0, 0.5), (-10, 40), (90, 120)), [image(UI + "Menu/arrow_left.png"), button()]),
        node("Next", rect((1, 0.5), (1, 0.5), (10, 40), (90, 120)), [image(UI + "Menu/arrow_right.png"), button()]),
        text_button("Close", bottom((0, 30), (320, 100)), "button_secondary.png", "[ItemDisplay.Close]", 40),
    ]
    return form("ItemDisplayForm", {
        "nameText": p + "/Title/Text", "levelText": c + "/Level", "itemIcon": c + "/Picture/Icon",
        "background": p, "preButton": p + "/Pre", "nextButton": p + "/Next", "closeButton": p + "/Close",
        "abilityFrame": c + "/Ability", "content": c,
    }, [node(p, centered((0, 40), (860, 620)), children=children)])


# ---- the advance choice ---------------------------------------------------------------------------

def advance_side(side, x):
    p = "Popup/" + side
    items = []
    refs = []
    for i in range(2):
        path = p + "/Linked/Item" + str(i)
        refs.append(path)
        items.append(node("Item" + str(i), top((-100 + 200 * i, 0), (120, 120)),
                          [image("Assets/GameMain/Sprites/Frame/EquippedItemFrame_A.png"), button(),
                           {"type": "Ashgrave.ItemAdvanceAbilityItem", "abilityBackgroundIcon": path,
                            "abilityIcon": path + "/Icon", "lockRoot": path + "/Lock",
                            "unlockDescription": path + "/Lock/Text", "abilityButton": path}],
                          [node("Icon", fill((-28, -28)), [image(raycast=False, preserve=True)]),
                           node("Lock", fill(), [image(color="#141A24B0", raycast=False)],
                                [node("Padlock", centered((0, 0), (50, 58)),
                                      [image(UI + "Menu/lock.png", raycast=False, preserve=True)]),
                                 node("Text", bottom((0, -58), (190, 56)),
                                      [label("", 22, "#B03A2E", bold=True, wrap=True)])])]))
    return node(side, rect((0.5, 1), (0.5, 1), (x, -150), (440, 1090), (0.5, 1)),
                [image(UI + "ItemForms/line_bg.png", sliced=True, raycast=False),
                 {"type": "Ashgrave.ItemAdvancePanel", "equipmentIcon": p + "/Picture/Icon",
                  "equipmentName": p + "/Name", "abilityBackgroundIcon": p + "/Ability/Frame",
                  "abilityIcon": p + "/Ability/Frame/Icon", "abilityDescription": p + "/Ability/Text",
                  "abilityItems": refs}],
                [node("Picture", top((0, -20), (280, 280)), [image(UI + "ItemForms/picture_bg.png", sliced=True,
                                                                   raycast=False)],
                      [node("Icon", centered((0, 0), (240, 240)), [image(raycast=False, preserve=True)])]),
                 node("Name", top((0, -310), (420, 56)), [label("", 42, DARK, bold=True)]),
                 node("Ability", top((0, -374), (400, 290)), children=[
                     node("Frame", top((0, 0), (100, 100)),
                          [image("Assets/GameMain/Sprites/Frame/EquippedItemFrame_S.png", raycast=False)],
                          [node("Icon", fill((-24, -24)), [image(raycast=False, preserve=True)])]),
                     node("Text", top((0, -108), (400, 180)),
                          [label("", 28, DARK, "UpperCenter", wrap=True)])]),
                 node("LinkedTitle", top((0, -672), (400, 44)), [label("[ItemAdvance.Linked]", 30, SOFT, bold=True)]),
                 node("Linked", top((0, -722), (400, 180)), children=items),
                 text_button("Select", bottom((0, 24), (340, 120)), "button_primary.png", "[ItemAdvance.Select]")])


def item_advance_form():
    children = panel("[ItemAdvance.Title]", title_width=860, title_size=46) + [
        advance_side("Left", -236), advance_side("Right", 236),
    ]
    info = node("Info", rect((0.5, 0.5), (0.5, 0.5), (0, 0), (520, 200), (0.5, 0)),
                [image(UI + "bubble_dark.png", sliced=True, raycast=False)],
                [node("Text", fill((-50, -40)), [label("", 32, "#FFFFFF", wrap=True)])], active=False)
    return form("ItemAdvanceForm", {
        "leftPanel": "Popup/Left", "rightPanel": "Popup/Right", "leftSelectButton": "Popup/Left/Select",
        "rightSelectButton": "Popup/Right/Select", "abilityInfoRoot": "Info", "abilityInfoDescription": "Info/Text",
    }, [node("Popup", centered((0, 0), (1000, 1280)), children=children), info])


def main():
    for make in (item_info_form, item_detail_form, item_display_form, item_advance_form):
        t = make()
        (FORMS / (t["name"] + ".prefab")).write_text(json.dumps(t, indent=1, ensure_ascii=False) + "\n")
        print("wrote", t["name"])


if __name__ == "__main__":
    main()
