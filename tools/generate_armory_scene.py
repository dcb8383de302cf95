#!/usr/bin/env python3
"""Writes assets/scenes/armory.json, the armory (build index 3).

The armory is a torch-lit vault in the fort at night: a stone floor and walls, an arched
gate onto the night sky, and in the middle a stand on which the gun on display turns
slowly. The gun models are copies of the player prefab's gun models (so a skin's
material, which both name, shows on both), scaled up for the stand. Over the scene lies
the armory's screen: the gun list, the gun's name, price and bars, the buttons, the skin
panels and the panels the controller `Garage` opens.

Every object a Garage field names carries that field's name; buttons no field names are
named for their action (backButton, nextButton, gunButton0, skinButton0, ...).

Run `python3 tools/generate_armory_scene.py` after changing this file, the gun catalogue
or the player prefab's gun models, and commit both.
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "assets", "scenes", "armory.json")
CATALOGUE = "catalogue/guns.json"
PLAYER = os.path.join(ROOT, "assets", "prefabs", "player.json")

STONE = "materials/stone.json"
WOOD = "materials/wood.json"
FLAME = "materials/torch_flame.json"
SKY = "materials/night_sky.json"

CONTROLLER = "/Garage"
CANVAS = "/ArmoryCanvas"
STAND_HEIGHT = 0.9          # metres: the top of the stand
MODEL_LENGTH = 1.9          # metres: the length every gun is scaled to on the stand
TURN_DEGREES_PER_SECOND = 18

# Colours of the screen.
PANEL = (0.05, 0.04, 0.05, 0.9)
DIMMER = (0, 0, 0, 0.6)
BLOOD = (0.42, 0.07, 0.05, 0.95)
DARK_BUTTON = (0.12, 0.11, 0.12, 0.9)
GOLD = (0.95, 0.78, 0.3, 1)
BONE = (0.9, 0.86, 0.78, 1)
DIM_TEXT = (0.7, 0.66, 0.6, 1)

# Canvas units from the top: the top row (Back, the title, Free Cash, the counters) sits
# below the banner ad strip (7% of the screen's height) a run from the splash shows; the
# gun list, the ratings and the gun's name below it.
TOP_ROW = 58
PANELS_TOP = 120

# Text alignment (engine/ui/text.h).
LEFT = 3
CENTRE_ALIGN = 4
RIGHT = 5


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=None, layer=None):
    node = {"name": name}
    if active is not None:
        node["active"] = active
    if layer is not None:
        node["layer"] = layer
    if position is not None:
        node["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        node["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        node["scale"] = [round(v, 4) for v in scale]
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def renderer(mesh, material):
    return {"type": "MeshRenderer", "mesh": mesh, "material": material}


def block(name, centre, size, material, mesh="Cube", rotation=None):
    return obj(name, position=centre, rotation=rotation, scale=size, components=[renderer(mesh, material)])


# ---- the vault ----

def torch(name, x, z, height=2.0):
    """A wall torch: a short wooden post with a flame and a warm light."""
    return obj(name, position=[x, 0, z], children=[
        block("Post", [0, height / 2, 0], [0.12, height, 0.12], WOOD),
        obj("Flame", position=[0, height + 0.08, 0], components=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1,
             "startLifetime": 0.55, "startSpeed": 0.8, "startSize": 0.3, "startColor": [1.0, 0.6, 0.25, 1],
             "gravityModifier": -0.1, "rateOverTime": 28, "maxParticles": 36, "shape": "cone", "angle": 12,
             "radius": 0.05},
            {"type": "ParticleSystemRenderer", "material": FLAME}]),
        obj("Light", position=[0, height + 0.3, 0], components=[
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.55, 0.22, 1], "intensity": 2.2, "range": 7}]),
    ])


def vault():
    """Floor, walls with an arched gate onto the night, pillars, racks and torches."""
    parts = [
        block("Floor", [0, -0.05, 2], [12, 0.1, 12], STONE),
        block("Back Wall Left", [-3.6, 2.5, 4.5], [4.8, 5, 0.6], STONE),
        block("Back Wall Right", [3.6, 2.5, 4.5], [4.8, 5, 0.6], STONE),
        block("Gate Lintel", [0, 4.1, 4.5], [2.4, 1.8, 0.6], STONE),
        block("Gate Arch", [0, 3.2, 4.5], [2.4, 0.4, 0.6], STONE, mesh="Cylinder", rotation=[90, 0, 0]),
        block("Left Wall", [-5.5, 2.5, 1], [0.6, 5, 9], STONE),
        block("Right Wall", [5.5, 2.5, 1], [0.6, 5, 9], STONE),
        block("Ceiling Beam", [0, 4.6, 1.5], [11, 0.3, 0.4], WOOD),
        block("Ceiling Beam Back", [0, 4.6, 3.6], [11, 0.3, 0.4], WOOD),
    ]
    for i, x in enumerate((-2.2, 2.2)):
        parts.append(block("Pillar %d" % i, [x, 2.25, 3.6], [0.7, 4.5, 0.7], STONE))
    # Gun racks along the side walls: planks with dark rifle shapes.
    for side, x in (("Left", -4.6), ("Right", 4.6)):
        rack = [block("Board", [0, 1.4, 0], [0.12, 1.6, 3.2], WOOD)]
        for k in range(4):
            rack.append(block("Rifle %d" % k, [0.12, 1.4, -1.2 + k * 0.8], [0.06, 1.3, 0.12],
                              {"shader": "Standard", "color": [0.1, 0.1, 0.11], "emission": [0.02, 0.02, 0.02]}))
        parts.append(obj(side + " Rack", position=[x, 0, 1.4], children=rack))
    parts += [
        torch("Torch Left", -2.2, 3.0),
        torch("Torch Right", 2.2, 3.0),
        torch("Torch Left Front", -4.9, -0.4, height=1.8),
        torch("Torch Right Front", 4.9, -0.4, height=1.8),
        # Moonlight through the gate, cold against the torches.
        obj("Moonlight", position=[0, 3, 7], components=[
            {"type": "Light", "lightType": "Point", "color": [0.45, 0.55, 0.9, 1], "intensity": 1.4, "range": 9}]),
    ]
    return obj("Vault", children=parts)


# ---- the stand and the guns ----

def load_player_guns():
    """The player prefab's guns in inventory order: (object name, model node)."""
    with open(PLAYER, encoding="utf-8") as source:
        player = json.load(source)
    camera = next(child for child in player["children"] if child["name"] == "Main Camera")
    guns = []
    for gun in camera["children"]:
        if not any(c["type"] == "Gun" for c in gun.get("components", [])):
            continue
        model = next(child for child in gun["children"] if child["name"] == "Model")
        guns.append(model)
    return guns


def model_extent(model):
    """Front-to-back length and centre (z) of a model's parts, in its own metres."""
    lows, highs = [], []
    for part in model["children"]:
        z = part.get("position", [0, 0, 0])[2]
        s = part.get("scale", [1, 1, 1])
        half = max(s) / 2 if part.get("rotation") else s[2] / 2
        lows.append(z - half)
        highs.append(z + half)
    return max(highs) - min(lows), (max(highs) + min(lows)) / 2


def stand_model(name, model, active):
    """A copy of a gun model for the stand: layer 0 (the player's view-model layer is 10),
    scaled to MODEL_LENGTH and centred on the turntable. Its inactive "Silencer" part is the
    one the armory shows while the gun's silencer is fitted."""
    length, centre = model_extent(model)
    scale = MODEL_LENGTH / length
    parts = []
    for part in model["children"]:
        copy = {k: v for k, v in part.items() if k not in ("layer", "id")}
        parts.append(copy)
    return obj(name, active=active, position=[0, 0, -centre * scale], scale=[scale, scale, scale], children=parts)


def stand(catalogue):
    models = load_player_guns()
    names = [gun["name"] for gun in catalogue["guns"]]
    assert len(models) == len(names), "the player prefab has %d guns, the catalogue %d" % (len(models), len(names))
    guns = [stand_model(name, model, i == 0) for i, (name, model) in enumerate(zip(names, models))]
    return obj("Stand", children=[
        block("Plinth", [0, 0.15, 0], [1.6, 0.15, 1.6], STONE, mesh="Cylinder"),
        block("Column", [0, 0.5, 0], [0.7, 0.25, 0.7], STONE, mesh="Cylinder"),
        block("Top", [0, 0.8, 0], [1.3, 0.05, 1.3], WOOD, mesh="Cylinder"),
        obj("Turntable", position=[0, STAND_HEIGHT + 0.25, 0], rotation=[0, 90, 0],
            components=[{"type": "Turntable", "degreesPerSecond": TURN_DEGREES_PER_SECOND}], children=guns),
        # The stand's own lights: a warm key from the front left, a cold rim from behind.
        obj("Key Light", position=[-1.2, 2.2, -1.4], components=[
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.85, 0.65, 1], "intensity": 2.4, "range": 5}]),
        obj("Rim Light", position=[1.0, 1.8, 1.6], components=[
            {"type": "Light", "lightType": "Point", "color": [0.55, 0.65, 1.0, 1], "intensity": 1.6, "range": 4}]),
    ])


def camera():
    return obj("Main Camera", position=[0, 1.75, -3.7], rotation=[9, 0, 0], components=[
        {"type": "Camera", "fieldOfView": 55, "nearClipPlane": 0.05, "farClipPlane": 200},
        {"type": "AudioListener"}])


# ---- the screen ----

def rect(anchor, position, size, pivot=None):
    """A RectTransform anchored at `anchor` (0, 0 top left … 1, 1 bottom right)."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(position), "sizeDelta": list(size)}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(colour, **extra):
    component = {"type": "Image", "color": list(colour)}
    component.update(extra)
    return component


def label(name, anchor, position, size, text="", font=24, align=CENTRE_ALIGN, colour=BONE, active=None, pivot=None):
    return obj(name, active=active, components=[
        rect(anchor, position, size, pivot),
        {"type": "Text", "text": text, "fontSize": font, "alignment": align, "color": list(colour)}])


def call(method, arg=None):
    binding = {"target": CONTROLLER, "component": "Garage", "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def button(name, anchor, position, size, method, caption, colour=BLOOD, font=24, active=None, arg=None,
           pivot=None, children_before=None):
    """A button calling Garage's `method`; `children_before` come before its caption."""
    return obj(name, active=active, components=[
        rect(anchor, position, size, pivot), image(colour), {"type": "Button", "onClick": [call(method, arg)]}],
        children=(children_before or []) + [label("Label", (0.5, 0.5), (0, 0), size, caption, font=font)])


def modal(name, size, children, active=False):
    """A panel over a dimmer that covers the whole screen, so nothing under it is pressed."""
    return obj(name, active=active, components=[fill(), image(DIMMER)], children=[
        obj("Frame", components=[rect((0.5, 0.5), (0, 0), size), image(PANEL)], children=children)])


def diamond_icon(position, size):
    """A diamond: a pale blue square turned 45 degrees, centred at `position` on its parent's left edge."""
    return obj("Diamond Icon", components=[
        {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0.5, 0.5],
         "anchoredPosition": list(position), "sizeDelta": [size, size], "rotation": 45},
        image((0.45, 0.8, 1.0, 1))])


def counters():
    return obj("Counters", components=[rect((1, 0), (-20, TOP_ROW), (420, 50), pivot=(1, 0)), image(PANEL)], children=[
        obj("Cash Icon", components=[rect((0, 0.5), (12, 0), (30, 30), pivot=(0, 0.5)), image(GOLD)]),
        label("availableCashText", (0, 0.5), (50, 0), (150, 40), "0", font=28, align=LEFT, pivot=(0, 0.5)),
        diamond_icon((233, 0), 22),
        label("availableDiamondText", (0, 0.5), (256, 0), (90, 40), "0", font=28, align=LEFT, pivot=(0, 0.5)),
        button("diamondButton", (1, 0.5), (-8, 0), (56, 38), "OnClickDiamond", "+", colour=(0.15, 0.3, 0.45, 0.95),
               font=30, pivot=(1, 0.5)),
    ])


def gun_list(catalogue):
    """The gun list: one button per gun, children Highlight (0), Label, Kind (2), Badge (3);
    Kind shows the price until the gun is owned (GunListEntry)."""
    buttons = []
    for i, gun in enumerate(catalogue["guns"]):
        button = "gunButton%d" % i
        buttons.append(obj(button, components=[
            rect((0, 0), (0, i * 84), (250, 76)), image(DARK_BUTTON),
            {"type": "Button", "onClick": [call("OnClickGunButton", i)]},
            {"type": "GunListEntry", "gunName": gun["name"],
             "priceLabel": CANVAS + "/gunList/gunsScrollViewButtons/" + button + "/Kind"}], children=[
            obj("Highlight", active=False, components=[fill(), image((0.75, 0.12, 0.08, 0.55))]),
            label("Label", (0, 0.5), (14, -10), (230, 30), gun["name"], font=22, align=LEFT, pivot=(0, 0.5)),
            label("Kind", (0, 0.5), (14, 18), (230, 24), "Free" if gun["unlocked"] else "Price %d" % gun["price"],
                  font=17, align=LEFT, colour=DIM_TEXT, pivot=(0, 0.5)),
            obj("Badge", active=False, components=[rect((1, 1), (-6, -6), (112, 22), pivot=(1, 1)), image(GOLD)],
                children=[label("Label", (0.5, 0.5), (0, 0), (112, 22), "Recommended", font=15,
                                colour=(0.15, 0.08, 0.02, 1))]),
        ]))
    return obj("gunList", components=[rect((0, 0), (20, PANELS_TOP), (290, 458)), image(PANEL)], children=[
        label("Title", (0, 0), (14, 8), (260, 30), "Guns", font=24, align=LEFT, colour=GOLD),
        obj("gunsScrollViewButtons", components=[rect((0, 0), (10, 42), (250, 400))], children=buttons),
        obj("scrollBarGuns", components=[rect((1, 0), (-8, 42), (12, 400), pivot=(1, 0)),
                                         image((0.2, 0.18, 0.18, 0.8)),
                                         {"type": "Scrollbar", "size": 1, "value": 0}]),
    ])


BARS = [("scope", "Scope"), ("range", "Range"), ("stability", "Stability"), ("magzine", "Magazine"),
        ("damage", "Damage")]


def bar_row(field, caption, y, upgrade_field, bar_field):
    """A property row: caption, a track, the upgrade bar (pale, behind) and the bar."""
    return obj(caption + " Row", components=[rect((0, 0), (16, y), (318, 44))], children=[
        label(field, (0, 0), (0, 0), (150, 20), caption, font=18, align=LEFT, colour=DIM_TEXT) if field else
        label("Caption", (0, 0), (0, 0), (150, 20), caption, font=18, align=LEFT, colour=GOLD),
        obj("Track", components=[rect((0, 0), (0, 24), (300, 14)), image((0.15, 0.14, 0.15, 1))]),
        obj(upgrade_field, components=[rect((0, 0), (0, 24), (300, 14)),
                                       image((0.95, 0.75, 0.3, 0.45), fillMethod=1, fillAmount=0)]),
        obj(bar_field, components=[rect((0, 0), (0, 24), (300, 14)),
                                   image((0.8, 0.16, 0.1, 1), fillMethod=1, fillAmount=0)]),
    ])


def stats():
    rows = [bar_row(field, caption, 56 + i * 52, field + "UpgradeBar", field + "Bar")
            for i, (field, caption) in enumerate(BARS)]
    rows.append(bar_row(None, "Power", 56 + 5 * 52 + 8, "propertyUpgradeBar", "propertyBar"))
    return obj("Stats", components=[rect((1, 0), (-20, PANELS_TOP), (350, 420), pivot=(1, 0)), image(PANEL)], children=[
        label("Title", (0, 0), (16, 10), (200, 32), "Rating", font=24, align=LEFT, colour=GOLD),
        label("pointsText", (1, 0), (-16, 8), (140, 36), "0", font=32, align=RIGHT, pivot=(1, 0)),
    ] + rows)


def gun_display():
    """The gun's name, stepping arrows, the lock, the price and the buttons under the stand."""
    return [
        label("gunName", (0.5, 0), (0, PANELS_TOP - 2), (560, 56), "", font=44, colour=BONE),
        button("previousButton", (0.5, 0.5), (-236, -20), (64, 90), "OnClickPreviousButton", "<",
               colour=DARK_BUTTON, font=40),
        button("nextButton", (0.5, 0.5), (236, -20), (64, 90), "OnClickNextButton", ">", colour=DARK_BUTTON, font=40),
        obj("Lock Icon", components=[rect((0.5, 0), (0, PANELS_TOP + 58), (160, 30)), image((0.1, 0.1, 0.1, 0.85))], children=[
            label("Label", (0.5, 0.5), (0, 0), (160, 30), "LOCKED", font=20, colour=(0.9, 0.3, 0.2, 1))]),
        obj("priceTextObject", components=[rect((0.5, 1), (-90, -96), (300, 44), pivot=(0.5, 1)), image(PANEL)],
            children=[
                label("priceText", (0, 0.5), (14, 0), (180, 40), "Price: 0", font=26, align=LEFT, pivot=(0, 0.5)),
                diamond_icon((214, 0), 20),
                label("priceInDiamondText", (0, 0.5), (232, 0), (60, 40), "+0", font=26, align=LEFT,
                      pivot=(0, 0.5)),
            ]),
        button("buyButton", (0.5, 1), (150, -96), (160, 44), "OnClickBuy", "Buy", pivot=(0.5, 1)),
        button("selectButton", (1, 1), (-20, -24), (200, 60), "OnClickSelect", "Select", pivot=(1, 1), font=28),
        button("upgradeButton", (1, 1), (-236, -24), (200, 60), "OnClickUpgrade", "Upgrade", colour=DARK_BUTTON,
               pivot=(1, 1), font=28),
        button("backButton", (0, 0), (20, TOP_ROW), (130, 50), "OnClickBack", "Back", colour=DARK_BUTTON),
        label("Title", (0, 0), (170, TOP_ROW), (300, 50), "ARMORY", font=34, align=LEFT, colour=(0.85, 0.2, 0.12, 1)),
        obj("freeCashButton", components=[
            rect((1, 0), (-460, TOP_ROW), (190, 50), pivot=(1, 0)), image((0.2, 0.35, 0.15, 0.95)),
            {"type": "Button", "onClick": [call("OnClickWatchVideoFreeCoins")]}],
            children=[label("Label", (0.5, 0.5), (0, 0), (190, 50), "Free Cash +100", font=22)]),
    ]


def skin_panels(catalogue):
    """One skin panel per gun; skin button k's child 0 is its lock icon, its swatch the
    skin's colours."""
    panels = []
    for i, gun in enumerate(catalogue["guns"]):
        buttons = []
        for k, texture in enumerate(gun["GunTexture"]):
            swatch = texture.get("color2", [0.5, 0.5, 0.5]) if isinstance(texture, dict) else [0.5, 0.5, 0.5]
            caption = "Default" if k == 0 else str(gun["texturePrice"][k])
            buttons.append(obj("skinButton%d" % k, components=[
                rect((0, 0), (k * 84, 0), (76, 76)), image(list(swatch[:3]) + [1]),
                {"type": "Button", "onClick": [call("OnClickGunTextureButton", k)]}], children=[
                obj("Lock", active=k != 0, components=[fill(), image((0.03, 0.03, 0.04, 0.7))],
                    children=[label("Label", (0.5, 0.5), (0, -8), (76, 24), "Locked", font=15, colour=GOLD)]),
                label("Price", (0.5, 1), (0, -4), (76, 22), caption, font=15, pivot=(0.5, 1), colour=BONE),
            ]))
        panels.append(obj("skinPanel%d" % i, active=False, components=[rect((0, 0), (90, 0), (260, 76))],
                          children=buttons))
    return obj("skinsPanel", components=[rect((0, 1), (20, -24), (360, 110), pivot=(0, 1)), image(PANEL)], children=[
        label("Title", (0, 0), (10, 4), (80, 24), "Skins", font=20, align=LEFT, colour=GOLD),
        label("skinsLockedText", (0, 0), (90, 30), (260, 76), "Buy the gun to choose its skin", font=18,
              colour=DIM_TEXT),
        obj("textureParent", components=[rect((0, 0), (0, 28), (360, 80))], children=panels),
    ])


def purchase_panel():
    def confirm(name, method, caption):
        return button(name, (0.5, 1), (-110, -28), (190, 60), method, caption, pivot=(0.5, 1), active=False)
    return modal("purchasePanel", (640, 340), [
        label("purchaseTitleText", (0.5, 0), (0, 22), (600, 50), "", font=36, colour=GOLD),
        label("purchaseStatementText", (0.5, 0), (0, 88), (580, 130), "", font=24),
        confirm("buyYesButton", "OnBuyYes", "Yes"),
        confirm("buyYesButtonDiamond", "OnBuyYesDiamond", "Yes"),
        confirm("buyYesButtonGunTexture", "OnBuyYesTexture", "Yes"),
        button("buyNoButton", (0.5, 1), (110, -28), (190, 60), "OnBuyNo", "No", colour=DARK_BUTTON, pivot=(0.5, 1),
               active=False),
        button("isOkButton", (0.5, 1), (0, -28), (190, 60), "OnBuyNo", "OK", pivot=(0.5, 1), active=False),
    ])


def upgrade_panel():
    rows = []
    for i, (field, caption) in enumerate(BARS):
        method = "On" + "Click" + field[0].upper() + field[1:] + "Upgrade"
        rows.append(obj(field + "Row", components=[rect((0, 0), (30, 80 + i * 64), (620, 56))], children=[
            label("Caption", (0, 0.5), (0, 0), (170, 40), caption, font=24, align=LEFT, pivot=(0, 0.5)),
            label(field + "LevelText", (0, 0.5), (170, 0), (130, 40), "Upgrade", font=22, pivot=(0, 0.5),
                  colour=DIM_TEXT),
            label(field + "PriceText", (0, 0.5), (300, 0), (150, 40), "Price 0", font=22, pivot=(0, 0.5)),
            label(field + "MaxUpgraded", (0, 0.5), (300, 0), (150, 40), "MAX", font=24, pivot=(0, 0.5), colour=GOLD,
                  active=False),
            button(field + "UpgradeButton", (1, 0.5), (0, 0), (150, 48), method, "Upgrade", pivot=(1, 0.5)),
        ]))
    rows.append(obj("silencerRow", components=[rect((0, 0), (30, 80 + 5 * 64 + 10), (620, 56))], children=[
        label("Caption", (0, 0.5), (0, 0), (170, 40), "Silencer", font=24, align=LEFT, pivot=(0, 0.5)),
        label("silencerPriceText", (0, 0.5), (300, 0), (150, 40), "Price 0", font=22, pivot=(0, 0.5)),
        label("enableSilencer", (0, 0.5), (170, 0), (130, 40), "Fitted", font=22, pivot=(0, 0.5), colour=GOLD,
              active=False),
        label("disableSilencer", (0, 0.5), (170, 0), (130, 40), "Removed", font=22, pivot=(0, 0.5),
              colour=DIM_TEXT, active=False),
        button("silencerButton", (1, 0.5), (0, 0), (150, 48), "OnClickSilencerUpgrade", "Silencer", pivot=(1, 0.5)),
    ]))
    return modal("upgradePanel", (680, 540), [
        label("Title", (0.5, 0), (0, 18), (600, 50), "Upgrade Weapon", font=36, colour=GOLD),
    ] + rows + [
        button("upgradeBackButton", (0.5, 1), (0, -20), (200, 52), "OnClickUpgradeBack", "Back", colour=DARK_BUTTON,
               pivot=(0.5, 1)),
    ])


def mandatory_panel():
    return modal("mandatoryUpgradePanel", (620, 300), [
        label("mandatoryUpgradeHeadingText", (0.5, 0), (0, 24), (580, 50), "", font=36, colour=GOLD),
        label("mandatoryUpgradeText", (0.5, 0), (0, 90), (560, 110), "", font=24),
        button("mandatoryUpgradeOkButton", (0.5, 1), (0, -28), (190, 60), "OnClickmandatoryUpgradePanelOk", "OK",
               pivot=(0.5, 1)),
    ])


def hint_panel():
    return modal("upgradeInfoPanel", (660, 340), [
        label("upgradeInfoText", (0.5, 0), (0, 24), (620, 190), "", font=24),
        button("upgradeInfoOkButton", (0.5, 1), (-130, -28), (220, 60), "OnClickSelectaAndContinueOk", "OK",
               pivot=(0.5, 1)),
        button("continueAnywayButton", (0.5, 1), (130, -28), (220, 60), "OnClickSelectaAndContinue",
               "Continue anyway", colour=DARK_BUTTON, pivot=(0.5, 1)),
    ])


def loading_panel():
    return obj("loadingPanel", active=False, components=[fill(), image((0, 0, 0, 1))], children=[
        label("Loading", (0.5, 0.5), (0, -40), (600, 60), "Loading...", font=40),
        obj("loadingTrack", components=[rect((0.5, 0.5), (0, 40), (600, 24)), image((0.15, 0.14, 0.15, 1))]),
        obj("loadingBar", components=[rect((0.5, 0.5), (0, 40), (600, 24)),
                                      image((0.8, 0.1, 0.08, 1), fillMethod=1, fillAmount=0)]),
    ])


def screen(catalogue):
    children = [counters(), gun_list(catalogue), stats()] + gun_display() + [
        skin_panels(catalogue),
        purchase_panel(),
        upgrade_panel(),
        mandatory_panel(),
        hint_panel(),
        # Over the panels, below the upgrade panel: refusals come while it is open.
        label("rewardedVideoText", (0.5, 1), (0, -10), (400, 60), "", font=20, colour=GOLD, pivot=(0.5, 1)),
        loading_panel(),
    ]
    return obj("ArmoryCanvas", components=[{"type": "Canvas", "referenceResolution": [1280, 720],
                                            "matchWidthOrHeight": 0.5}], children=children)


# ---- the controller ----

def sounds():
    return obj("Sounds", children=[
        obj("Click", components=[{"type": "AudioSource", "clip": "audio/click.json", "playOnAwake": False}]),
    ])


def controller(catalogue):
    c = CANVAS
    fields = {
        "type": "Garage",
        "catalogue": CATALOGUE,
        "garageObjects": ["/Stand/Turntable/" + gun["name"] for gun in catalogue["guns"]],
        "buttonClickSound": "/Sounds/Click",
        "lockedUI": [c + "/Lock Icon", c + "/buyButton", c + "/skinsPanel/skinsLockedText"],
        "selectButton": c + "/selectButton",
        "gunsScrollViewButtons": c + "/gunList/gunsScrollViewButtons",
        "mandatoryUpgradePanel": c + "/mandatoryUpgradePanel",
        "unlockSound": {"prefab": "unlock_sound"},
        "upgradeInfoPanel": c + "/upgradeInfoPanel",
        "priceTextObject": c + "/priceTextObject",
        "textureParent": c + "/skinsPanel/textureParent",
        "priceText": c + "/priceTextObject/priceText",
        "priceInDiamondText": c + "/priceTextObject/priceInDiamondText",
        "availableCashText": c + "/Counters/availableCashText",
        "availableDiamondText": c + "/Counters/availableDiamondText",
        "mandatoryUpgradeText": c + "/mandatoryUpgradePanel/Frame/mandatoryUpgradeText",
        "mandatoryUpgradeHeadingText": c + "/mandatoryUpgradePanel/Frame/mandatoryUpgradeHeadingText",
        "upgradeInfoText": c + "/upgradeInfoPanel/Frame/upgradeInfoText",
        "gunName": c + "/gunName",
        "scrollBarGuns": c + "/gunList/scrollBarGuns",
        "pointsText": c + "/Stats/pointsText",
        "propertyBar": c + "/Stats/Power Row/propertyBar",
        "propertyUpgradeBar": c + "/Stats/Power Row/propertyUpgradeBar",
        "purchasePanel": c + "/purchasePanel",
        "rewardedVideoText": c + "/rewardedVideoText",
        "upgradePanel": c + "/upgradePanel",
        "upgradeButton": c + "/upgradeButton",
        "silencerPriceText": c + "/upgradePanel/Frame/silencerRow/silencerPriceText",
        "enableSilencer": c + "/upgradePanel/Frame/silencerRow/enableSilencer",
        "disableSilencer": c + "/upgradePanel/Frame/silencerRow/disableSilencer",
        "loadingPanel": c + "/loadingPanel",
        "loadingBar": c + "/loadingPanel/loadingBar",
    }
    for field, caption in BARS:
        fields[field] = c + "/Stats/%s Row/%s" % (caption, field)
        fields[field + "Bar"] = c + "/Stats/%s Row/%sBar" % (caption, field)
        fields[field + "UpgradeBar"] = c + "/Stats/%s Row/%sUpgradeBar" % (caption, field)
        row = c + "/upgradePanel/Frame/%sRow/" % field
        fields[field + "PriceText"] = row + field + "PriceText"
        fields[field + "LevelText"] = row + field + "LevelText"
        fields[field + "MaxUpgraded"] = row + field + "MaxUpgraded"
    panel = c + "/purchasePanel/Frame/"
    for name in ("purchaseTitleText", "purchaseStatementText", "buyYesButton", "buyNoButton", "isOkButton",
                 "buyYesButtonDiamond", "buyYesButtonGunTexture"):
        fields[name] = panel + name
    return obj("Garage", components=[fields])


def scene():
    with open(os.path.join(ROOT, "assets", CATALOGUE), encoding="utf-8") as source:
        catalogue = json.load(source)
    return {
        "name": "Armory",
        "objects": [
            obj("RenderSettings", components=[{
                "type": "RenderSettings", "fog": True, "fogMode": "ExponentialSquared",
                "fogColor": [0.03, 0.035, 0.06, 1], "fogDensity": 0.03,
                "ambientLight": [0.16, 0.15, 0.18, 1], "skybox": SKY}]),
            camera(),
            vault(),
            stand(catalogue),
            sounds(),
            screen(catalogue),
            controller(catalogue),
        ],
    }


def main():
    document = scene()
    with open(OUTPUT, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1)
        out.write("\n")
    print("wrote " + os.path.relpath(OUTPUT, ROOT))


if __name__ == "__main__":
    main()
