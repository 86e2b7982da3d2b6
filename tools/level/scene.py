"""Small builders for scene files: objects, components and level geometry as plain dicts.

Everything is metres, floor tops at y = 0, yaw in degrees (0 looks down +Z). The scene
loader's format is described at the top of src/platform/engine/SceneLoader.cpp.
"""

import json


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 4) for v in rot]
    if scale is not None:
        o["scale"] = [round(float(v), 4) for v in scale]
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def bind(target, component, op, **arg):
    b = {"target": ref(target), "component": component, "op": op}
    b.update(arg)
    return b


def mesh(material, shape="box", size=None, offset=None):
    c = {"type": "MeshRenderer", "shape": shape, "material": material}
    if size is not None:
        c["size"] = [round(float(v), 4) for v in size]
    if offset is not None:
        c["offset"] = [round(float(v), 4) for v in offset]
    return c


def box_collider(size, center=None, static=True, trigger=False, nav=None):
    c = {"type": "BoxCollider", "size": [round(float(v), 4) for v in size]}
    if center is not None:
        c["center"] = [round(float(v), 4) for v in center]
    if static:
        c["isStatic"] = True
    if trigger:
        c["isTrigger"] = True
    if nav is not None:
        c["navArea"] = nav
    return c


def light(kind="point", color=(1.0, 0.8, 0.55), intensity=1.0, range_=5.0, spot=None, enabled=None):
    # "type" names the component in scene files, so the kind of light goes by "lightType".
    c = {"type": "Light", "lightType": kind, "color": [round(float(v), 4) for v in color],
         "intensity": intensity, "range": range_}
    if kind == "spot":
        c["spotAngle"] = spot if spot is not None else 45.0
    if enabled is not None:
        c["enabled"] = enabled
    return c


# --- Level geometry ---

def solid(name, center, size, material, nav=None, extra=None, children=None, active=None):
    """A static box of level geometry drawn with `material`: walls, floors, furniture."""
    comps = [box_collider(size, nav=nav), mesh(material, size=size)]
    if extra:
        comps += extra
    return obj(name, pos=center, comps=comps, children=children, active=active)


def visual(name, center, size, material, shape="box", rot=None, active=None, children=None, extra=None):
    comps = [mesh(material, shape=shape, size=size)]
    if extra:
        comps += extra
    return obj(name, pos=center, rot=rot, comps=comps, active=active, children=children)


def floor(name, x0, z0, x1, z1, material):
    return solid(name, [(x0 + x1) / 2, -0.1, (z0 + z1) / 2], [x1 - x0, 0.2, z1 - z0], material, nav="walkable")


def wall_run(name, axis, fixed, start, end, material, gaps=(), height=3.0, thickness=0.2, door_height=2.2):
    """Wall pieces along `axis` ("x" or "z") at the other coordinate `fixed`, from `start` to
    `end`, with doorway gaps given as (centre, width). Above each gap a lintel is drawn (no
    collider: it is above anyone's head and must not touch the walking mesh)."""
    pieces = []
    cuts = sorted((c - w / 2, c + w / 2) for c, w in gaps)
    edges = [start - thickness / 2]
    for a, b in cuts:
        edges += [a, b]
    edges.append(end + thickness / 2)
    spans = [(edges[i], edges[i + 1]) for i in range(0, len(edges), 2)]
    for i, (a, b) in enumerate(spans):
        if b - a <= 1e-3:
            continue
        mid = (a + b) / 2
        length = b - a
        if axis == "x":
            center, size = [mid, height / 2, fixed], [length, height, thickness]
        else:
            center, size = [fixed, height / 2, mid], [thickness, height, length]
        pieces.append(solid(f"{name}_{i}", center, size, material))
    for i, (a, b) in enumerate(cuts):
        mid, length, h = (a + b) / 2, b - a, height - door_height
        if axis == "x":
            center, size = [mid, door_height + h / 2, fixed], [length, h, thickness]
        else:
            center, size = [fixed, door_height + h / 2, mid], [thickness, h, length]
        pieces.append(visual(f"{name}_lintel{i}", center, size, material))
    return pieces


# --- Writing ---

WIDTH = 118


def _compact(value):
    return json.dumps(value, ensure_ascii=False, separators=(", ", ": "))


def _format(value, indent):
    """Whatever fits on a line stays on one line; larger objects and arrays open up."""
    flat = _compact(value)
    pad = "  " * indent
    if len(pad) + len(flat) <= WIDTH or not isinstance(value, (dict, list)) or not value:
        return flat
    inner = "  " * (indent + 1)
    if isinstance(value, dict):
        parts = [f"{inner}{json.dumps(k)}: {_format(v, indent + 1)}" for k, v in value.items()]
        return "{\n" + ",\n".join(parts) + "\n" + pad + "}"
    parts = [inner + _format(v, indent + 1) for v in value]
    return "[\n" + ",\n".join(parts) + "\n" + pad + "]"


def dump(scene, path):
    with open(path, "w", encoding="utf-8") as f:
        f.write(_format(scene, 0) + "\n")
