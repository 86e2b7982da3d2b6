#!/usr/bin/env python3
"""Writes assets/scenes/WinScene.json: outside the house at first light, and the way back.

    python3 tools/level/make_winscene.py

The way back to the main menu is the porch switch: the same wall switch that lets the
player out of the vault, set as an escape switch whose scene is "MainMenu". The screen's
button presses it (its `buttonAction`), so the porch lamp clicks on and the menu loads at
once, with no menu manager in this scene.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene import bind, box_collider, dump, light, mesh, obj, visual  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "scenes", "WinScene.json")

MATERIALS = {
    "grass": {"color": [0.06, 0.09, 0.06]},
    "path": {"color": [0.14, 0.13, 0.12]},
    "siding": {"color": [0.16, 0.15, 0.15]},
    "roof": {"color": [0.07, 0.06, 0.07]},
    "trim": {"color": [0.24, 0.22, 0.2]},
    "doorWood": {"color": [0.24, 0.14, 0.08]},
    "doorway": {"color": [0.05, 0.03, 0.02], "emissive": [0.35, 0.16, 0.06]},
    "darkWindow": {"color": [0.02, 0.02, 0.03], "emissive": [0.01, 0.012, 0.02]},
    "dawn": {"color": [1, 0.7, 0.45], "emissive": [1.0, 0.55, 0.3]},
    "horizon": {"color": [0.3, 0.12, 0.06], "emissive": [0.9, 0.38, 0.16]},
    "dusk": {"color": [0.12, 0.05, 0.07], "emissive": [0.42, 0.16, 0.2]},
    "sky": {"color": [0.02, 0.03, 0.06], "emissive": [0.1, 0.12, 0.24]},
    "treeBark": {"color": [0.05, 0.04, 0.035]},
    "bulbOn": {"color": [1, 0.85, 0.6], "emissive": [1.0, 0.72, 0.38]},
    "bulbOff": {"color": [0.3, 0.28, 0.25]},
    "metal": {"color": [0.22, 0.22, 0.24]},
}

SPRITES = {
    "panel": {"color": [1, 1, 1, 1], "shape": "rounded"},
    "solid": {"color": [1, 1, 1, 1], "shape": "rect"},
}

CLIPS = {
    "switchClunk": {"length": 0.6, "synth": "switch"},
    "morningWind": {"length": 30, "synth": "wind ambient"},
}


def porch():
    """The switch layout: the mount (switch sound, "LightFixture" with bulb and light) and the
    switch with its moving part "testSwitch"."""
    moving = obj("testSwitch", pos=[0, 0, 0.03], comps=[
        mesh("metal", size=[0.07, 0.12, 0.04]),
        {"type": "ClipAnimation", "clips": [{"name": "SwitchTop|PushButton", "length": 0.4}]},
        {"type": "Animator", "states": [
            {"name": "up", "hasPose": True, "position": [0, 0, 0.03], "duration": 0.1},
            {"name": "press", "hasPose": True, "position": [0, 0, 0.012], "duration": 0.12}],
         "defaultState": "up"}])
    switch = obj("LightSwitch", comps=[
        {"type": "DemoSwitchActivationScript", "promptText": "Leave",
         "onActivate": [bind("Porch/LightSwitch", "DemoSwitchActivationScript", "buttonAction")],
         "lightOnMaterial": "bulbOn", "lightOffMaterial": "bulbOff",
         "isEscapeButton": True, "winSceneName": "MainMenu"},
        box_collider([0.2, 0.3, 0.12], center=[0, 0, 0.03], static=False),
        mesh("trim", size=[0.18, 0.28, 0.03])], children=[moving])
    return obj("Porch", pos=[1.2, 1.25, -0.12], rot=[0, 180, 0],
               comps=[{"type": "AudioSource", "clip": "switchClunk"}],
               children=[
                   obj("LightFixture", pos=[-0.5, 1.0, 0.08], children=[
                       obj("demoSwitchLightBulb", comps=[mesh("bulbOff", shape="sphere", size=[0.16, 0.16, 0.16])]),
                       obj("demoSwitchLightSource", pos=[0, 0, 0.25],
                           comps=[light("point", (1.0, 0.75, 0.45), 1.6, 5.0, enabled=False)]),
                   ]),
                   switch,
               ])


def scenery():
    trees = []
    for i, (x, z, h) in enumerate([(-7, 3, 6), (-9.5, -1, 7.5), (7.5, 4, 6.5), (10, -2, 8), (-4.5, 9, 7)]):
        trees.append(visual(f"Tree{i}", [x, h / 2, z], [0.35, h, 0.35], "treeBark", shape="cylinder"))
        trees.append(visual(f"Branch{i}", [x + 0.5, h * 0.7, z], [1.4, 0.08, 0.08], "treeBark",
                            rot=[0, 30 * i, 25]))
    return [
        visual("Ground", [0, -0.05, 0], [60, 0.1, 60], "grass"),
        visual("Path", [0, 0.002, -4], [1.4, 0.01, 8], "path", shape="plane"),
        obj("House", pos=[0, 0, 0], children=[
            visual("Front", [0, 2.0, 0.5], [12, 4.0, 1.0], "siding"),
            visual("Roof", [0, 4.6, 1.2], [13, 1.4, 3.0], "roof", rot=[-20, 0, 0]),
            visual("Doorway", [0, 1.15, -0.02], [1.3, 2.3, 0.04], "doorway"),
            visual("OpenDoor", [-0.62, 1.15, -0.6], [0.08, 2.3, 1.2], "doorWood"),
            visual("Step", [0, 0.1, -0.7], [2.4, 0.2, 1.2], "trim"),
            visual("WindowL", [-3.5, 2.2, -0.02], [1.2, 1.1, 0.04], "darkWindow"),
            visual("WindowR", [3.5, 2.2, -0.02], [1.2, 1.1, 0.04], "darkWindow"),
            visual("WindowTop", [0, 3.4, -0.02], [0.9, 0.6, 0.04], "darkWindow"),
            obj("Spill", pos=[0, 1.2, -0.8], comps=[light("point", (1.0, 0.55, 0.25), 0.9, 4.0)]),
        ]),
        obj("Trees", children=trees),
        # First light behind the house: a glowing band low on the horizon, a paler sky above.
        visual("Horizon", [0, 0.9, 19], [90, 2.0, 0.1], "horizon"),
        visual("Dusk", [0, 2.9, 19.1], [90, 2.0, 0.1], "dusk"),
        visual("Sky", [0, 10.9, 19.2], [90, 14, 0.1], "sky"),
        obj("Dawn", pos=[9.5, 1.0, 18.8], comps=[mesh("dawn", shape="sphere", size=[3, 3, 0.2]),
                                                light("point", (1.0, 0.6, 0.4), 1.0, 30)]),
    ]


def text(name, label, size, pos, font, color):
    return obj(name, comps=[{"type": "Text", "anchor": [0.5, 0.5], "position": list(pos), "size": list(size),
                             "text": label, "fontSize": font, "color": list(color), "alignment": "center",
                             "raycastTarget": False}])


def screen():
    # The screen of a level done, on the way back to the menu: its interstitial placement.
    placement = {"type": "ShowInterstitialAdsScipt", "IsMainMenuFiveAds": True, "IsLevelCompleteAds": True}
    return obj("Canvas", comps=[{"type": "Canvas", "referenceSize": [1280, 720]}, placement], children=[
        obj("Shade", comps=[{"type": "Image", "sprite": "solid", "anchor": [0.5, 1], "pivot": [0.5, 1],
                             "size": [1280, 300], "color": [0, 0, 0, 0.55], "raycastTarget": False}]),
        text("Title", "YOU ESCAPED", (1000, 110), (0, 250), 92, (0.9, 0.78, 0.6, 1)),
        text("Message", "Dawn breaks over the hollow. The house lets you go... for now.", (1100, 44), (0, 175),
             28, (0.82, 0.76, 0.7, 1)),
        obj("MenuButton", comps=[{"type": "Button", "anchor": [0.5, 0.5], "position": [0, -250], "size": [380, 66],
                                  "onClick": [bind("Porch/LightSwitch", "DemoSwitchActivationScript",
                                                   "buttonAction")]}],
            children=[
                obj("Background", comps=[{"type": "Image", "stretch": True, "sprite": "panel",
                                          "color": [0.3, 0.06, 0.06, 1], "raycastTarget": False}]),
                obj("Label", comps=[{"type": "Text", "stretch": True, "text": "Back to the menu", "fontSize": 30,
                                     "color": [0.9, 0.86, 0.8, 1], "raycastTarget": False}]),
            ]),
    ])


def build():
    return {
        "assets": {"materials": MATERIALS, "sprites": SPRITES, "clips": CLIPS},
        "objects": [
            obj("Main Camera", pos=[1.5, 1.55, -7.5], rot=[-4, -8, 0],
                comps=[{"type": "Camera", "fieldOfView": 62, "farClip": 80}]),
            obj("Ambience", comps=[{"type": "AudioSource", "clip": "morningWind", "loop": True, "playOnAwake": True,
                                    "volume": 0.5}]),
            *scenery(),
            porch(),
            screen(),
        ],
    }


if __name__ == "__main__":
    dump(build(), OUT)
    print("wrote", os.path.relpath(OUT, ROOT))
