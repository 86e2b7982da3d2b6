#!/usr/bin/env python3
"""Writes assets/scenes/Gameplay.json: the house.

    python3 tools/level/make_gameplay.py

The written file is committed; nothing runs this at build time. Edit here, run it, then run
`hollowvigil --check-scenes` and the LevelTest.

The plan (x east, z north; one storey, floor tops at y = 0):

    z=8  +-------+-------+-------+-------+-------+
         |Kitchen|Dining | Study |Bathrm |Nursery|       +-----+
    z=1.2+--- ---+--- ---+--- ---+--- ---+--- ---+-------+     +---+
         |  corridor     A       corridor      B   corr  C Ante-  BD Vault
    z=-1.2+--- --+--- ---+---- ---------- ---+--- ---+-------+chamber +---+
         | Foyer |Living |      Bedroom      |Playrm |       +-----+
    z=-8 +-------+-------+-------------------+-------+
         x=0     8       16      24      32      40   46    52

    A, B, C: the closed doors of missions 0, 1 and 2 across the corridor; BD: the big door
    that the three-button chain opens. Area 1 (x < 16) holds mission 0's items, area 2
    (16..32) mission 1's, area 3 (32..40) mission 2's; the chain waits in the antechamber and
    the escape switch in the vault.

Doors never feed the navigation mesh (navArea "none"): it is built once at load, and a door
baked in would stay a wall for the monster after it opens. The character mover still stops
the player at a closed door, because doors are static solid colliders.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scene import (bind, box_collider, dump, floor, light, mesh, obj, ref, solid, visual,  # noqa: E402
                   wall_run)

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "scenes", "Gameplay.json")

WALL_H = 3.0
CORRIDOR = 1.2  # corridor walls at z = +-1.2
DOOR_W = 1.4

# --- Assets -------------------------------------------------------------------------------

MATERIALS = {
    # Surfaces: very dark, so the lamps and the flashlight make the rooms.
    "wallpaperRed": {"color": [0.2, 0.12, 0.11]},
    "wallpaperGreen": {"color": [0.12, 0.16, 0.13]},
    "wallpaperGrey": {"color": [0.17, 0.17, 0.18]},
    "plaster": {"color": [0.2, 0.19, 0.17]},
    "woodFloor": {"color": [0.17, 0.11, 0.07]},
    "tileFloor": {"color": [0.2, 0.21, 0.22]},
    "carpet": {"color": [0.16, 0.05, 0.05]},
    "stone": {"color": [0.13, 0.13, 0.14]},
    "ceiling": {"color": [0.1, 0.1, 0.1]},
    "doorWood": {"color": [0.24, 0.14, 0.08]},
    "oldWood": {"color": [0.2, 0.13, 0.08]},
    "darkWood": {"color": [0.11, 0.07, 0.05]},
    "linen": {"color": [0.34, 0.33, 0.3]},
    "porcelain": {"color": [0.42, 0.42, 0.44]},
    "metal": {"color": [0.22, 0.22, 0.24]},
    "rust": {"color": [0.28, 0.12, 0.06]},
    "fabricBlue": {"color": [0.08, 0.1, 0.17]},
    # Light sources and accents.
    "bulbWarm": {"color": [1, 0.85, 0.6], "emissive": [1.0, 0.72, 0.38]},
    "bulbCold": {"color": [0.7, 0.8, 1], "emissive": [0.45, 0.62, 0.95]},
    "bulbSick": {"color": [0.7, 0.9, 0.6], "emissive": [0.45, 0.75, 0.3]},
    "bulbRed": {"color": [1, 0.3, 0.2], "emissive": [0.9, 0.12, 0.06]},
    "bulbOff": {"color": [0.3, 0.28, 0.25]},
    "moonGlass": {"color": [0.04, 0.05, 0.08], "emissive": [0.025, 0.04, 0.08]},
    "candleFlame": {"color": [1, 0.8, 0.4], "emissive": [1.0, 0.6, 0.2]},
    "zoneGlow": {"color": [0.14, 0.01, 0.01], "emissive": [0.42, 0.035, 0.02]},
    "hintGlow": {"color": [0.3, 0.5, 0.3], "emissive": [0.35, 0.9, 0.45]},
    "buttonGlow": {"color": [0.5, 0.05, 0.05], "emissive": [1.0, 0.15, 0.08]},
    "exitGreen": {"color": [0.1, 0.4, 0.15], "emissive": [0.15, 0.85, 0.3]},
    "xrayEye": {"color": [0.3, 0.6, 0.7], "emissive": [0.3, 0.8, 1.0]},
    "bloodStain": {"color": [0.12, 0.01, 0.01]},
    # Things to find: a faint glint each, so the flashlight picks them out.
    "brass": {"color": [0.55, 0.42, 0.16], "emissive": [0.06, 0.045, 0.015]},
    "lacquer": {"color": [0.32, 0.08, 0.2], "emissive": [0.04, 0.01, 0.03]},
    "wax": {"color": [0.8, 0.76, 0.62], "emissive": [0.05, 0.045, 0.03]},
    "sepia": {"color": [0.5, 0.4, 0.28], "emissive": [0.04, 0.03, 0.02]},
    "toyPink": {"color": [0.7, 0.4, 0.5], "emissive": [0.05, 0.02, 0.03]},
    "gold": {"color": [0.7, 0.55, 0.2], "emissive": [0.08, 0.06, 0.02]},
    "silver": {"color": [0.6, 0.62, 0.66], "emissive": [0.05, 0.05, 0.06]},
    # A faint halo around each thing to find, so it shows at a few metres in the dark.
    "glint": {"color": [0.9, 0.8, 0.55, 0.1], "emissive": [0.2, 0.16, 0.08]},
    # Where the running mission's red circle waits while nothing is carried.
    "zoneMark": {"color": [0.06, 0.008, 0.008], "emissive": [0.075, 0.009, 0.006]},
    "cheese": {"color": [0.62, 0.52, 0.16]},
    "bone": {"color": [0.62, 0.6, 0.52]},
    # Dolls of the nursery.
    "dollSkin": {"color": [0.62, 0.55, 0.5]},
    "dollDress": {"color": [0.35, 0.3, 0.36]},
    "dollEyes": {"color": [0.05, 0.05, 0.05], "emissive": [0.25, 0.02, 0.02]},
    # Rats.
    "ratFur": {"color": [0.13, 0.11, 0.1]},
    "ratTail": {"color": [0.4, 0.28, 0.28]},
    "ratEyes": {"color": [0.3, 0.02, 0.02], "emissive": [0.6, 0.05, 0.02]},
    # The ghost.
    "ghostVeil": {"color": [0.55, 0.62, 0.7], "emissive": [0.12, 0.16, 0.22]},
    "ghostEyes": {"color": [0, 0, 0], "emissive": [0.02, 0.02, 0.03]},
    # The three monsters of the game modes.
    "fishScales": {"color": [0.12, 0.2, 0.18]},
    "fishBelly": {"color": [0.35, 0.38, 0.3]},
    "fishEyes": {"color": [0.9, 0.85, 0.2], "emissive": [0.9, 0.8, 0.1]},
    "zotSkin": {"color": [0.42, 0.4, 0.36]},
    "zotBrain": {"color": [0.6, 0.25, 0.3], "emissive": [0.2, 0.03, 0.05]},
    "zotEyes": {"color": [0.8, 0.1, 0.1], "emissive": [1.0, 0.1, 0.05]},
    "carBody": {"color": [0.3, 0.09, 0.06]},
    "carGlass": {"color": [0.02, 0.03, 0.03]},
    "tyre": {"color": [0.04, 0.04, 0.04]},
    "headlight": {"color": [1, 0.95, 0.7], "emissive": [1.0, 0.92, 0.6]},
}

SPRITES = {
    "iconKey": {"color": [0.85, 0.68, 0.3, 1], "shape": "key"},
    "iconMusicBox": {"color": [0.8, 0.36, 0.64, 1], "shape": "musicbox"},
    "iconCandle": {"color": [1.0, 0.82, 0.5, 1], "shape": "candle"},
    "iconPhotograph": {"color": [0.82, 0.68, 0.5, 1], "shape": "photograph"},
    "iconRattle": {"color": [0.95, 0.6, 0.7, 1], "shape": "rattle"},
    "iconLocket": {"color": [0.95, 0.76, 0.32, 1], "shape": "locket"},
    "iconBell": {"color": [0.82, 0.84, 0.9, 1], "shape": "bell"},
    "tick": {"color": [0.35, 0.9, 0.4, 1], "shape": "check"},
    "slotFrame": {"color": [0.04, 0.04, 0.05, 0.8], "shape": "rounded"},
    "panel": {"color": [1, 1, 1, 1], "shape": "rounded"},
    "solid": {"color": [1, 1, 1, 1], "shape": "rect"},
    "pauseIcon": {"color": [0.88, 0.84, 0.76, 1], "shape": "rounded"},
    "heart": {"color": [0.85, 0.12, 0.1, 1], "shape": "heart"},
    "vignette": {"color": [1, 1, 1, 1], "shape": "vignette"},
}

CLIPS = {
    "accept": {"length": 0.7, "synth": "accept chime"},
    "reject": {"length": 0.5, "synth": "reject hit"},
    "die": {"length": 1.6, "synth": "scream"},
    "monsterAttack": {"length": 0.6, "synth": "attack strike"},
    "buttonPress": {"length": 0.25, "synth": "button press"},
    "bigDoorOpen": {"length": 2.5, "synth": "door creak"},
    "switchClunk": {"length": 1.2, "synth": "switch"},
    "houseDrone": {"length": 40, "synth": "drone ambient"},
    "uiClick": {"length": 0.08, "synth": "click"},
    "heartbeat": {"length": 0.4, "synth": "heartbeat"},
    "monsterStep": {"length": 0.3, "synth": "stomp"},
    "chaseGrowl": {"length": 1.4, "synth": "growl"},
    "hurt": {"length": 0.45, "synth": "hurt"},
    "doorCreak": {"length": 1.8, "synth": "door creak"},
}

# --- Mission data ---------------------------------------------------------------------------

# What the player reads each thing as ("Take the candle").
LABELS = {"RustyKey": "the rusty key", "MusicBox": "the music box", "Candle": "the candle",
          "Photograph": "the photograph", "Rattle": "the rattle", "Locket": "the locket", "Bell": "the bell",
          "Cheese": "the cheese", "Bone": "the bone"}

# name, icon, material, shape, size, position (on a table, shelf or counter)
ITEMS = [
    ("RustyKey", "iconKey", "brass", "box", [0.16, 0.03, 0.06], [6.2, 0.93, 7.45]),
    ("MusicBox", "iconMusicBox", "lacquer", "box", [0.26, 0.16, 0.2], [14.5, 0.68, -7.25]),
    ("Candle", "iconCandle", "wax", "cylinder", [0.07, 0.24, 0.07], [21.2, 0.88, 7.2]),
    ("Candle", "iconCandle", "wax", "cylinder", [0.07, 0.24, 0.07], [31.3, 0.97, 4.7]),
    ("Photograph", "iconPhotograph", "sepia", "box", [0.18, 0.22, 0.03], [26.6, 0.71, -7.4]),
    ("Rattle", "iconRattle", "toyPink", "sphere", [0.12, 0.12, 0.12], [35.6, 0.97, 7.05]),
    ("Locket", "iconLocket", "gold", "sphere", [0.08, 0.08, 0.03], [39.4, 1.25, -4.3]),
    ("Bell", "iconBell", "silver", "cylinder", [0.12, 0.14, 0.12], [32.55, 0.98, 3.3]),
]

MISSIONS = [
    # items (names, in slot order), drop zone, closed door, opened door, button points, spawn point
    {"items": ["RustyKey", "MusicBox"], "zone": "DropZone0", "door": "DoorA", "open": "DoorAOpen",
     "points": [], "spawn": None},
    {"items": ["Candle", "Candle", "Photograph"], "zone": "DropZone1", "door": "DoorB", "open": "DoorBOpen",
     "points": ["Study/RatSwitch/Hint", "Ghost"], "spawn": "Study/RatHole"},
    {"items": ["Rattle", "Locket", "Bell"], "zone": "DropZone2", "door": "DoorC", "open": "DoorCOpen",
     "points": ["Antechamber/ButtonChain", "Antechamber/BabyDolls"], "spawn": None},
]

ICON = {name: icon for name, icon, *_ in ITEMS}

# Where each mission's red circle is (in mission order).
ZONES = [("DropZone0", [4, 0, -4.0]), ("DropZone1", [21, 0, -4.2]), ("DropZone2", [35.5, 0, -4.4])]

# What the objective line says for each mission: where to look, where the red circle is.
SEARCH = ["Search the kitchen and the living room.",
          "Search the study, the bathroom and the bedroom beyond the first door.",
          "Search the nursery and the playroom at the far end."]
ZONE_AT = ["in the foyer", "in the bedroom", "in the playroom"]
FINAL_HINT = ("The last door is open: press the three red buttons in the stone room at the end of the corridor, "
              "then the switch beyond the iron door.")
# What the mission-complete panel says when each mission is done (the last one shows none).
OPENED = ["The first door down the corridor is open: the study, the bathroom and the bedroom lie beyond.",
          "The second door is open: the nursery and the playroom wait at the far end.",
          ""]

# The three monsters: the menu's "Mode" 0, 1, 2 picks one (ModeSelector shows that child).
MONSTER_AT = [29.5, 0.0, -3.4]


# --- Pieces ------------------------------------------------------------------------------

def placed_source(near=1.5, far=25.0, volume=1.0):
    """An audio source heard from where it is (panned, quieter with distance) at the "Sound"
    volume the player set."""
    return [{"type": "AudioSource", "volume": volume, "spatialBlend": 1, "minDistance": near, "maxDistance": far},
            {"type": "PrefsVolume", "key": "Sound", "baseVolume": volume}]


def flat_source(key="Sound", volume=1.0, **fields):
    """An audio source heard the same everywhere, at the player's "Sound" or "Music" volume."""
    return [dict({"type": "AudioSource", "volume": volume}, **fields),
            {"type": "PrefsVolume", "key": key, "baseVolume": volume}]


def lamp(name, pos, color=(1.0, 0.72, 0.42), intensity=0.9, range_=5.0, bulb="bulbWarm", hanging=True):
    children = []
    if hanging:
        children.append(visual("Cord", [0, (WALL_H - pos[1]) / 2, 0], [0.015, WALL_H - pos[1], 0.015], "darkWood"))
    return obj(name, pos=pos, comps=[mesh(bulb, shape="sphere", size=[0.14, 0.14, 0.14]),
                                     light("point", color, intensity, range_)], children=children)


def window(name, center, axis):
    """A moonlit pane on an outer wall (a glowing accent; the glass itself lights nothing)."""
    size = [1.2, 1.1, 0.04] if axis == "x" else [0.04, 1.1, 1.2]
    frame = [1.35, 1.25, 0.03] if axis == "x" else [0.03, 1.25, 1.35]
    return visual(name, center, size, "moonGlass", children=[visual("Frame", [0, 0, 0], frame, "darkWood")])


# Small parts that make each thing look like its icon (drawn only; they move with it).
DETAILS = {
    "Candle": [visual("Flame", [0, 0.15, 0], [0.035, 0.06, 0.035], "candleFlame", shape="sphere")],
    "MusicBox": [visual("Lid", [0, 0.09, -0.02], [0.27, 0.03, 0.21], "darkWood"),
                 visual("Crank", [0.15, 0.02, 0], [0.05, 0.02, 0.02], "brass")],
    "Photograph": [visual("Frame", [0, 0, -0.006], [0.21, 0.25, 0.02], "darkWood")],
    "Rattle": [visual("Handle", [0, -0.12, 0], [0.035, 0.14, 0.035], "toyPink", shape="capsule")],
    "Locket": [visual("Loop", [0, 0.055, 0], [0.025, 0.025, 0.01], "gold", shape="sphere")],
    "Bell": [visual("Handle", [0, 0.1, 0], [0.035, 0.08, 0.035], "darkWood", shape="cylinder")],
}


def glint(shape, size):
    """A faint halo just larger than the thing: seen at a few metres, not across the house."""
    return visual("Glint", [0, 0, 0], [round(v * 1.5 + 0.03, 4) for v in size], "glint", shape=shape)


def item(name, icon, material, shape, size, pos):
    radius = max(size) / 2 + 0.04
    return obj(name, tag="pick", pos=pos,
               comps=[{"type": "SphereCollider", "radius": round(radius, 3)}, mesh(material, shape=shape, size=size),
                      {"type": "ItemLabel", "label": LABELS[name]}],
               children=DETAILS.get(name, []) + [glint(shape, size)])


def decoy(name, material, shape, size, pos):
    """Something a rat wants more than a mission item, because it lies nearer."""
    return obj(name, tag="pick", pos=pos,
               comps=[{"type": "SphereCollider", "radius": round(max(size) / 2 + 0.04, 3)},
                      mesh(material, shape=shape, size=size), {"type": "ItemLabel", "label": LABELS[name]}])


def drop_zone(name, pos):
    return obj(name, pos=pos, active=False,
               comps=[box_collider([2.0, 2.4, 2.0], center=[0, 1.2, 0], trigger=True),
                      {"type": "MissionDropZone", "missionManager": ref("GameLogic")}],
               children=[
                   visual("Circle", [0, 0.012, 0], [1.8, 0.02, 1.8], "zoneGlow", shape="cylinder"),
                   visual("Ring", [0, 0.006, 0], [2.1, 0.01, 2.1], "bloodStain", shape="cylinder"),
                   obj("Glow", pos=[0, 0.6, 0], comps=[light("point", (1.0, 0.15, 0.08), 1.1, 3.2)]),
               ])


def zone_mark(name, zone, pos):
    """A dim ring where the running mission's red circle will be, while it is hidden."""
    return obj(name, pos=pos, comps=[{"type": "DropZoneMarker", "zone": ref(f"DropZones/{zone}")}],
               children=[visual("Ring", [0, 0.008, 0], [1.9, 0.012, 1.9], "zoneMark", shape="cylinder")])


def corridor_door(name, x, material="doorWood"):
    """A mission's closed door across the corridor: stops the player, not the mesh."""
    return obj(name, pos=[x, 1.2, 0],
               comps=[box_collider([0.12, 2.4, 2.2], nav="none"), mesh(material, size=[0.12, 2.4, 2.2])],
               children=[
                   visual("PanelTop", [0.07, 0.55, 0], [0.02, 0.8, 1.6], "darkWood"),
                   visual("PanelBottom", [0.07, -0.55, 0], [0.02, 0.8, 1.6], "darkWood"),
                   visual("Knob", [0.09, -0.1, 0.85], [0.06, 0.06, 0.06], "brass", shape="sphere"),
                   visual("KnobBack", [-0.09, -0.1, 0.85], [0.06, 0.06, 0.06], "brass", shape="sphere"),
               ])


def opened_door(name, x, last):
    """The same door swung open against the corridor wall (shown when its mission is done)."""
    return obj(name, pos=[x + 1.1, 1.2, CORRIDOR - 0.16], rot=[0, 90, 0], active=False,
               comps=[mesh("doorWood", size=[0.06, 2.4, 2.2])],
               children=[visual("Knob", [0.06, -0.1, -0.85], [0.06, 0.06, 0.06], "brass", shape="sphere")] +
               ([obj("Spill", pos=[0.6, 0.6, 0], comps=[light("point", (1.0, 0.2, 0.1), 0.6, 3.0)])] if last else []))


def door_frame(name, x, door):
    """Posts and a header around a corridor door (drawn only; the walls already stop the player);
    it creaks, from where it stands, when its mission opens the door."""
    return obj(name, pos=[x, 0, 0], comps=placed_source(2.0, 30.0) + [
        {"type": "DoorOpenCue", "door": ref(f"Doors/{door}"), "openSound": "doorCreak"}], children=[
        visual("PostN", [0, 1.25, CORRIDOR - 0.12], [0.26, 2.5, 0.12], "darkWood"),
        visual("PostS", [0, 1.25, -CORRIDOR + 0.12], [0.26, 2.5, 0.12], "darkWood"),
        visual("Header", [0, 2.75, 0], [0.26, 0.5, 2.4], "darkWood"),
    ])


def switch_assembly(name, path, pos, yaw, escape, prompt, spawn=None, extra_children=()):
    """The wall switch with the layout it needs: the mount holds the switch sound and the lamp
    ("LightFixture/demoSwitchLightBulb", "LightFixture/demoSwitchLightSource"); below the
    switch the moving part "testSwitch" carries the push clip and the "press" state."""
    here = path  # the mount's path from its root, for the switch's activation binding
    script = {"type": "DemoSwitchActivationScript", "promptText": prompt,
              "onActivate": [bind(f"{here}/Switch", "DemoSwitchActivationScript", "buttonAction")],
              "lightOnMaterial": "bulbWarm" if not escape else "exitGreen", "lightOffMaterial": "bulbOff",
              "isEscapeButton": escape}
    if escape:
        script["winSceneName"] = "WinScene"
    else:
        script["objectToSpawn"] = {"prefab": "Rat"}
        script["spawnPoint"] = ref(spawn)
    moving = obj("testSwitch", pos=[0, 0, 0.03], comps=[
        mesh("buttonGlow" if escape else "metal", size=[0.07, 0.12, 0.04]),
        {"type": "ClipAnimation", "clips": [{"name": "SwitchTop|PushButton", "length": 0.4}]},
        {"type": "Animator", "states": [
            {"name": "up", "hasPose": True, "position": [0, 0, 0.03], "duration": 0.1},
            {"name": "press", "hasPose": True, "position": [0, 0, 0.012], "duration": 0.12}],
         "defaultState": "up"}])
    return obj(name, pos=pos, rot=[0, yaw, 0],
               comps=[dict(placed_source(1.5, 20.0, 0.9)[0], clip="switchClunk"), placed_source(1.5, 20.0, 0.9)[1]],
               children=[
                   obj("LightFixture", pos=[0, 0.45, 0.05], children=[
                       obj("demoSwitchLightBulb", comps=[mesh("bulbOff", shape="sphere", size=[0.09, 0.09, 0.09])]),
                       obj("demoSwitchLightSource", pos=[0, 0, 0.15],
                           comps=[light("point", (0.3, 1.0, 0.45) if escape else (1.0, 0.75, 0.4), 1.4, 3.5,
                                        enabled=False)]),
                   ]),
                   obj("Switch", comps=[
                       script,
                       box_collider([0.2, 0.3, 0.12], center=[0, 0, 0.03], static=False),
                       mesh("oldWood" if not escape else "metal", size=[0.18, 0.28, 0.03])],
                       children=[moving]),
               ] + list(extra_children))


def monster(mode):
    """Child `mode` of the Monster: its own look, walk and run speeds. The controller sits on a
    "Model" child, so the strike's lunge moves the body and not the agent."""
    states = [
        {"name": "Idle", "hasPose": True, "position": [0, 0, 0], "rotation": [0, 0, 0], "duration": 0.4},
        {"name": "Attack", "hasPose": True, "position": [0, 0, 0.35], "rotation": [14, 0, 0], "duration": 0.25},
    ]
    animator = {"type": "Animator", "states": states,
                "parameters": [{"name": "IsRunning", "value": False}, {"name": "IsAttack", "value": False}],
                "transitions": [{"parameter": "IsAttack", "value": False, "state": "Idle"}],
                "defaultState": "Idle"}
    if mode == 0:
        name, walk, run, chase = "DrownedOne", 1.2, 3.0, 8.0
        parts = [
            visual("Body", [0, 0.95, 0], [0.7, 1.6, 0.55], "fishScales", shape="capsule"),
            visual("Belly", [0, 0.85, 0.16], [0.5, 1.1, 0.3], "fishBelly", shape="capsule"),
            visual("Head", [0, 1.75, 0.12], [0.62, 0.5, 0.7], "fishScales", shape="sphere"),
            visual("EyeL", [-0.24, 1.82, 0.36], [0.14, 0.14, 0.14], "fishEyes", shape="sphere"),
            visual("EyeR", [0.24, 1.82, 0.36], [0.14, 0.14, 0.14], "fishEyes", shape="sphere"),
            visual("Fin", [0, 1.5, -0.32], [0.05, 0.6, 0.4], "fishBelly", rot=[20, 0, 0]),
            visual("ArmL", [-0.45, 1.0, 0.15], [0.12, 0.9, 0.12], "fishScales", shape="capsule", rot=[-25, 0, 10]),
            visual("ArmR", [0.45, 1.0, 0.15], [0.12, 0.9, 0.12], "fishScales", shape="capsule", rot=[-25, 0, -10]),
        ]
        glow = light("point", (0.8, 0.75, 0.2), 0.35, 2.0)
    elif mode == 1:
        name, walk, run, chase = "Brainzot", 1.5, 3.5, 9.0
        parts = [
            visual("Body", [0, 1.0, 0], [0.45, 1.7, 0.35], "zotSkin", shape="capsule"),
            visual("Head", [0, 1.95, 0.05], [0.4, 0.42, 0.42], "zotSkin", shape="sphere"),
            visual("Brain", [0, 2.13, 0.02], [0.42, 0.28, 0.46], "zotBrain", shape="sphere"),
            visual("EyeL", [-0.1, 1.97, 0.2], [0.07, 0.07, 0.07], "zotEyes", shape="sphere"),
            visual("EyeR", [0.1, 1.97, 0.2], [0.07, 0.07, 0.07], "zotEyes", shape="sphere"),
            visual("ArmL", [-0.32, 1.15, 0.3], [0.09, 1.1, 0.09], "zotSkin", shape="capsule", rot=[-70, 0, 0]),
            visual("ArmR", [0.32, 1.15, 0.3], [0.09, 1.1, 0.09], "zotSkin", shape="capsule", rot=[-70, 0, 0]),
        ]
        glow = light("point", (1.0, 0.2, 0.25), 0.3, 2.0)
    else:
        name, walk, run, chase = "Wreck", 2.0, 4.2, 10.0
        parts = [
            visual("Body", [0, 0.55, 0], [1.5, 0.6, 2.6], "carBody"),
            visual("Cabin", [0, 1.05, -0.25], [1.3, 0.45, 1.3], "carBody"),
            visual("Windscreen", [0, 1.05, 0.42], [1.2, 0.38, 0.04], "carGlass", rot=[-25, 0, 0]),
            visual("WheelFL", [-0.72, 0.3, 0.85], [0.2, 0.6, 0.6], "tyre", shape="cylinder", rot=[0, 0, 90]),
            visual("WheelFR", [0.72, 0.3, 0.85], [0.2, 0.6, 0.6], "tyre", shape="cylinder", rot=[0, 0, 90]),
            visual("WheelBL", [-0.72, 0.3, -0.85], [0.2, 0.6, 0.6], "tyre", shape="cylinder", rot=[0, 0, 90]),
            visual("WheelBR", [0.72, 0.3, -0.85], [0.2, 0.6, 0.6], "tyre", shape="cylinder", rot=[0, 0, 90]),
            visual("LampL", [-0.5, 0.62, 1.31], [0.22, 0.14, 0.04], "headlight"),
            visual("LampR", [0.5, 0.62, 1.31], [0.22, 0.14, 0.04], "headlight"),
            visual("Grille", [0, 0.45, 1.31], [0.6, 0.2, 0.03], "rust"),
        ]
        glow = None
    model_children = parts
    if mode == 2:
        model_children.append(obj("Beams", pos=[0, 0.65, 1.35], rot=[8, 0, 0],
                                  comps=[light("spot", (1.0, 0.93, 0.7), 2.2, 12.0, spot=55)]))
    comps_model = [animator] + ([glow] if glow else [])
    return obj(name, comps=[
        {"type": "ChasingEnemy", "attackDamage": 5, "attackRange": 2.0 if mode != 2 else 2.4, "attackDelay": 1.0,
         "walkSpeed": walk, "runSpeed": run, "chaseRange": chase, "attackSound": "monsterAttack"},
        {"type": "NavAgent", "speed": walk, "stoppingDistance": 2.0, "angularSpeed": 240},
        *placed_source(2.0, 24.0),
        # Heard before it is seen: footfalls by its speed, a growl as the chase starts.
        {"type": "EnemySounds", "footstepSound": "monsterStep", "chaseSound": "chaseGrowl",
         "strideLength": 1.0 if mode != 2 else 1.6},
    ], children=[obj("Model", comps=comps_model, children=model_children)])


def doll(name, pos, yaw):
    return obj(name, pos=pos, rot=[0, yaw, 0], active=False, children=[
        visual("Dress", [0, 0.22, 0], [0.28, 0.44, 0.22], "dollDress", shape="capsule"),
        visual("Head", [0, 0.55, 0], [0.24, 0.24, 0.24], "dollSkin", shape="sphere"),
        visual("EyeL", [-0.05, 0.57, 0.11], [0.035, 0.035, 0.035], "dollEyes", shape="sphere"),
        visual("EyeR", [0.05, 0.57, 0.11], [0.035, 0.035, 0.035], "dollEyes", shape="sphere"),
    ])


def rat_body():
    return [
        visual("Body", [0, 0.1, 0], [0.16, 0.34, 0.16], "ratFur", shape="capsule", rot=[90, 0, 0]),
        visual("Head", [0, 0.11, 0.2], [0.11, 0.1, 0.13], "ratFur", shape="sphere"),
        visual("EyeL", [-0.035, 0.14, 0.25], [0.02, 0.02, 0.02], "ratEyes", shape="sphere"),
        visual("EyeR", [0.035, 0.14, 0.25], [0.02, 0.02, 0.02], "ratEyes", shape="sphere"),
        visual("Tail", [0, 0.05, -0.34], [0.02, 0.02, 0.34], "ratTail"),
    ]


def rat(name, pos, home, yaw=0):
    return obj(name, pos=pos, rot=[0, yaw, 0],
               comps=[{"type": "Rat", "moveSpeed": 1.4, "pickupDistance": 0.7, "homePoint": ref(home)}],
               children=rat_body())


# --- The house ---------------------------------------------------------------------------

def house():
    objs = []

    # Floors (walkable), per room, and the ceiling (drawn only).
    floors = [
        ("Foyer", 0, -8, 8, -CORRIDOR, "woodFloor"), ("Living", 8, -8, 16, -CORRIDOR, "carpet"),
        ("Kitchen", 0, CORRIDOR, 8, 8, "tileFloor"), ("Dining", 8, CORRIDOR, 16, 8, "woodFloor"),
        ("Study", 16, CORRIDOR, 24, 8, "woodFloor"), ("Bathroom", 24, CORRIDOR, 32, 8, "tileFloor"),
        ("Bedroom", 16, -8, 32, -CORRIDOR, "carpet"), ("Nursery", 32, CORRIDOR, 40, 8, "woodFloor"),
        ("Playroom", 32, -8, 40, -CORRIDOR, "carpet"), ("Corridor", 0, -CORRIDOR, 40, CORRIDOR, "woodFloor"),
        ("Antechamber", 40, -4, 46, 4, "stone"), ("Vault", 46, -3, 52, 3, "stone"),
    ]
    objs.append(obj("Floors", children=[floor(n, x0, z0, x1, z1, m) for n, x0, z0, x1, z1, m in floors]))
    objs.append(obj("Ceiling", children=[
        visual("House", [20, WALL_H + 0.05, 0], [40.4, 0.1, 16.4], "ceiling"),
        visual("Antechamber", [43, WALL_H + 0.05, 0], [6.4, 0.1, 8.4], "stone"),
        visual("Vault", [49, WALL_H + 0.05, 0], [6.4, 0.1, 6.4], "stone"),
    ]))

    # Walls: static boxes, obstacles of the mesh (navArea "auto").
    walls = []
    walls += wall_run("OuterNorth", "x", 8, 0, 40, "plaster")
    walls += wall_run("OuterSouth", "x", -8, 0, 40, "plaster")
    walls += wall_run("OuterWest", "z", 0, -8, 8, "plaster")
    walls += wall_run("OuterEastN", "z", 40, CORRIDOR, 8, "plaster")
    walls += wall_run("OuterEastS", "z", 40, -8, -CORRIDOR, "plaster")
    walls += wall_run("CorridorNorth", "x", CORRIDOR, 0, 40, "wallpaperRed",
                      gaps=[(4, DOOR_W), (12, DOOR_W), (20, DOOR_W), (28, DOOR_W), (36, DOOR_W)])
    walls += wall_run("CorridorSouth", "x", -CORRIDOR, 0, 40, "wallpaperRed",
                      gaps=[(4, DOOR_W), (12, DOOR_W), (22, DOOR_W), (36, DOOR_W)])
    walls += wall_run("KitchenDining", "z", 8, CORRIDOR, 8, "wallpaperGreen", gaps=[(4.8, 1.2)])
    walls += wall_run("FoyerLiving", "z", 8, -8, -CORRIDOR, "wallpaperGreen", gaps=[(-4.6, 1.2)])
    walls += wall_run("AreaOneTwoN", "z", 16, CORRIDOR, 8, "wallpaperGrey")
    walls += wall_run("AreaOneTwoS", "z", 16, -8, -CORRIDOR, "wallpaperGrey")
    walls += wall_run("StudyBath", "z", 24, CORRIDOR, 8, "wallpaperGrey")
    walls += wall_run("AreaTwoThreeN", "z", 32, CORRIDOR, 8, "wallpaperGrey")
    walls += wall_run("AreaTwoThreeS", "z", 32, -8, -CORRIDOR, "wallpaperGrey")
    walls += wall_run("AnteNorth", "x", 4, 40, 46, "stone")
    walls += wall_run("AnteSouth", "x", -4, 40, 46, "stone")
    walls += wall_run("AnteEast", "z", 46, -4, 4, "stone", gaps=[(0, 2.0)], door_height=2.6)
    walls += wall_run("VaultNorth", "x", 3, 46, 52, "stone")
    walls += wall_run("VaultSouth", "x", -3, 46, 52, "stone")
    walls += wall_run("VaultEast", "z", 52, -3, 3, "stone")
    objs.append(obj("Walls", children=walls))

    objs.append(obj("Windows", children=[
        window("KitchenWindow", [2.5, 1.6, 7.88], "x"), window("DiningWindow", [12, 1.6, 7.88], "x"),
        window("StudyWindow", [18.5, 1.6, 7.88], "x"), window("NurseryWindow", [37.5, 1.6, 7.88], "x"),
        window("FoyerWindow", [0.12, 1.6, -4.6], "z"), window("LivingWindow", [12, 1.6, -7.88], "x"),
        window("BedroomWindow", [29.5, 1.6, -7.88], "x"), window("PlayroomWindow", [34, 1.6, -7.88], "x"),
    ]))

    # Corridor doors: closed while their mission runs, open leaves shown when it is done.
    objs.append(obj("Doors", children=[
        door_frame("FrameA", 16, "DoorA"), door_frame("FrameB", 32, "DoorB"), door_frame("FrameC", 40, "DoorC"),
        corridor_door("DoorA", 16), corridor_door("DoorB", 32), corridor_door("DoorC", 40, "oldWood"),
        opened_door("DoorAOpen", 16, False), opened_door("DoorBOpen", 32, False), opened_door("DoorCOpen", 40, True),
        # The front door the player came in by: locked for the night.
        obj("FrontDoor", pos=[4, 1.2, -7.86], comps=[mesh("doorWood", size=[1.3, 2.4, 0.08])], children=[
            visual("Knob", [0.5, -0.1, 0.06], [0.07, 0.07, 0.07], "brass", shape="sphere"),
            visual("Chain", [0.3, 0.2, 0.06], [0.5, 0.04, 0.02], "rust"),
        ]),
    ]))

    objs.append(obj("Lamps", children=[
        lamp("FoyerLamp", [4, 2.45, -4.6], intensity=1.0, range_=5.5),
        lamp("LivingLamp", [12, 1.0, -7.45], (1.0, 0.6, 0.32), 0.8, 4.5, hanging=False),
        lamp("KitchenLamp", [4, 2.5, 4.6], (0.7, 0.95, 0.6), 0.7, 5.0, bulb="bulbSick"),
        lamp("DiningLamp", [12, 2.35, 4.6], intensity=0.75, range_=5.0),
        lamp("CorridorLamp1", [8, 2.6, 0], intensity=0.55, range_=4.0),
        lamp("CorridorLamp2", [24, 2.6, 0], (0.6, 0.75, 1.0), 0.5, 4.0, bulb="bulbCold"),
        lamp("CorridorLamp3", [37, 2.6, 0], (1.0, 0.3, 0.2), 0.5, 3.5, bulb="bulbRed"),
        lamp("StudyLamp", [22.4, 1.0, 7.4], (1.0, 0.7, 0.35), 0.9, 4.0, hanging=False),
        lamp("BathroomLamp", [28, 2.5, 4.6], (0.6, 0.75, 1.0), 0.6, 4.5, bulb="bulbCold"),
        lamp("BedroomLamp", [20, 2.4, -4.6], (1.0, 0.55, 0.3), 0.6, 5.0),
        lamp("BedsideLamp", [23.4, 0.85, -7.4], (1.0, 0.6, 0.3), 0.6, 3.0, hanging=False),
        lamp("NurseryLamp", [36, 2.4, 4.6], (1.0, 0.45, 0.55), 0.55, 4.5, bulb="bulbRed"),
        lamp("PlayroomLamp", [36, 2.4, -4.6], (0.7, 0.95, 0.6), 0.5, 4.5, bulb="bulbSick"),
        lamp("AnteLamp", [43, 2.6, 0], (1.0, 0.2, 0.1), 0.8, 5.0, bulb="bulbRed"),
        lamp("VaultLamp", [49, 2.6, 0], (0.3, 1.0, 0.45), 0.7, 5.0, bulb="exitGreen"),
    ]))

    # Furniture: static obstacles the mesh walks around. Items lie on their edges.
    objs.append(obj("Foyer", children=[
        solid("CoatStand", [0.6, 0.9, -7.4], [0.35, 1.8, 0.35], "darkWood"),
        solid("Bench", [7.4, 0.25, -6.9], [0.6, 0.5, 1.4], "oldWood"),
        visual("Rug", [4, 0.005, -5.2], [3.0, 0.01, 4.0], "carpet", shape="plane"),
        visual("Portrait", [7.88, 1.8, -5.5], [0.03, 0.9, 0.7], "sepia"),
    ]))
    objs.append(obj("Kitchen", children=[
        solid("Counter", [5.25, 0.45, 7.6], [4.5, 0.9, 0.6], "oldWood"),
        visual("CounterTop", [5.25, 0.91, 7.6], [4.6, 0.04, 0.66], "stone"),
        solid("Stove", [1.2, 0.45, 7.55], [1.0, 0.9, 0.7], "metal"),
        solid("KitchenTable", [4.5, 0.38, 3.8], [1.6, 0.76, 1.0], "oldWood"),
        solid("Fridge", [7.55, 0.95, 2.2], [0.7, 1.9, 0.8], "porcelain"),
        visual("RatHoleA", [0.12, 0.1, 5.0], [0.04, 0.16, 0.22], "darkWood"),
        obj("RatHomeA", pos=[0.45, 0, 5.0]),
    ]))
    objs.append(obj("Dining", children=[
        solid("DiningTable", [12, 0.38, 4.8], [2.6, 0.76, 1.2], "darkWood"),
        solid("Sideboard", [15.55, 0.5, 4.8], [0.6, 1.0, 2.2], "oldWood"),
        visual("CandleA", [11.4, 0.87, 4.8], [0.05, 0.18, 0.05], "wax", shape="cylinder"),
        visual("FlameA", [11.4, 0.99, 4.8], [0.03, 0.05, 0.03], "candleFlame", shape="sphere"),
    ]))
    objs.append(obj("Living", children=[
        solid("Sofa", [10, 0.4, -3.2], [2.4, 0.8, 0.9], "fabricBlue"),
        solid("SideTable", [14.5, 0.3, -7.3], [0.8, 0.6, 0.8], "darkWood"),
        solid("Armchair", [14.6, 0.45, -3.2], [1.0, 0.9, 1.0], "carpet"),
        solid("LampTable", [12, 0.42, -7.45], [0.6, 0.84, 0.6], "darkWood"),
        solid("Fireplace", [8.45, 0.7, -6.6], [0.7, 1.4, 1.8], "stone"),
        obj("FireGlow", pos=[8.85, 0.35, -6.6], comps=[mesh("bulbRed", size=[0.05, 0.2, 1.0]),
                                                       light("point", (1.0, 0.35, 0.1), 0.5, 2.5)]),
        visual("RatHoleB", [10, 0.1, -7.88], [0.22, 0.16, 0.04], "darkWood"),
        obj("RatHomeB", pos=[10, 0, -7.55]),
    ]))
    objs.append(obj("Study", children=[
        solid("Desk", [21.5, 0.38, 7.3], [1.6, 0.76, 0.8], "darkWood"),
        solid("Bookcase", [23.6, 1.1, 4.2], [0.5, 2.2, 2.4], "oldWood"),
        solid("Chair", [21.5, 0.45, 6.3], [0.5, 0.9, 0.5], "oldWood"),
        visual("RatHoleC", [16.12, 0.1, 6.3], [0.04, 0.16, 0.22], "darkWood"),
        obj("RatHole", pos=[16.45, 0, 6.3], rot=[0, 90, 0]),
        switch_assembly("RatSwitch", "Study/RatSwitch", [16.12, 1.2, 3.4], 90, False, "Press me", spawn="Study/RatHole",
                        extra_children=[obj("Hint", pos=[0, 0.75, 0.06], children=[
                            visual("Arrow", [0, 0, 0], [0.3, 0.3, 0.02], "hintGlow", shape="sphere"),
                            obj("HintLight", pos=[0, 0, 0.25], comps=[light("point", (0.35, 1.0, 0.45), 0.6, 2.0)]),
                        ])]),
    ]))
    objs.append(obj("Bathroom", children=[
        solid("Tub", [26.2, 0.3, 6.9], [2.6, 0.6, 1.4], "porcelain"),
        solid("Sink", [31.45, 0.45, 4.8], [0.7, 0.9, 1.2], "porcelain"),
        visual("Mirror", [31.88, 1.6, 4.8], [0.03, 0.8, 0.6], "moonGlass"),
        solid("Toilet", [31.5, 0.2, 2.3], [0.6, 0.4, 0.6], "porcelain"),
    ]))
    objs.append(obj("Bedroom", children=[
        solid("Bed", [25, 0.3, -6.6], [2.0, 0.6, 2.4], "darkWood"),
        visual("Sheet", [25, 0.62, -6.45], [1.9, 0.06, 2.0], "linen"),
        visual("Pillow", [25, 0.7, -7.45], [1.2, 0.12, 0.4], "linen"),
        solid("Nightstand", [26.6, 0.3, -7.4], [0.6, 0.6, 0.6], "oldWood"),
        solid("BedsideTable", [23.4, 0.3, -7.4], [0.6, 0.6, 0.6], "oldWood"),
        solid("Wardrobe", [17.0, 1.1, -7.5], [1.6, 2.2, 0.8], "darkWood"),
        solid("Dresser", [31.5, 0.5, -4.6], [0.7, 1.0, 1.6], "oldWood"),
        visual("Stain", [21, 0.004, -3.4], [1.4, 0.01, 1.0], "bloodStain", shape="cylinder"),
    ]))
    objs.append(obj("Nursery", children=[
        solid("Crib", [36, 0.45, 7.2], [1.6, 0.9, 0.9], "linen"),
        solid("NurseryDresser", [32.5, 0.45, 3.5], [0.6, 0.9, 1.2], "oldWood"),
        solid("RockingChair", [38.8, 0.5, 3.0], [0.8, 1.0, 0.8], "darkWood"),
        visual("Mobile", [36, 2.2, 7.2], [0.5, 0.05, 0.5], "toyPink", shape="cylinder"),
    ]))
    objs.append(obj("Playroom", children=[
        solid("Shelf", [39.6, 0.6, -4.0], [0.6, 1.2, 2.0], "oldWood"),
        solid("ToyChest", [33.0, 0.3, -7.3], [1.2, 0.6, 0.8], "rust"),
        solid("Dollhouse", [37.0, 0.5, -7.4], [1.2, 1.0, 0.7], "wallpaperRed"),
        visual("Blocks", [34.8, 0.1, -3.0], [0.2, 0.2, 0.2], "toyPink"),
    ]))

    # The antechamber: the three-button chain (the last mission's button point, with the x-ray
    # marker above it), the dolls that appear one by one, and the big door.
    buttons = []
    for i, x in enumerate([0.45, 0.0, -0.45]):
        buttons.append(obj(f"B{i + 1}", pos=[x, 1.3, 0.05], comps=[
            # Deep towards the room, so a hand reaching from a step back still touches it.
            box_collider([0.34, 0.34, 0.7], center=[0, 0, 0.28], static=False, trigger=True),
            {"type": "ButtonTrigger", "manager": ref("Antechamber/ButtonChain")},
            mesh("buttonGlow", shape="cylinder", size=[0.16, 0.16, 0.06], offset=[0, 0, 0])]))
    chain = obj("ButtonChain", pos=[43, 0, 3.88], rot=[0, 180, 0], active=False, comps=[
        {"type": "ButtonSequenceManager",
         "button1": ref("Antechamber/ButtonChain/B1"), "button2": ref("Antechamber/ButtonChain/B2"),
         "button3": ref("Antechamber/ButtonChain/B3"), "doorAnimator": ref("Antechamber/BigDoor"),
         "triggerAudioSource": ref("Antechamber/ButtonChain"), "triggerSound": "buttonPress",
         "doorAudioSource": ref("Antechamber/BigDoor"), "doorOpenSound": "bigDoorOpen"},
        *placed_source(1.5, 20.0)],
        children=[visual("Plate", [0, 1.3, 0.015], [1.5, 0.5, 0.03], "metal")] + buttons + [
            obj("XrayMarker", pos=[0, 2.1, 0.05], comps=[{"type": "OnceActive"},
                                                        mesh("xrayEye", shape="sphere", size=[0.3, 0.16, 0.05])],
                children=[obj("Glow", pos=[0, 0, 0.2], comps=[light("point", (0.3, 0.8, 1.0), 0.6, 2.5)])]),
        ])
    dolls = obj("BabyDolls", pos=[43, 0, 0], active=False, comps=[
        {"type": "Babies", "babiesPrefab": ref("Antechamber/BabyDolls")}], children=[
        doll("Doll1", [-2.4, 0, 3.3], 180), doll("Doll2", [-0.8, 0, -3.4], 0), doll("Doll3", [0.9, 0, -3.4], 0),
        doll("Doll4", [2.4, 0, 3.3], 180), doll("Doll5", [2.6, 0, -1.6], -90),
    ])
    big_door = obj("BigDoor", pos=[46, 1.3, 0], comps=[
        box_collider([0.25, 2.6, 2.0], nav="none"), mesh("rust", size=[0.25, 2.6, 2.0]),
        {"type": "Animator",
         "states": [{"name": "closed", "hasPose": True, "position": [46, 1.3, 0], "duration": 1.0},
                    {"name": "open", "hasPose": True, "position": [46, 3.95, 0], "duration": 2.4}],
         "parameters": [{"name": "bigdoor", "value": False}],
         "transitions": [{"parameter": "bigdoor", "value": True, "state": "open"}],
         "defaultState": "closed"},
        *placed_source(2.5, 35.0)], children=[
        visual("Bands", [0, 0.6, 0], [0.29, 0.12, 2.02], "metal"),
        visual("Bands2", [0, -0.6, 0], [0.29, 0.12, 2.02], "metal"),
        visual("Seal", [-0.14, 0.0, 0], [0.02, 0.3, 0.3], "bulbRed", shape="cylinder", rot=[0, 0, 90]),
    ])
    # The antechamber holds a chain, dolls and the door; its own path prefixes their links.
    objs.append(obj("Antechamber", children=[chain, dolls, big_door]))

    # The vault: the escape switch, and the sign over it.
    objs.append(obj("Vault", children=[
        visual("ExitSign", [51.88, 2.45, 0], [0.04, 0.3, 0.8], "exitGreen"),
        visual("Scratches", [51.895, 1.0, -1.4], [0.01, 0.9, 0.12], "bloodStain"),
        visual("Scratches2", [51.895, 1.05, -1.2], [0.01, 1.0, 0.08], "bloodStain"),
    ]))
    objs.append(switch_assembly("EscapeSwitch", "EscapeSwitch", [51.88, 1.25, 0], -90, True, "Escape"))

    return objs


def items_and_decoys():
    children = [item(*i) for i in ITEMS]
    # What the rats go for first: each lies nearer to its rat than any mission item.
    children += [
        decoy("Cheese", "cheese", "box", [0.14, 0.08, 0.1], [2.5, 0.04, 5.6]),
        decoy("Bone", "bone", "capsule", [0.06, 0.28, 0.06], [11.2, 0.04, -5.6]),
        decoy("Cheese", "cheese", "box", [0.14, 0.08, 0.1], [17.6, 0.04, 5.7]),
        decoy("Cheese", "cheese", "box", [0.14, 0.08, 0.1], [18.2, 0.04, 4.6]),
    ]
    return obj("Items", children=children)


def player():
    return obj("Player", tag="Player", pos=[4, 0, -6.8], rot=[0, 0, 0], comps=[
        {"type": "CharacterMover", "radius": 0.3, "height": 1.8},
        box_collider([0.5, 1.8, 0.5], center=[0, 0.9, 0], static=False),
        {"type": "PlayerHealth", "health": 100},
        {"type": "FirstPersonController", "walkSpeed": 2.2, "runSpeed": 4.0, "camera": ref("Player/Camera"),
         "interactDistance": 2.0, "promptLabel": ref("HUD/Prompt")},
        {"type": "PickUpInteraction", "pickDistance": 2.2, "holdOffset": [0, -0.3, 0.8], "pickPrompt": "Take",
         "onPick": [bind("GameLogic", "ShowCurrentDropZone", "ShowDropZone")]},
        {"type": "LookSettings"},
        # The player's own sounds (heartbeat, hurt) come from inside the head.
        *flat_source("Sound", 0.9),
        {"type": "Heartbeat", "beatSound": "heartbeat", "hearRange": 16, "panicRange": 2.5},
    ], children=[
        obj("Camera", pos=[0, 1.62, 0], comps=[{"type": "Camera", "fieldOfView": 68, "nearClip": 0.05,
                                                 "farClip": 40},
                                                {"type": "AudioListener"}, {"type": "CameraShake"}], children=[
            obj("Flashlight", pos=[0.18, -0.12, 0.05], rot=[1.5, -1.5, 0],
                comps=[light("spot", (1.0, 0.93, 0.78), 2.6, 13.0, spot=46)]),
            obj("Hands", tag="Hands", pos=[0, -0.3, 0.2], comps=[{"type": "SphereCollider", "radius": 0.1},
                                                                 {"type": "PlayerHands", "reachDistance": 0.6,
                                                                  "reachTime": 0.25}],
                children=[visual("Hand", [0, 0, 0], [0.09, 0.05, 0.16], "linen")]),
        ]),
    ])


def game_logic():
    missions = []
    for m in MISSIONS:
        missions.append({
            "items": [{"objectName": n, "objectSprite": ICON[n]} for n in m["items"]],
            "missionUIImageSlots": [ref(f"HUD/MissionBar/Slot{i}") for i in range(len(m["items"]))],
            "tickObjects": [ref(f"HUD/MissionBar/Tick{i}") for i in range(len(m["items"]))],
            "buttonPoints": [ref(p) for p in m["points"]],
            "dropZone": ref(f"DropZones/{m['zone']}"),
            "dummyDoor": ref(f"Doors/{m['door']}"),
            "doorAnimator": ref(f"Doors/{m['open']}"),
            "spawnPoint": ref(m["spawn"]) if m["spawn"] else None,
        })
    return obj("GameLogic", comps=[
        {"type": "MissionManager", "missions": missions,
         "acceptedPanel": ref("HUD/AcceptedPanel"), "rejectedPanel": ref("HUD/RejectedPanel"),
         "missionCompletePanel": ref("HUD/MissionCompletePanel"), "pausePanel": ref("HUD/PausePanel"),
         "failPanel": ref("HUD/FailPanel"), "bloodPanel": ref("HUD/BloodPanel"),
         "loadingPanel": ref("HUD/LoadingPanel"), "interactionButton": ref("HUD/Prompt"),
         "closeButton": ref("HUD/PauseButton"),
         "audioSource": ref("GameLogic"), "acceptedSound": "accept", "rejectedSound": "reject", "dieSound": "die",
         "FillBar": ref("HUD/LoadingPanel/Bar/Fill"), "percentageText": ref("HUD/LoadingPanel/Percent"),
         "timeToLoad": 4},
        *flat_source("Sound"),
        {"type": "ShowCurrentDropZone"},
    ], children=[
        # At the first run's music volume (one half) the drone sounds at 0.45.
        obj("Ambience", comps=flat_source("Music", 0.9, clip="houseDrone", loop=True, playOnAwake=True)),
        obj("UiClicks", comps=flat_source("Sound", 0.8, clip="uiClick")),
    ])


# --- The screen (1280 x 720 reference) ------------------------------------------------------

def text(name, label, size, pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), font=28, color=(0.9, 0.86, 0.8, 1),
         align="center", active=None):
    return obj(name, active=active, comps=[{"type": "Text", "anchor": list(anchor), "pivot": list(pivot),
                                            "position": list(pos), "size": list(size), "text": label,
                                            "fontSize": font, "color": list(color), "alignment": align,
                                            "raycastTarget": False}])


def image(name, size=(100, 100), pos=(0, 0), anchor=(0.5, 0.5), pivot=(0.5, 0.5), sprite="solid",
          color=(1, 1, 1, 1), stretch=False, active=None, children=None, extra=None, raycast=False):
    c = {"type": "Image", "sprite": sprite, "color": list(color), "raycastTarget": raycast}
    if stretch:
        c["stretch"] = True
    else:
        c.update({"anchor": list(anchor), "pivot": list(pivot), "position": list(pos), "size": list(size)})
    comps = [c] + (extra or [])
    return obj(name, active=active, comps=comps, children=children)


def button(name, label, op, pos, size=(320, 64), color=(0.28, 0.05, 0.05, 1)):
    return obj(name, comps=[{"type": "Button", "anchor": [0.5, 0.5], "position": list(pos), "size": list(size),
                             "onClick": [bind("GameLogic/UiClicks", "AudioSource", "Play"),
                                         bind("GameLogic", "MissionManager", op)]}],
               children=[image("Background", sprite="panel", color=color, stretch=True),
                         text("Label", label, size, font=28)])


def interstitial(*switches):
    """The interstitial placement of a panel: asks for an ad each time the panel is shown."""
    c = {"type": "ShowInterstitialAdsScipt"}
    c.update({switch: True for switch in switches})
    return c


def break_button(name, label, op, pos, color=(0.28, 0.05, 0.05, 1)):
    return obj(name, comps=[{"type": "Button", "anchor": [0.5, 0.5], "position": list(pos), "size": [360, 64],
                             "onClick": [bind("GameLogic/UiClicks", "AudioSource", "Play"),
                                         bind("HUD/AdBreak", "InapLoop", op)]}],
               children=[image("Background", sprite="panel", color=color, stretch=True),
                         text("Label", label, (360, 64), font=26)])


def break_panel(name, title, line, first, second):
    """One panel of the gameplay ad break: the game is frozen behind it until a button is pressed."""
    return obj(name, active=False, comps=[{"type": "UIElement", "stretch": True}], children=[
        image("Dim", stretch=True, color=(0, 0, 0, 0.82), raycast=True),
        image("Box", (760, 360), (0, 10), sprite="panel", color=(0.05, 0.04, 0.05, 0.96)),
        text("Title", title, (720, 80), (0, 120), font=52, color=(0.78, 0.12, 0.1, 1)),
        text("Line", line, (700, 40), (0, 60), font=24, color=(0.75, 0.68, 0.62, 1)),
        first, second,
    ])


def ad_break():
    """The gameplay ad break: its countdown label under the health bar, the overlay of the last
    seconds and the break panels. Last child of the HUD, so it draws above every other panel."""
    panels = [
        break_panel("BreakPanel0", "A SHORT BREAK", "The house can wait a moment. Can you?",
                    break_button("AdButton", "Watch an ad, then go on", "InapCross", (0, -20)),
                    break_button("GoOnButton", "Go on", "Cross", (0, -100), color=(0.12, 0.11, 0.12, 1))),
        break_panel("BreakPanel1", "THE HOUSE HOLDS ITS BREATH", "Something stopped on the stairs. Listen.",
                    break_button("GoOnButton", "Go on", "Cross", (0, -20), color=(0.12, 0.11, 0.12, 1)),
                    break_button("AdButton", "Watch an ad, then go on", "InapCross", (0, -100))),
    ]
    return obj("AdBreak", comps=[
        {"type": "UIElement", "stretch": True, "raycastTarget": False},
        {"type": "InapLoop", "inappanels": [ref(f"HUD/AdBreak/{p['name']}") for p in panels],
         "adbreak": ref("HUD/AdBreak/Overlay"), "breaktime": ref("HUD/AdBreak/Overlay/Seconds", "Text"),
         "time": ref("HUD/AdBreak/AdIn", "Text")}], children=[
        text("AdIn", "", (250, 26), (-112, -84), anchor=(1, 1), pivot=(1, 1), font=18,
             color=(0.62, 0.58, 0.54, 0.85), align="right"),
        # Under the label, clear of the objective line and the level's messages.
        image("Overlay", (300, 80), (-24, -116), anchor=(1, 1), pivot=(1, 1), sprite="panel",
              color=(0.05, 0.04, 0.05, 0.88), active=False,
              children=[text("Caption", "An ad break in", (280, 30), (0, 16), font=20,
                             color=(0.75, 0.68, 0.62, 1)),
                        text("Seconds", "", (280, 36), (0, -16), font=30, color=(0.85, 0.1, 0.08, 1))]),
        *panels,
    ])


def message_panel(name, label, seconds, color, pos=(0, -40), size=(660, 72), anchor=(0.5, 1), pivot=(0.5, 1),
                  font=26, extra=()):
    return obj(name, active=False, comps=[
        {"type": "UIElement", "anchor": list(anchor), "pivot": list(pivot), "position": list(pos),
         "size": list(size), "raycastTarget": False},
        # The mission manager only ever shows these; they hide themselves.
        {"type": "offobject", "off": True, "destory": False, "time": seconds}, *extra],
        children=[image("Background", sprite="panel", color=color, stretch=True),
                  text("Label", label, size, font=font)])


INTRO = "Night falls. The house wants back what it hid: carry each thing to its red circle."


def hud():
    bar = []
    for i in range(3):
        x = 8 + 40 + i * 92
        bar.append(image(f"Frame{i}", (84, 84), (x, 0), anchor=(0, 0.5), sprite="slotFrame",
                         color=(1, 1, 1, 1)))
    for i in range(3):
        x = 8 + 40 + i * 92
        bar.append(image(f"Slot{i}", (62, 62), (x, 0), anchor=(0, 0.5), sprite=ICON["RustyKey"], active=False))
    for i in range(3):
        x = 8 + 40 + i * 92 + 26
        bar.append(image(f"Tick{i}", (40, 40), (x, -24), anchor=(0, 0.5), sprite="tick", active=False))

    return obj("HUD", comps=[{"type": "Canvas", "referenceSize": [1280, 720], "sortOrder": 0}], children=[
        image("BloodPanel", stretch=True, color=(0.55, 0.0, 0.0, 0.42), active=False),
        obj("MissionBar", comps=[{"type": "UIElement", "anchor": [0, 1], "pivot": [0, 1], "position": [20, -20],
                                  "size": [300, 96], "raycastTarget": False}], children=bar),
        image("Vignette", stretch=True, sprite="vignette", color=(0.42, 0.0, 0.0, 0.0)),
        obj("Objective", comps=[
            {"type": "Text", "anchor": [0, 1], "pivot": [0, 1], "position": [24, -124], "size": [640, 56],
             "text": "Carry what the house hid into the red circle", "fontSize": 20,
             "color": [0.78, 0.72, 0.66, 0.92], "alignment": "left", "raycastTarget": False},
            {"type": "ObjectiveHint", "pickUp": ref("Player"), "searchHints": SEARCH, "dropZoneHints": ZONE_AT,
             "finalHint": FINAL_HINT}]),
        obj("Health", comps=[
            {"type": "UIElement", "anchor": [1, 1], "pivot": [1, 1], "position": [-112, -40], "size": [250, 36],
             "raycastTarget": False},
            {"type": "HealthDisplay", "playerHealth": ref("Player"), "fillBar": ref("HUD/Health/Bar/Fill"),
             "vignette": ref("HUD/Vignette"), "hurtSound": "hurt", "audioSource": ref("Player"),
             "shake": ref("Player/Camera")}], children=[
            image("Heart", (30, 30), (0, 0), anchor=(0, 0.5), pivot=(0, 0.5), sprite="heart"),
            obj("Bar", comps=[{"type": "UIElement", "anchor": [1, 0.5], "pivot": [1, 0.5], "position": [0, 0],
                               "size": [206, 14], "raycastTarget": False}], children=[
                image("Back", stretch=True, sprite="panel", color=(0.06, 0.03, 0.03, 0.85)),
                obj("Fill", comps=[{"type": "Image", "stretch": True, "sprite": "panel",
                                    "color": [0.72, 0.08, 0.06, 1], "filled": True, "fillAmount": 1,
                                    "raycastTarget": False}]),
            ]),
        ]),
        text("Prompt", "", (700, 44), (0, 150), anchor=(0.5, 0), pivot=(0.5, 0), font=26,
             color=(0.95, 0.9, 0.78, 1)),
        obj("PauseButton", comps=[{"type": "Button", "anchor": [1, 1], "pivot": [1, 1], "position": [-24, -24],
                                   "size": [72, 72],
                                   "onClick": [bind("GameLogic/UiClicks", "AudioSource", "Play"),
                                               bind("GameLogic", "MissionManager", "Pause")]}],
            children=[image("Background", sprite="slotFrame", stretch=True),
                      image("BarL", (12, 34), (-9, 0), sprite="pauseIcon", color=(0.88, 0.84, 0.76, 1)),
                      image("BarR", (12, 34), (9, 0), sprite="pauseIcon", color=(0.88, 0.84, 0.76, 1))]),
        message_panel("AcceptedPanel", "It fits. Something in the house goes quiet.", 2.5,
                      (0.06, 0.2, 0.08, 0.9)),
        message_panel("RejectedPanel", "That does not belong here.", 2.5, (0.3, 0.04, 0.04, 0.9)),
        message_panel("MissionCompletePanel", "A door has opened somewhere in the dark...", 3.5,
                      (0.05, 0.05, 0.07, 0.92), pos=(0, 80), size=(900, 120), anchor=(0.5, 0.5),
                      pivot=(0.5, 0.5), font=28,
                      extra=[{"type": "MissionCompleteMessage", "label": ref("HUD/MissionCompletePanel/Label"),
                              "messages": OPENED},
                             # It tells the next mission in: that mission's intro, and a level done.
                             interstitial("IsSecondGameIntroAd", "IsLevelCompleteAds")]),
        # The night's first words, shown as the level starts; they go by themselves.
        obj("IntroPanel", comps=[
            {"type": "UIElement", "anchor": [0.5, 0.5], "pivot": [0.5, 0.5], "position": [0, 80],
             "size": [900, 120], "raycastTarget": False},
            {"type": "offobject", "off": True, "destory": False, "time": 4.5},
            interstitial("IsFirstGameIntroAd")], children=[
            image("Background", sprite="panel", color=(0.05, 0.05, 0.07, 0.92), stretch=True),
            text("Label", INTRO, (900, 120), font=28)]),
        obj("PausePanel", active=False, comps=[{"type": "UIElement", "stretch": True}, interstitial("IsPauesAds")],
            children=[
            image("Dim", stretch=True, color=(0, 0, 0, 0.78), raycast=True),
            text("Title", "PAUSED", (700, 100), (0, 170), font=72, color=(0.78, 0.12, 0.1, 1)),
            button("ResumeButton", "Resume", "Resume", (0, 40)),
            button("RetryButton", "Start over", "Retry", (0, -40)),
            button("HomeButton", "Main menu", "Home", (0, -120)),
        ]),
        obj("FailPanel", active=False, comps=[{"type": "UIElement", "stretch": True}, interstitial("IsLevelFailAds")],
            children=[
            image("Dim", stretch=True, color=(0.1, 0, 0, 0.88), raycast=True),
            text("Title", "YOU DID NOT SURVIVE THE NIGHT", (1100, 100), (0, 150), font=60,
                 color=(0.85, 0.1, 0.08, 1)),
            text("Subtitle", "The house keeps what it catches.", (900, 40), (0, 80), font=26,
                 color=(0.75, 0.68, 0.62, 1)),
            button("RetryButton", "Try again", "Retry", (0, -20)),
            button("HomeButton", "Main menu", "Home", (0, -100)),
        ]),
        obj("LoadingPanel", active=False, comps=[{"type": "UIElement", "stretch": True},
                                                 interstitial("IsGameOtherAds")], children=[
            image("Black", stretch=True, color=(0.01, 0.01, 0.015, 1), raycast=True),
            text("Caption", "Loading...", (600, 60), (0, 60), font=40, color=(0.8, 0.75, 0.7, 1)),
            obj("Bar", comps=[{"type": "UIElement", "anchor": [0.5, 0.5], "position": [0, -20],
                               "size": [640, 24], "raycastTarget": False}], children=[
                image("Back", stretch=True, color=(0.12, 0.1, 0.1, 1)),
                obj("Fill", comps=[{"type": "Image", "stretch": True, "sprite": "solid",
                                    "color": [0.62, 0.08, 0.06, 1], "filled": True, "fillAmount": 0,
                                    "raycastTarget": False}]),
            ]),
            text("Percent", "0%", (200, 40), (0, -70), font=28, color=(0.8, 0.75, 0.7, 1)),
        ]),
        ad_break(),
    ])


def build():
    return {
        "assets": {"materials": MATERIALS, "sprites": SPRITES, "clips": CLIPS},
        "prefabs": [obj("Rat", comps=[{"type": "Rat", "moveSpeed": 1.6, "pickupDistance": 0.7}],
                        children=rat_body())],
        "objects": [
            game_logic(),
            player(),
            *house(),
            items_and_decoys(),
            obj("DropZones", children=[drop_zone(z, p) for z, p in ZONES]),
            obj("ZoneMarks", children=[zone_mark(f"{z}Mark", z, p) for z, p in ZONES]),
            obj("Rats", children=[rat("Rat", [0.6, 0, 5.0], "Kitchen/RatHomeA", 90),
                                  rat("Rat", [10, 0, -7.4], "Living/RatHomeB", 0)]),
            # Walking past the first door reveals the running mission's button points.
            obj("CorridorThreshold", pos=[17.6, 0, 0], comps=[
                box_collider([1.2, 2.4, 2.2], center=[0, 1.2, 0], trigger=True), {"type": "EnterTriggerOff"}]),
            obj("Ghost", pos=[29.5, 1.4, 5.6], active=False, comps=[
                {"type": "Ghost", "moveSpeed": 2.6, "attackDistance": 1.5, "attackCooldown": 2.0},
                mesh("ghostVeil", shape="capsule", size=[0.6, 1.7, 0.5])], children=[
                visual("Face", [0, 0.55, 0.2], [0.34, 0.3, 0.1], "ghostEyes", shape="sphere"),
                obj("Cold", pos=[0, 0.2, 0.4], comps=[light("point", (0.5, 0.65, 1.0), 0.7, 3.0)]),
            ]),
            obj("Monster", pos=MONSTER_AT, rot=[0, -90, 0], comps=[{"type": "ModeSelector"}],
                children=[monster(0), monster(1), monster(2)]),
            hud(),
        ],
    }


if __name__ == "__main__":
    dump(build(), OUT)
    print("wrote", os.path.relpath(OUT, ROOT))
