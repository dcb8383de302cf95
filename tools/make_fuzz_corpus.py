#!/usr/bin/env python3
"""Writes the fuzzers' seed corpora (fuzz/corpus/<target>/) from the shipped files.

Small on purpose: prefabs and every animator controller, sound recipe and texture recipe,
the configuration, a few scripts, the smallest baked navigation meshes, a profile, and
for the quick JSON reader the materials and one text with every kind of value.
Run from the repository root after changing the shipped data, and commit the result:
    python3 tools/make_fuzz_corpus.py
"""
import json
import pathlib
import shutil
import sqlite3

ROOT = pathlib.Path(__file__).resolve().parent.parent
ASSETS = ROOT / "assets"
CORPUS = ROOT / "fuzz" / "corpus"
LARGEST_SEED = 16 * 1024  # bytes; larger shipped files are left out


def fresh(target):
    folder = CORPUS / target
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    return folder


def copy_small(files, target):
    folder = fresh(target)
    for path in sorted(files):
        if path.stat().st_size <= LARGEST_SEED:
            shutil.copy(path, folder / path.name)


def texture_recipes():
    """Every distinct texture recipe object of the shipped materials, scenes and prefabs."""
    found = {}

    def walk(value):
        if isinstance(value, dict):
            if "recipe" in value and isinstance(value["recipe"], str):
                found[json.dumps(value, sort_keys=True)] = value
            for item in value.values():
                walk(item)
        elif isinstance(value, list):
            for item in value:
                walk(item)

    for path in sorted(ASSETS.rglob("*.json")):
        walk(json.loads(path.read_text()))
    folder = fresh("fuzz_texture_recipe")
    for index, text in enumerate(sorted(found)):
        (folder / f"recipe{index}.json").write_text(text + "\n")


SCRIPTS = {
    "clicks.txt": "wait 0.5\nclick /Canvas/Objective/OK\nwait 1\nquit\n",
    "keys.txt": "key w down\nwait 2\nkey w up\nmouse left down\nmouse left up\nlook 10 -5\nquit\n",
    "comments.txt": "# a comment\n\nwait 0.25\nscreenshot /tmp/shot.png\nkey Escape down\nkey Escape up\n",
}


# Every kind of value the quick JSON reader makes, and the escapes it leaves to nlohmann.
JSON_KINDS = ('{"numbers": [0, -0, 1.5e3, -2.5E-3, -9223372036854775808, 18446744073709551615], '
              '"text": "a\\"b\\\\c\\n\\t caf\u00e9 \\u00e9", "flags": [true, false, null], "empty": {}, "list": []}\n')


def quick_json():
    copy_small((ASSETS / "materials").glob("*.json"), "fuzz_json_quick")
    (CORPUS / "fuzz_json_quick" / "kinds.json").write_text(JSON_KINDS, encoding="utf-8")


def profile():
    folder = fresh("fuzz_profile")
    path = folder / "profile.sqlite3"
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, "
               "type TEXT NOT NULL CHECK(type IN ('int','float','string')), value NOT NULL)")
    db.executemany("INSERT INTO prefs VALUES(?, ?, ?)",
                   [("CurrentCash", "int", 250), ("UnlockedLevels", "int", 3), ("Volume", "float", 0.5),
                    ("Warden Pistol", "int", 1), ("Name", "string", "Ada")])
    db.commit()
    db.close()


def main():
    copy_small((ASSETS / "prefabs").rglob("*.json"), "fuzz_scene_loader")
    copy_small((ASSETS / "animations").glob("*.json"), "fuzz_animator_controller")
    copy_small((ASSETS / "audio").glob("*.json"), "fuzz_sound_recipe")
    texture_recipes()
    copy_small([ASSETS / "config.json"], "fuzz_config")
    folder = fresh("fuzz_script")
    for name, text in SCRIPTS.items():
        (folder / name).write_text(text)
    navmeshes = sorted((ASSETS / "navmesh").glob("*.navmesh"), key=lambda p: p.stat().st_size)
    copy_small(navmeshes[:2], "fuzz_navmesh_file")
    profile()
    quick_json()


if __name__ == "__main__":
    main()
