#!/usr/bin/env python3
"""Writes assets/prefabs/settings_screen.json, the settings screen.

The main menu and the mission's pause menu open a copy of it (a SettingsOpener on their
"Settings" button). It is a screen canvas drawn over everything, with one row per setting
(in GameSettings' order: settings/game_settings.cpp), one per key binding (InputBindings'
actions), then "Reset keys", "Reset all" and "Back"; SettingsScreen writes the rows' texts.
Each row: a highlight, the row's name (pressing it activates the row) and, for a setting
or a binding, "<" and ">" buttons with the value between them. Run it from anywhere after changing the rows:

    python3 tools/generate_settings_prefab.py
"""

import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "assets", "prefabs", "settings_screen.json")

SETTINGS = 11  # rows of GameSettings
BINDINGS = 8   # rows of InputBindings' actions
EXTRA = 3      # Reset keys, Reset all, Back
ROWS = SETTINGS + BINDINGS + EXTRA
ROW_HEIGHT = 26
TOP = 74
SCREEN = "#settings-screen"


def rect(anchor, position, size, pivot=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(position), "sizeDelta": list(size)}


def fill():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def text(value, size, align=4, colour=(1, 1, 1, 1), pressable=False):
    component = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(colour)}
    if pressable:
        component["raycastTarget"] = True
    return component


def call(method, row):
    return {"target": SCREEN, "component": "SettingsScreen", "method": method, "arg": row}


def arrow(name, caption, x, method, row):
    return {"name": name, "components": [
        rect((0, 0.5), (x, 0), (36, ROW_HEIGHT - 4), pivot=(0, 0.5)),
        {"type": "Image", "color": [0.35, 0.08, 0.06, 0.95]},
        {"type": "Button", "onClick": [call(method, row)]}],
        "children": [{"name": "Caption", "components": [fill(), text(caption, 18)]}]}


def row(index):
    """A setting's or a binding's row; the last rows (resets, Back) only activate."""
    steps = index < SETTINGS + BINDINGS
    return {"name": "Row%d" % index, "components": [
        rect((0.5, 0), (0, TOP + index * ROW_HEIGHT), (760, ROW_HEIGHT), pivot=(0.5, 0))],
        "children": [
            {"name": "Highlight", "components": [fill(), {"type": "Image", "enabled": False,
                                                          "color": [0.55, 0.12, 0.08, 0.45],
                                                          "raycastTarget": False}]},
            {"name": "Label", "components": [
                rect((0, 0.5), (12, 0), (380, ROW_HEIGHT), pivot=(0, 0.5)),
                text("", 19, align=3, pressable=True),
                {"type": "Button", "onClick": [call("Activate", index)]}]},
        ] + ([
            arrow("Less", "<", 420, "Decrease", index),
            {"name": "Value", "components": [rect((0, 0.5), (462, 0), (230, ROW_HEIGHT), pivot=(0, 0.5)),
                                             text("", 19, colour=(0.95, 0.85, 0.6, 1))]},
            arrow("More", ">", 700, "Increase", index),
        ] if steps else [])}


def prefab():
    return {"name": "SettingsScreen", "id": "settings-screen", "components": [
        {"type": "Canvas", "sortingOrder": 100},
        {"type": "SettingsScreen", "rows": "#settings-rows", "warning": "#settings-warning"}],
        "children": [
            {"name": "Backdrop", "components": [fill(), {"type": "Image", "color": [0.02, 0.02, 0.03, 0.97]}]},
            {"name": "Title", "components": [rect((0.5, 0), (0, 14), (760, 52), pivot=(0.5, 0)),
                                             text("Settings", 40, colour=(0.9, 0.15, 0.1, 1))]},
            {"name": "Rows", "id": "settings-rows", "components": [fill()],
             "children": [row(i) for i in range(ROWS)]},
            {"name": "Warning", "id": "settings-warning", "components": [
                rect((0.5, 1), (0, -8), (1100, 40), pivot=(0.5, 1)), text("", 18, colour=(1, 0.45, 0.3, 1))]},
        ]}


def main():
    with open(OUTPUT, "w") as out:
        json.dump(prefab(), out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
