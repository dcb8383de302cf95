#!/usr/bin/env python3
"""Writes the front end's scenes: assets/scenes/splash.json (build index 0),
main_menu.json (1) and level_selection.json (2).

Each scene stands in front of the same backdrop, the fort at night: its gate between
two towers, walls, torches, trees and fog under the moonlit sky, seen from a camera of
the scene's own. The screen UI of each scene lies over it on one canvas. Objects that a
controller's field names carry that field's name; a button that no field names is named
for what it does (playButton, backButton, ...). Run it from anywhere, then commit the
scenes with this file:

    python3 tools/generate_frontend_scenes.py
"""

import json
import math
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "assets", "scenes")

STONE = "materials/stone.json"
WOOD = "materials/wood.json"
EARTH = "materials/earth.json"
FOLIAGE = "materials/foliage.json"
FLAME = "materials/torch_flame.json"
SKY = "materials/night_sky.json"

MAX_LEVELS = 10  # the missions the level selection offers
HORIZONTAL_FILL = 1  # Image.fillMethod: filled from the left
MIDDLE_CENTRE = 4  # Text.alignment

# Colours of the UI: blood red buttons with bone-white captions on near-black panels.
BUTTON = (0.42, 0.07, 0.05, 0.94)
BUTTON_DARK = (0.16, 0.14, 0.15, 0.94)
PANEL = (0.03, 0.025, 0.04, 0.86)
CAPTION = (0.94, 0.9, 0.84, 1)
GOLD = (0.95, 0.72, 0.25, 1)


# ---- scene objects ----

def obj(name, position=None, rotation=None, scale=None, components=None, children=None, active=None):
    node = {"name": name}
    if active is not None:
        node["active"] = active
    if position is not None:
        node["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        node["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        node["scale"] = [round(v, 3) for v in scale]
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def block(name, centre, size, material, yaw=0.0, mesh="Cube"):
    return obj(name, position=centre, rotation=[0, yaw, 0] if yaw else None, scale=size,
               components=[{"type": "MeshRenderer", "mesh": mesh, "material": material}])


def torch(name, x, y, z, height=1.6):
    """A post with a flickering flame and a warm light at its top."""
    return obj(name, position=[x, y, z], children=[
        block("Post", [0, height / 2, 0], [0.14, height, 0.14], WOOD),
        obj("Flame", position=[0, height + 0.1, 0], components=[
            {"type": "ParticleSystem", "looping": True, "playOnAwake": True, "duration": 1,
             "startLifetime": 0.6, "startSpeed": 0.9, "startSize": 0.4, "startColor": [1.0, 0.6, 0.25, 1],
             "gravityModifier": -0.1, "rateOverTime": 34, "maxParticles": 44, "shape": "cone", "angle": 12,
             "radius": 0.07},
            {"type": "ParticleSystemRenderer", "material": FLAME}]),
        obj("Light", position=[0, height + 0.35, 0], components=[
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.55, 0.2, 1], "intensity": 3.2, "range": 13}]),
    ])


def tree(name, x, z, height):
    return obj(name, position=[x, 0, z], children=[
        block("Trunk", [0, height / 2, 0], [0.5, height, 0.5], WOOD, mesh="Cylinder"),
        block("Crown", [0, height + 0.9, 0], [3.2, 3.4, 3.2], FOLIAGE, mesh="Sphere"),
    ])


def tower(name, x, z, height=11.0, side=4.6):
    """A square tower with a crenellated top and a torch-lit arrow slit."""
    merlons = []
    for i in range(4):
        offset = -side / 2 + side * (i + 0.5) / 4
        merlons += [block("Merlon N%d" % i, [offset, height + 0.45, side / 2 - 0.3], [0.7, 0.9, 0.6], STONE),
                    block("Merlon S%d" % i, [offset, height + 0.45, -side / 2 + 0.3], [0.7, 0.9, 0.6], STONE)]
    return obj(name, position=[x, 0, z], children=[
        block("Body", [0, height / 2, 0], [side, height, side], STONE),
        block("Slit", [0, height * 0.62, -side / 2 - 0.01], [0.35, 1.3, 0.05], WOOD),
        obj("Slit Glow", position=[0, height * 0.62, -side / 2 - 0.8], components=[
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.5, 0.18, 1], "intensity": 1.4, "range": 4}]),
    ] + merlons)


def wall(name, x0, x1, z, height=7.5, thickness=1.6):
    """A wall from x0 to x1 with merlons along its top."""
    length = x1 - x0
    parts = [block("Body", [(x0 + x1) / 2, height / 2, z], [length, height, thickness], STONE)]
    count = max(1, int(length / 1.6))
    for i in range(count):
        x = x0 + length * (i + 0.5) / count
        parts.append(block("Merlon %d" % i, [x, height + 0.4, z - thickness / 2 + 0.25], [0.8, 0.8, 0.5], STONE))
    return obj(name, children=parts)


def fort():
    """The fort's front: a gate between two towers, walls to corner towers, the keep behind."""
    gate_half = 2.4
    return obj("Fort", position=[0, 0, 16], children=[
        tower("Gate Tower West", -gate_half - 2.3, 0, height=12),
        tower("Gate Tower East", gate_half + 2.3, 0, height=12),
        block("Gate Arch", [0, 8.2, 0], [gate_half * 2, 2.6, 2.2], STONE),
        block("Gate Door West", [-1.25, 3.45, 0.3], [2.3, 6.9, 0.3], WOOD, yaw=-18),
        block("Gate Door East", [1.25, 3.45, 0.3], [2.3, 6.9, 0.3], WOOD, yaw=18),
        obj("Gate Fire", position=[0, 2.0, 4], components=[
            {"type": "Light", "lightType": "Point", "color": [1.0, 0.45, 0.15, 1], "intensity": 2.2, "range": 9}]),
        wall("Wall West", -30, -gate_half - 4.6, 0.5),
        wall("Wall East", gate_half + 4.6, 30, 0.5),
        tower("Corner Tower West", -31, 0.5, height=10),
        tower("Corner Tower East", 31, 0.5, height=10),
        block("Keep", [0, 9, 18], [14, 18, 10], STONE),
        block("Keep Roof", [0, 19, 18], [10, 2, 7], WOOD),
        torch("Torch Gate West", -3.4, 0, -2.2),
        torch("Torch Gate East", 3.4, 0, -2.2),
        torch("Torch Wall West", -14, 7.9, -0.6, height=1.1),
        torch("Torch Wall East", 14, 7.9, -0.6, height=1.1),
    ])


def woods():
    trees = []
    spots = [(-20, 2), (-16, -3), (-25, -6), (-11, -8), (-28, 5), (19, 1), (15, -4), (24, -7), (11, -9), (27, 6),
             (-7, -14), (8, -15), (-19, -13), (21, -14)]
    for i, (x, z) in enumerate(spots):
        trees.append(tree("Tree %d" % (i + 1), x, z, 4.5 + (i * 37 % 10) / 4))
    return obj("Woods", children=trees)


def backdrop(camera_position, look_at, fov=55):
    """The night, the ground, the fort and a camera looking at it; the camera hears too."""
    dx, dy, dz = (look_at[i] - camera_position[i] for i in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [
        obj("RenderSettings", components=[{
            "type": "RenderSettings", "fog": True, "fogMode": "ExponentialSquared",
            "fogColor": [0.05, 0.055, 0.08, 1], "fogDensity": 0.028,
            "ambientLight": [0.16, 0.16, 0.2, 1], "skybox": SKY}]),
        obj("Moonlight", rotation=[32, -28, 0], components=[
            {"type": "Light", "lightType": "Directional", "color": [0.55, 0.62, 0.88, 1], "intensity": 0.6}]),
        block("Ground", [0, -0.5, 10], [140, 1, 120], EARTH),
        block("Road", [0, 0.02, 4], [4.2, 0.04, 26], STONE),
        fort(),
        woods(),
        obj("Main Camera", position=camera_position, rotation=[pitch, yaw, 0], components=[
            {"type": "Camera", "fieldOfView": fov, "nearClipPlane": 0.1, "farClipPlane": 300},
            {"type": "AudioListener"}]),
    ]


# ---- screen UI ----

def rect(anchor, position, size, pivot=None):
    """A RectTransform anchored at `anchor` (0, 0 top left ... 1, 1 bottom right)."""
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(position), "sizeDelta": list(size)}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def label(name, anchor, position, size, text, font=28, align=MIDDLE_CENTRE, colour=CAPTION, active=None, extra=()):
    return obj(name, active=active, components=[
        rect(anchor, position, size),
        {"type": "Text", "text": text, "fontSize": font, "alignment": align, "color": list(colour)}] + list(extra))


def image(name, anchor, position, size, colour, active=None, children=None, extra=None):
    component = {"type": "Image", "color": list(colour)}
    component.update(extra or {})
    return obj(name, active=active, components=[rect(anchor, position, size), component], children=children)


def call(target, component, method, arg=None):
    binding = {"target": target, "component": component, "method": method}
    if arg is not None:
        binding["arg"] = arg
    return binding


def button(name, anchor, position, size, caption, calls, colour=BUTTON, font=28, active=None, children=()):
    return obj(name, active=active, components=[
        rect(anchor, position, size),
        {"type": "Image", "color": list(colour)},
        {"type": "Button", "onClick": calls}],
        children=[label("Label", (0.5, 0.5), (0, 0), size, caption, font=font)] + list(children))


def canvas(children):
    return obj("UiCanvas", components=[{"type": "Canvas", "referenceResolution": [1280, 720],
                                        "matchWidthOrHeight": 0.5}], children=children)


def title(position, font=88, anchor=(0.5, 0.0)):
    """The game's name, with a darker copy behind it for depth."""
    return obj("Title", components=[rect(anchor, position, (900, 130))], children=[
        label("Shadow", (0.5, 0.5), (4, 5), (900, 130), "NIGHTFORT", font=font, colour=(0, 0, 0, 0.8)),
        label("Name", (0.5, 0.5), (0, 0), (900, 130), "NIGHTFORT", font=font, colour=(0.86, 0.12, 0.08, 1)),
    ])


MUSIC = 1  # an AudioSource's group: the music volume of the game's settings


def sound(name, clip, loop=False, volume=1.0, play_on_awake=False, group=None):
    source = {"type": "AudioSource", "clip": clip, "loop": loop, "playOnAwake": play_on_awake, "volume": volume}
    if group is not None:
        source["group"] = group
    return obj(name, components=[source])


def loading_panel():
    """Covers the screen while the next scene loads: a caption and the bar in its track."""
    return obj("loadingPanel", active=False, components=[fill(), {"type": "Image", "color": [0.01, 0.01, 0.02, 1]}],
               children=[
                   label("Caption", (0.5, 0.5), (0, -50), (600, 60), "Loading...", font=40),
                   image("loadingBarTrack", (0.5, 0.5), (0, 30), (620, 30), (0.18, 0.16, 0.17, 1), children=[
                       image("loadingBar", (0.5, 0.5), (0, 0), (608, 20), (0.78, 0.1, 0.07, 1),
                             extra={"fillMethod": HORIZONTAL_FILL, "fillAmount": 0})]),
               ])


# ---- the three scenes ----

def splash():
    controller = "/SplashController"
    return {"name": "Splash", "objects": backdrop([0, 2.4, -16], [0, 6.5, 16]) + [
        obj("AdsManager", components=[{"type": "AdsManager"}]),
        sound("MenuSound", "audio/horror_drone.json", loop=True, volume=0.45, play_on_awake=True, group=MUSIC),
        canvas([
            title((0, 150), font=120, anchor=(0.5, 0.0)),
            label("Tagline", (0.5, 0.0), (0, 290), (900, 40), "Survive the night. Clear the fort.", font=30,
                  colour=(0.8, 0.78, 0.74, 0.9)),
            label("Hint", (0.5, 1.0), (0, -40), (900, 40), "Loading the fort...", font=22,
                  colour=(0.7, 0.68, 0.66, 0.8)),
        ]),
        obj("SplashController", components=[{"type": "Splash", "menuSound": "/MenuSound", "time": 3}]),
    ]}


def settings_game_button():
    """Beside the master volume: the game's own settings screen, opened over the menu."""
    entry = button("settingsGameButton", (0.5, 0.0), (0, 208), (300, 44), "Game settings",
                   [call("/UiCanvas/settingPanel/settingsGameButton", "SettingsOpener", "OpenSettings")],
                   colour=BUTTON_DARK, font=24)
    entry["components"].append({"type": "SettingsOpener", "screen": {"prefab": "settings_screen"}})
    return entry


def main_menu():
    controller = "/MenuController"

    def menu(method):
        return [call(controller, "MainMenuLocal", method)]

    column = (0.0, 0.5)
    size = (300, 58)

    def at(row):
        return (90, -130 + row * 72)

    def column_button(name, row, caption, method):
        return button(name, column, at(row), size, caption, menu(method))

    # The top edge and everything hung from it as before the game's settings entry; the
    # panel grows downward to make room for it above Back.
    settings_panel = image("settingPanel", (0.5, 0.5), (170, 40), (560, 370), (0.03, 0.025, 0.04, 0.97), active=False,
                           children=[
        label("Heading", (0.5, 0.0), (0, 24), (500, 50), "Settings", font=38),
        label("VolumeCaption", (0.5, 0.0), (0, 100), (500, 40), "Master volume", font=26),
        obj("volumeSlider", components=[
            rect((0.5, 0.0), (0, 150), (420, 34)),
            {"type": "Image", "color": [0.18, 0.16, 0.17, 1]},
            {"type": "Slider", "minValue": 0, "maxValue": 1, "value": 1, "fillImage": "/UiCanvas/settingPanel/volumeSlider/Fill",
             "onValueChanged": menu("OnSliderVolumeChange")}],
            children=[image("Fill", (0.5, 0.5), (0, 0), (410, 24), (0.78, 0.1, 0.07, 1),
                            extra={"fillMethod": HORIZONTAL_FILL, "raycastTarget": False})]),
        settings_game_button(),
        button("backButton", (0.5, 1.0), (0, -30), (220, 58), "Back", menu("OnClickSettingBack")),
    ])

    policy = "/PrivacyPolicy"
    policy_panel = obj("policyPanel", components=[fill(), {"type": "Image", "color": [0, 0, 0, 0.6]}], children=[
        image("Box", (0.5, 0.5), (0, 0), (700, 380), PANEL, children=[
            label("Heading", (0.5, 0.0), (0, 24), (640, 50), "Privacy policy", font=36),
            label("Body", (0.5, 0.0), (0, 90), (620, 150),
                  "Nightfort shows ads and counts which screens and missions are played. "
                  "Read the privacy policy to see what is kept and why.", font=24),
            button("readPolicyButton", (0.5, 0.0), (0, 230), (300, 50), "Read the policy",
                   [call(policy, "PrivacyPolicy", "PrivacyPolicyRedirection")], colour=BUTTON_DARK, font=24),
            button("laterButton", (0.5, 1.0), (-130, -30), (220, 58), "Later",
                   [call(policy, "PrivacyPolicy", "Later")], colour=BUTTON_DARK),
            button("acceptButton", (0.5, 1.0), (130, -30), (220, 58), "Accept",
                   [call(policy, "PrivacyPolicy", "Accept")]),
        ]),
    ])

    # Rate and More games lead to the store of the platform the game runs on.
    android = obj("android", components=[fill()], children=[
        button("rateButton", column, at(2), size, "Rate us", menu("OnClickRate")),
        button("moreGamesButton", column, at(3), size, "More games", menu("OnClickMoreGames")),
    ])
    ios = obj("ios", active=False, components=[fill()], children=[
        button("rateButton", column, at(2), size, "Rate us", menu("OnClickRate")),
    ])
    return {"name": "Main Menu", "objects": backdrop([4, 3.2, -13], [-2, 6, 16]) + [
        obj("Sounds", children=[sound("buttonClickSound", "audio/click.json")]),
        canvas([
            image("MenuShade", (0.0, 0.5), (0, 0), (480, 760), (0.0, 0.0, 0.01, 0.55)),
            title((60, 70), font=84, anchor=(0.0, 0.0)),
            column_button("playButton", 0, "Play", "OnClickPlay"),
            column_button("settingsButton", 1, "Settings", "OnClickSetting"),
            android,
            ios,
            column_button("privacyPolicyButton", 4, "Privacy policy", "OnClickPrivacyPolicy"),
            column_button("exitButton", 5, "Exit", "OnClickExit"),
            settings_panel,
            policy_panel,
        ]),
        obj("MenuController", components=[{
            "type": "MainMenuLocal", "buttonClickSound": "/Sounds/buttonClickSound",
            "settingPanel": "/UiCanvas/settingPanel", "volumeSlider": "/UiCanvas/settingPanel/volumeSlider",
            "ios": ["/UiCanvas/ios"], "android": ["/UiCanvas/android"]}]),
        obj("PrivacyPolicy", components=[{"type": "PrivacyPolicy", "policyPanel": "/UiCanvas/policyPanel"}]),
    ]}


def level_button(mission):
    """Mission `mission`'s button: the unlocked face (child 0, its child 0 the selection
    highlight) and the lock face (child 1), which lies over the button while it shows and
    takes the press itself: the button shakes and buzzes."""
    path = "/UiCanvas/levelButtons/level%d" % mission
    row, col = divmod(mission - 1, 5)
    position = (-380 + col * 190, -95 + row * 150)
    size = (160, 124)
    border = (0.98, 0.78, 0.3, 1)
    highlight = image("highlight", (0.5, 0.5), (0, 0), (size[0] + 14, size[1] + 14), (0.95, 0.7, 0.2, 0.28),
                      active=False, extra={"raycastTarget": False}, children=[
                          image("Top", (0.5, 0.0), (0, 0), (size[0] + 14, 5), border, extra={"raycastTarget": False}),
                          image("Bottom", (0.5, 1.0), (0, 0), (size[0] + 14, 5), border, extra={"raycastTarget": False}),
                          image("Left", (0.0, 0.5), (0, 0), (5, size[1] + 14), border, extra={"raycastTarget": False}),
                          image("Right", (1.0, 0.5), (0, 0), (5, size[1] + 14), border, extra={"raycastTarget": False}),
                      ])
    unlocked = obj("unlocked", active=False, components=[fill()], children=[
        highlight,
        label("Number", (0.5, 0.5), (0, -10), size, str(mission), font=54),
        label("Caption", (0.5, 1.0), (0, -20), (size[0], 30), "Mission", font=20, colour=(0.9, 0.85, 0.8, 0.85)),
    ])
    locked = obj("locked", components=[
        fill(), {"type": "Image", "color": [0.1, 0.1, 0.11, 0.96]},
        {"type": "Button", "onClick": [call(path + "/locked", "LockedButtonShake", "Shake")]},
        {"type": "LockedButtonShake", "target": path, "refusalSound": "/Sounds/refusalSound"}], children=[
        label("Number", (0.5, 0.5), (0, -14), size, str(mission), font=46, colour=(0.45, 0.43, 0.42, 1)),
        label("Caption", (0.5, 1.0), (0, -20), (size[0], 30), "Locked", font=20, colour=(0.6, 0.56, 0.5, 1)),
    ])
    return obj("level%d" % mission, components=[
        rect((0.5, 0.5), position, size),
        {"type": "Image", "color": list(BUTTON)},
        {"type": "Button", "onClick": [call("/SelectionController", "SelectLevel", "OnClickLevelButton", mission)]}],
        children=[unlocked, locked])


def level_selection():
    controller = "/SelectionController"
    levels = obj("levelButtons", components=[rect((0.5, 0.5), (0, -40), (960, 300))],
                 children=[level_button(m) for m in range(1, MAX_LEVELS + 1)])
    statement = image("statementPanel", (0.5, 1.0), (-120, -40), (760, 150), PANEL, children=[
        obj("missionStatement", components=[
            rect((0.5, 0.5), (0, 0), (720, 130)),
            {"type": "Text", "text": "", "fontSize": 26, "alignment": MIDDLE_CENTRE, "color": list(CAPTION)},
            {"type": "Animator", "controller": "animations/statement_fade.json"},
            {"type": "StatementFade"}])])
    # Child 0 is the arrow hint, its tip at the button: the recipe points up, turned a
    # quarter clockwise.
    arrow = image("arrowHint", (0.0, 0.5), (-70, 0), (56, 56), GOLD, active=False,
                  extra={"texture": {"recipe": "arrow"}, "raycastTarget": False})
    arrow["components"][0]["rotation"] = -90
    next_size = (260, 72)
    next_button = obj("nextButton", components=[
        rect((1.0, 1.0), (-60, -85), next_size), {"type": "Image", "color": list(BUTTON)},
        {"type": "Button", "onClick": [call(controller, "SelectLevel", "OnClickSelect")]}],
        children=[arrow, label("Label", (0.5, 0.5), (0, 0), next_size, "Select", font=32)])
    return {"name": "Level Selection", "objects": backdrop([-5, 6, -20], [1, 5, 16], fov=60) + [
        obj("Sounds", children=[sound("buttonClickSound", "audio/click.json"),
                                sound("refusalSound", "audio/locked.json", volume=0.8)]),
        canvas([
            image("Shade", (0.5, 0.5), (0, 0), (1400, 800), (0.0, 0.0, 0.01, 0.35)),
            label("Heading", (0.5, 0.0), (0, 62), (800, 70), "Choose your mission", font=50),
            button("backButton", (0.0, 0.0), (30, 70), (170, 58), "Back",
                   [call(controller, "SelectLevel", "OnClickBack")], colour=BUTTON_DARK),
            levels,
            statement,
            next_button,
            loading_panel(),
        ]),
        obj("SelectionController", components=[{
            "type": "SelectLevel", "buttonClickSound": "/Sounds/buttonClickSound",
            "levelButtons": "/UiCanvas/levelButtons", "nextButton": "/UiCanvas/nextButton",
            "missionStatement": "/UiCanvas/statementPanel/missionStatement",
            "loadingPanel": "/UiCanvas/loadingPanel", "loadingBar": "/UiCanvas/loadingPanel/loadingBarTrack/loadingBar"}]),
    ]}


def write(name, scene):
    path = os.path.join(SCENES, name)
    with open(path, "w") as out:
        json.dump(scene, out, indent=1)
        out.write("\n")


def main():
    write("splash.json", splash())
    write("main_menu.json", main_menu())
    write("level_selection.json", level_selection())


if __name__ == "__main__":
    main()
