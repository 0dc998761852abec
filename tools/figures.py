#!/usr/bin/env python3
"""Writes the stick-figure templates under assets/templates/figures/.

Every figure is the same twelve bones (spine1, Head, upper and lower arms, upper and lower legs and
feet) in a pose: standing, running, hanging from a bar or seated. The rider faces +x in near-black;
the enemies face -x (towards the player) in green-grey. Edit the tables here and run the script
again rather than editing the written files by hand:

    tools/figures.py            # writes the files
    tools/figures.py --check    # fails when a written file differs from what the script makes

Angles are degrees; a bone's rotation is relative to its parent bone. Joint limits are the physical
range of the joint (0 = the bone straight along its parent: limbs hanging down, the head upright),
measured from that rest (measureFromRest), so a figure placed with other bone rotations keeps them. The
foot limits are written 90 degrees below the wanted range: the figure root (Enemy) adds 90 degrees
to both foot limits when it assembles the figure.
"""

import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
FIGURES = ROOT / "assets" / "templates" / "figures"

RIDER_COLOR = "#222428"
ENEMY_COLOR = "#39443A"
OVERLAY_COLOR = "#F4F1E8"
BAR_COLOR = "#7D8790"
FOOT_CORRECTION = 90  # added to both foot limits by the figure root

# Bone: parent, joint position in the parent's frame, length, thickness, mass, physical limits.
# Limbs extend along their local -y from the joint; spine1 extends along +y from the hip.
BONES = {
    "spine1": dict(parent=None, at=(0, 0), length=1.2, thick=0.3, mass=2, limits=None, side=0),
    "Head": dict(parent="spine1", at=(0, 1.2), radius=0.33, mass=1, limits=(-35, 35), side=0),
    "arm_l": dict(parent="spine1", at=(0, 1.08), length=0.72, thick=0.2, mass=1, limits=(-120, 180), side=-1),
    "forearm_l": dict(parent="arm_l", at=(0, -0.72), length=0.66, thick=0.18, mass=1, limits=(0, 145), side=-1),
    "arm_r": dict(parent="spine1", at=(0, 1.08), length=0.72, thick=0.2, mass=1, limits=(-120, 180), side=1),
    "forearm_r": dict(parent="arm_r", at=(0, -0.72), length=0.66, thick=0.18, mass=1, limits=(0, 145), side=1),
    "leg_l": dict(parent="spine1", at=(0, 0), length=0.88, thick=0.24, mass=1, limits=(-30, 110), side=-1),
    "shin_l": dict(parent="leg_l", at=(0, -0.88), length=0.86, thick=0.22, mass=1, limits=(-140, 0), side=-1),
    "foot_l": dict(parent="shin_l", at=(0, -0.86), foot=(0.48, 0.16), mass=1, limits=(-30, 35), side=-1),
    "leg_r": dict(parent="spine1", at=(0, 0), length=0.88, thick=0.24, mass=1, limits=(-30, 110), side=1),
    "shin_r": dict(parent="leg_r", at=(0, -0.88), length=0.86, thick=0.22, mass=1, limits=(-140, 0), side=1),
    "foot_r": dict(parent="shin_r", at=(0, -0.86), foot=(0.48, 0.16), mass=1, limits=(-30, 35), side=1),
}
ORDER = list(BONES)

# The table above is for a figure 3.8 units tall; the game's figures are a quarter bigger.
SCALE = 1.25
for _bone in BONES.values():
    _bone["at"] = (_bone["at"][0] * SCALE, _bone["at"][1] * SCALE)
    for _key in ("length", "thick", "radius"):
        if _key in _bone:
            _bone[_key] *= SCALE
    if "foot" in _bone:
        _bone["foot"] = (_bone["foot"][0] * SCALE, _bone["foot"][1] * SCALE)
HEAD_CENTRE = 0.38 * SCALE  # the head's centre above the neck
HEEL = 0.1 * SCALE  # how far the foot reaches behind the ankle
HEIGHT = 3.8 * SCALE
BAR_WIDTH = 3.2 * SCALE  # the bar a hanging figure holds on to
TRIGGER_WIDTH = 5

# Poses: each bone's rotation relative to its parent, for a figure facing +x.
STANDING = {"spine1": 0, "Head": 0, "arm_l": 12, "forearm_l": 20, "arm_r": -10, "forearm_r": 25,
            "leg_l": 8, "shin_l": -12, "foot_l": 4, "leg_r": -6, "shin_r": -4, "foot_r": 10}
RUNNING = {"spine1": -8, "Head": 6, "arm_l": -35, "forearm_l": 70, "arm_r": 35, "forearm_r": 70,
           "leg_l": 35, "shin_l": -25, "foot_l": -2, "leg_r": -25, "shin_r": -45, "foot_r": 30}
HANGING = {"spine1": 0, "Head": 8, "arm_l": 172, "forearm_l": 4, "arm_r": 176, "forearm_r": 2,
           "leg_l": 10, "shin_l": -18, "foot_l": 18, "leg_r": -4, "shin_r": -10, "foot_r": 24}
SEATED = {"spine1": -4, "Head": 6, "arm_l": 28, "forearm_l": 55, "arm_r": 20, "forearm_r": 60,
          "leg_l": 88, "shin_l": -86, "foot_l": 2, "leg_r": 84, "shin_r": -80, "foot_r": -4}

# The running cycle: keys (time, rotation) per bone, facing +x; the clip loops.
RUN_CYCLE = 0.5
RUN_KEYS = {
    "spine1/leg_l": [(0, 35), (0.25, -25), (0.5, 35)],
    "spine1/leg_r": [(0, -25), (0.25, 35), (0.5, -25)],
    "spine1/leg_l/shin_l": [(0, -25), (0.12, -10), (0.25, -45), (0.38, -95), (0.5, -25)],
    "spine1/leg_r/shin_r": [(0, -45), (0.12, -95), (0.25, -25), (0.38, -10), (0.5, -45)],
    "spine1/arm_l": [(0, -35), (0.25, 35), (0.5, -35)],
    "spine1/arm_r": [(0, 35), (0.25, -35), (0.5, 35)],
}


def rotate(v, degrees):
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    return (v[0] * c - v[1] * s, v[0] * s + v[1] * c)


def r(x, digits=3):
    v = round(x, digits)
    return 0 if v == 0 else v


def vec(v):
    return [r(v[0]), r(v[1])]


def world_frames(pose, hip):
    """World position and rotation of every bone's joint for a pose facing +x."""
    frames = {}
    for name in ORDER:
        bone = BONES[name]
        if bone["parent"] is None:
            frames[name] = (hip, pose[name])
            continue
        p_at, p_rot = frames[bone["parent"]]
        off = rotate(bone["at"], p_rot)
        frames[name] = ((p_at[0] + off[0], p_at[1] + off[1]), p_rot + pose[name])
    return frames


def lowest_point(pose):
    """The lowest point of the figure with its hip at the origin."""
    frames = world_frames(pose, (0, 0))
    low = 0
    for name, (at, rot) in frames.items():
        bone = BONES[name]
        if "foot" in bone:
            w, h = bone["foot"]
            pts = [(-HEEL, 0), (w - HEEL, 0), (-HEEL, -h), (w - HEEL, -h)]
        elif "radius" in bone:
            c = rotate((0, HEAD_CENTRE), rot)
            low = min(low, at[1] + c[1] - bone["radius"])
            continue
        elif bone["parent"] is None:
            pts = [(-bone["thick"] / 2, 0), (bone["thick"] / 2, bone["length"])]
        else:
            pts = [(0, -bone["length"] - bone["thick"] / 2)]
        for p in pts:
            q = rotate(p, rot)
            low = min(low, at[1] + q[1])
    return low


def overlay_outline(length, width):
    """A broken bone in bone white: a shaft with round-ish ends and a jagged crack halfway."""
    h = width * 0.42
    y0, y1 = -0.08 * length, -0.92 * length
    ym = (y0 + y1) / 2
    knob = h * 0.45
    pts = [(h, y0), (h, ym + 0.06), (0.02, ym + 0.01), (h, ym - 0.03), (h, y1),
           (h + knob, y1 - knob), (0, y1 - 2 * knob), (-h - knob, y1 - knob),
           (-h, y1), (-h, ym - 0.06), (-0.02, ym - 0.015), (-h, ym + 0.035), (-h, y0),
           (-h - knob, y0 + knob), (0, y0 + 2 * knob), (h + knob, y0 + knob)]
    return [vec(p) for p in pts]


def mirror_limits(limits, facing):
    lo, hi = limits
    return (lo, hi) if facing > 0 else (-hi, -lo)


def bone_object(name, pose, facing, color, layer_order):
    bone = BONES[name]
    rot = pose[name] * facing
    at = (bone["at"][0] * facing, bone["at"][1])
    order = 10 + bone["side"] * facing
    obj = {"name": name, "tag": "Enemy"}
    if at != (0, 0):
        obj["position"] = vec(at)
    if rot:
        obj["rotation"] = r(rot, 2)

    components = [{"RigidBody": {"mass": bone["mass"], "angularDrag": 0.5}}]
    material = {"friction": 0.6, "bounciness": 0.2}
    if "radius" in bone:
        components.append({"CircleCollider": {"offset": [0, r(HEAD_CENTRE)], "radius": r(bone["radius"]),
                                              "material": material}})
        sprite = {"shape": "circle", "size": [r(bone["radius"] * 2)] * 2, "offset": [0, r(HEAD_CENTRE)]}
        # A crack across the skull.
        overlay_len, overlay_w, overlay_off = 1.5 * bone["radius"], 0.36 * bone["radius"], HEAD_CENTRE + 0.75 * bone["radius"]
    elif "foot" in bone:
        w, h = bone["foot"]
        centre = (facing * (w / 2 - HEEL), -h / 2)
        components.append({"BoxCollider": {"offset": vec(centre), "size": vec((w, h)), "material": material}})
        sprite = {"shape": "capsule", "size": vec((w, h)), "offset": vec(centre)}
        overlay_len, overlay_w, overlay_off = None, None, None
    else:
        length, thick = bone["length"], bone["thick"]
        up = 1 if bone["parent"] is None else -1
        centre = (0, up * length / 2)
        components.append({"BoxCollider": {"offset": vec(centre), "size": vec((thick, length)),
                                           "material": material}})
        sprite = {"shape": "capsule", "size": vec((thick, length + thick * 0.6)), "offset": vec(centre)}
        overlay_len, overlay_w, overlay_off = length, thick, 0

    sprite.update({"color": color, "sortingOrder": order, "spriteName": name})
    components.append({"Sprite": sprite})
    components.append({"Body": {"_bone": "fracture"}})
    if bone["limits"] is not None:
        lo, hi = mirror_limits(bone["limits"], facing)
        if "foot" in bone:
            lo, hi = lo - FOOT_CORRECTION, hi - FOOT_CORRECTION
        components.append({"HingeJoint": {"connectedBody": "..", "useLimits": True, "measureFromRest": True,
                                          "lowerAngle": r(lo, 2), "upperAngle": r(hi, 2)}})
    obj["components"] = components

    # The fracture overlay: hidden, shown in bone white during the pulse of a fracture.
    if overlay_len is None:
        w, h = bone["foot"]
        pts = overlay_outline(w * 0.8, h * 1.6)
        pts = [vec(rotate(p, 90 * facing)) for p in pts]
        shift = (facing * (w / 2 - HEEL), -h / 2)
        pts = [vec((p[0] + shift[0], p[1] + shift[1])) for p in pts]
    elif overlay_off:
        pts = [vec((p[0], p[1] + overlay_off)) for p in overlay_outline(overlay_len, overlay_w)]
    else:
        pts = overlay_outline(overlay_len, overlay_w)
        if bone["parent"] is None:
            pts = [vec((p[0], -p[1])) for p in pts]
    obj["children"] = [{
        "name": "fracture", "active": False,
        "components": [{"Sprite": {"shape": "polygon", "points": pts, "color": OVERLAY_COLOR,
                                   "sortingOrder": order + 3}}],
    }]
    return obj


def skeleton(pose, facing, color):
    objects = {name: bone_object(name, pose, facing, color, None) for name in ORDER}
    for name in reversed(ORDER):
        parent = BONES[name]["parent"]
        if parent:
            objects[parent]["children"].insert(len(objects[parent]["children"]), objects[name])
    # Children in bone order, overlay first.
    for name in ORDER:
        kids = objects[name]["children"]
        overlay = [k for k in kids if k["name"] == "fracture"]
        others = sorted((k for k in kids if k["name"] != "fracture"), key=lambda k: ORDER.index(k["name"]))
        objects[name]["children"] = overlay + others
    return objects["spine1"]


def figure(name, pose, facing, color, enemy=None, extra_components=(), extra_children=(), trigger=True,
           lift=0.02):
    hip_height = -lowest_point(pose) + lift
    spine = skeleton(pose, facing, color)
    spine["position"] = [0, r(hip_height)]
    components = [{"Enemy": enemy or {}}]
    if trigger:
        # The root's trigger area counts the figure's first hit when something reaches it. It reaches
        # two units beyond the bones: an overlap is only seen at the start of the step after it, so a
        # body as fast as 50 units a second still enters the area two steps before it touches a bone.
        # By then the figure is released, and the body meets bones that give, not frozen ones that
        # hold like a wall.
        components.append({"BoxCollider": {"offset": [0, r(HEIGHT / 2)], "size": vec((TRIGGER_WIDTH, HEIGHT + 1)),
                                           "isTrigger": True}})
    components.extend(extra_components)
    return {"name": name, "components": components, "children": [spine, *extra_children]}


def run_clip(facing):
    tracks = []
    for path, keys in RUN_KEYS.items():
        curve = [[t, r(v * facing, 2), 0, 0] for t, v in keys]
        tracks.append({"path": path, "property": "rotation", "curve": curve})
    return {"name": "run", "loop": True, "length": RUN_CYCLE, "tracks": tracks}


def runner(name, facing, color):
    return figure(name, RUNNING, facing, color, enemy={"anim": True}, lift=0.0, extra_components=[
        {"RigidBody": {"freezeRotation": True}},
        {"CapsuleCollider": {"offset": [0, r(HEIGHT / 2 - 0.05)], "size": vec((0.9 * SCALE, HEIGHT - 0.1))}},
        {"Enemy_run": {}},
        {"Animator": {"clip": "run", "timing": "fixedStep", "clips": [run_clip(facing)]}},
    ])


def hanging(name, facing, color):
    frames = world_frames(HANGING, (0, 0))
    hands = []
    for arm in ("forearm_l", "forearm_r"):
        at, rot = frames[arm]
        tip = rotate((0, -BONES[arm]["length"]), rot)
        hands.append((facing * (at[0] + tip[0]), at[1] + tip[1]))
    fig = figure(name, HANGING, facing, color, enemy={"hang": True}, lift=0.0)
    hip = fig["children"][0]["position"][1]
    bar_at = (sum(h[0] for h in hands) / 2, hip + max(h[1] for h in hands) + 0.05)
    # The bar sits on layer 12, so freezing and releasing the figure leave its body alone.
    fig["children"].append({
        "name": "Bar", "layer": 12, "position": vec(bar_at),
        "components": [{"RigidBody": {"bodyType": "Static"}},
                       {"Sprite": {"size": vec((BAR_WIDTH, 0.14 * SCALE)), "cornerRadius": 0.06, "color": BAR_COLOR,
                                   "sortingOrder": 12}}],
    })
    spine = fig["children"][0]
    for arm, forearm in (("arm_l", "forearm_l"), ("arm_r", "forearm_r")):
        upper = next(c for c in spine["children"] if c["name"] == arm)
        lower = next(c for c in upper["children"] if c["name"] == forearm)
        lower["components"].append({"FixedJoint": {"connectedBody": "../../../Bar",
                                                   "anchor": [0, -BONES[forearm]["length"]]}})
    return fig


def seated(name, facing, color):
    return figure(name, SEATED, facing, color, enemy={"sedan": True}, lift=0.0)


TEMPLATES = {
    # The rider keeps a tally of what the run did to each of its bones, for the damage picture.
    "stickman": lambda: figure("Stickman", STANDING, 1, RIDER_COLOR, extra_components=[{"DamageTally": {}}]),
    "enemy": lambda: figure("Enemy", STANDING, -1, ENEMY_COLOR),
    "enemy-runner": lambda: runner("EnemyRunner", -1, ENEMY_COLOR),
    "enemy-hanging": lambda: hanging("EnemyHanging", -1, ENEMY_COLOR),
    "enemy-seated": lambda: seated("EnemySeated", -1, ENEMY_COLOR),
}


def dump(value, indent=0):
    """JSON with short lists and records kept on one line, as the hand-written files are."""
    flat = json.dumps(value, ensure_ascii=False)
    if len(flat) + indent <= 96 or not isinstance(value, (dict, list)):
        return flat
    pad, inner = " " * indent, " " * (indent + 2)
    if isinstance(value, list):
        if all(isinstance(v, list) and len(json.dumps(v)) < 24 for v in value):
            # Points: several to a line.
            lines, line = [], ""
            for v in value:
                item = json.dumps(v)
                if line and len(inner) + len(line) + len(item) + 2 > 100:
                    lines.append(line.rstrip(", "))
                    line = ""
                line += item + ", "
            lines.append(line.rstrip(", "))
            return "[\n" + ",\n".join(inner + l for l in lines) + "\n" + pad + "]"
        return "[\n" + ",\n".join(inner + dump(v, indent + 2) for v in value) + "\n" + pad + "]"
    items = [inner + json.dumps(k) + ": " + dump(v, indent + 2) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def main():
    check = "--check" in sys.argv[1:]
    stale = []
    FIGURES.mkdir(parents=True, exist_ok=True)
    for name, make in TEMPLATES.items():
        text = dump(make()) + "\n"
        path = FIGURES / (name + ".json")
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(str(path.relative_to(ROOT)))
        else:
            path.write_text(text)
    if stale:
        print("figures.py: out of date, run tools/figures.py: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
