#!/usr/bin/env python3
"""Stages the scenes behind the README's screenshots: copies the shipped assets to a folder and
puts the player (or a menu panel) where a picture should show something, then the game itself
takes the picture with --assets FOLDER --screenshot (see scripts/screenshots.sh).

    python3 tools/docs/stage_shots.py POSE OUT_DIR

Poses:
    house     the player at the dining table, the flashlight on a candle and its shadow on the table
    prompt    the player at the kitchen counter, looking at the rusty key within reach
    hit       the monster of the first mode beside the player in the foyer, striking hard
    settings  the main menu with its settings panel open
    modes     the main menu with the choice of night open

Only the copies change; the shipped scene files stay as they are.
"""

import json
import os
import shutil
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "level"))

from scene import dump  # noqa: E402


def find(objects, path):
    head, _, rest = path.partition("/")
    for o in objects:
        if o["name"] == head:
            return find(o.get("children", []), rest) if rest else o
    raise KeyError(path)


def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)


def house(scenes):
    s = scenes["Gameplay"]
    player = find(s["objects"], "Player")
    player["position"], player["rotation"] = [11.9, 0, 3.5], [0, -20, 0]
    find(s["objects"], "Player/Camera")["rotation"] = [30, 0, 0]


def prompt(scenes):
    s = scenes["Gameplay"]
    player = find(s["objects"], "Player")
    player["position"], player["rotation"] = [6.2, 0, 6.35], [0, 0, 0]
    find(s["objects"], "Player/Camera")["rotation"] = [33, 0, 0]


def hit(scenes):
    s = scenes["Gameplay"]
    player = find(s["objects"], "Player")
    player["position"], player["rotation"] = [4, 0, -6.2], [0, 0, 0]
    monster = find(s["objects"], "Monster")
    monster["position"], monster["rotation"] = [4, 0, -3.6], [0, 180, 0]
    component(find(s["objects"], "Monster/DrownedOne"), "ChasingEnemy")["attackDamage"] = 15


def panel(name):
    def open_panel(scenes):
        s = scenes["MainMenu"]
        # The menu shows its main panel as it opens: here that is the panel to show.
        component(find(s["objects"], "MenuManager"), "MenuManager")["MainMenuPanel"] = {"ref": f"Canvas/{name}"}
        find(s["objects"], "Canvas/MainMenuPanel")["active"] = False
    return open_panel


POSES = {"house": house, "prompt": prompt, "hit": hit, "settings": panel("Settingpanel"), "modes": panel("ModePanel")}


def main(argv):
    if len(argv) != 3 or argv[1] not in POSES:
        sys.exit(__doc__)
    out = os.path.abspath(argv[2])
    if os.path.exists(out):
        shutil.rmtree(out)
    shutil.copytree(os.path.join(ROOT, "assets"), out)
    scenes = {}
    for name in ("Gameplay", "MainMenu"):
        with open(os.path.join(out, "scenes", name + ".json"), encoding="utf-8") as f:
            scenes[name] = json.load(f)
    POSES[argv[1]](scenes)
    for name, scene in scenes.items():
        dump(scene, os.path.join(out, "scenes", name + ".json"))


if __name__ == "__main__":
    main(sys.argv)
