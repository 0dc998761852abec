#!/usr/bin/env python3
"""Writes the tractor template, assets/templates/vehicles/tractor.json.

The tractor faces +x: a main body carrying the controller, a hood and a cab that come off, a big
driven rear wheel and a small front wheel on wheel joints with ground sensors, and the rider in
three poses, one shown at a time. The rider is a figure like any other (tools/figures.py), hanging
on fixed joints to the body so that a break-up throws it off. Every collider of the vehicle is a
polygon or a circle and every bone a box or a circle, so that one Ignore2D keeps rider and vehicle
from colliding with each other (boxes never ignore boxes).

    tools/tractor.py            # writes the file
    tools/tractor.py --check    # fails when the written file differs from what the script makes
"""

import json
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import figures  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "templates" / "vehicles" / "tractor.json"

RED, TRIM, TYRE, HUB = "#D9412B", "#F2C230", "#1B1B1B", "#9A9A9A"
DARK, GLASS = "#3A2A26", [0.75, 0.9, 0.96, 0.35]
VEHICLE_LAYER = 9

# The tractor's origin is at its rear, on the ground: a fresh tractor from the turn button starts at
# the old body and reaches forward from there, over what the old one crashed into.
REAR = 3.2
BODY_AT = (0.3 + REAR, 2.1)
HIP = (-1.1 + REAR, 3.3)  # the rider's hip on the seat, in the tractor's frame

# Seated poses facing +x: upright with the hands on the wheel, leaning back with the arms up, and
# leaning in with one hand waving.
LEGS = {"leg_l": 92, "shin_l": -70, "foot_l": -18, "leg_r": 86, "shin_r": -64, "foot_r": -20}
POSES = [
    dict(LEGS, spine1=-6, Head=4, arm_l=78, forearm_l=22, arm_r=70, forearm_r=26),
    dict(LEGS, spine1=10, Head=-8, arm_l=165, forearm_l=12, arm_r=150, forearm_r=24),
    dict(LEGS, spine1=-16, Head=10, arm_l=84, forearm_l=18, arm_r=172, forearm_r=35),
]
SEATED_BONES = ["spine1", "spine1/leg_l/shin_l/foot_l", "spine1/leg_r/shin_r/foot_r",
                "spine1/arm_l/forearm_l", "spine1/arm_r/forearm_r"]
BOX_BONES = ["spine1", "spine1/arm_l", "spine1/arm_l/forearm_l", "spine1/arm_r", "spine1/arm_r/forearm_r",
             "spine1/leg_l", "spine1/leg_l/shin_l", "spine1/leg_l/shin_l/foot_l", "spine1/leg_r",
             "spine1/leg_r/shin_r", "spine1/leg_r/shin_r/foot_r"]


def r(x):
    return figures.r(x)


def find(obj, path):
    for name in path.split("/"):
        obj = next(c for c in obj["children"] if c["name"] == name)
    return obj


def rider(index):
    fig = figures.figure(f"Rider{index}", POSES[index], 1, figures.RIDER_COLOR, enemy={"hang": True}, lift=0.0)
    spine = fig["children"][0]
    hip_height = spine["position"][1]
    fig["position"] = [r(HIP[0]), r(HIP[1] - hip_height)]
    if index:
        fig["active"] = False
    # Held on the seat until a break-up lets go of every fixed joint of the figure.
    for path in SEATED_BONES:
        find(fig, path)["components"].append({"FixedJoint": {"connectedBody": "/Tractor/Body"}})
    return fig


def sprite(shape, size=None, color=RED, order=4, offset=None, points=None, corner=None):
    s = {"shape": shape, "color": color, "sortingOrder": order}
    if size is not None:
        s["size"] = [r(size[0]), r(size[1])]
    if offset is not None:
        s["offset"] = [r(offset[0]), r(offset[1])]
    if points is not None:
        s["points"] = [[r(x), r(y)] for x, y in points]
    if corner is not None:
        s["cornerRadius"] = corner
    return {"Sprite": s}


def part(name, at, mass, path, sprites, extra=(), children=()):
    return {
        "name": name, "tag": "Vechicle", "layer": VEHICLE_LAYER, "position": [r(at[0]), r(at[1])],
        "components": [
            {"RigidBody": {"mass": mass, "angularDrag": 0.2}},
            {"PolygonCollider": {"paths": [[[r(x), r(y)] for x, y in path]],
                                 "material": {"friction": 0.5, "bounciness": 0.05}}},
            *sprites,
            {"Chassis": {}},
            {"FixedJoint": {"connectedBody": "../Body"}},
            *extra,
        ],
        "children": list(children),
    }


def wheel(name, at, radius, mass):
    spoke = radius * 1.7
    return {
        "name": name, "tag": "Vechicle", "layer": VEHICLE_LAYER, "position": [r(at[0]), r(at[1])],
        "components": [
            {"RigidBody": {"mass": mass, "angularDrag": 0.05}},
            {"CircleCollider": {"radius": radius, "material": {"friction": 1.1, "bounciness": 0.05}}},
            sprite("circle", (2 * radius, 2 * radius), TYRE, 6),
            sprite("circle", (1.15 * radius, 1.15 * radius), "#2B2B2B", 7),
            sprite("box", (spoke * 0.62, 0.16 * radius), HUB, 8),
            sprite("box", (0.16 * radius, spoke * 0.62), HUB, 8),
            sprite("circle", (0.42 * radius, 0.42 * radius), HUB, 8),
            sprite("circle", (0.2 * radius, 0.2 * radius), TRIM, 9),
            {"WheelJoint": {"connectedBody": "../Body", "suspensionFrequency": 5,
                            "suspensionDampingRatio": 0.7}},
            {"ChassisConnect": {}},
            {"Chassis": {}},
        ],
    }


def tractor():
    hull = [(-3.0, -0.5), (3.0, -0.5), (3.05, 0.65), (-3.0, 0.65)]
    body = {
        "name": "Body", "tag": "Vechicle", "layer": VEHICLE_LAYER, "position": [r(BODY_AT[0]), r(BODY_AT[1])],
        "components": [
            {"RigidBody": {"mass": 12, "angularDrag": 0.3}},
            {"PolygonCollider": {"paths": [[[r(x), r(y)] for x, y in hull]],
                                 "material": {"friction": 0.5, "bounciness": 0.05}}},
            sprite("box", (6.0, 1.15), RED, 4, offset=(0, 0.075), corner=0.12),
            sprite("box", (6.0, 0.18), TRIM, 5, offset=(0, 0.05)),
            sprite("box", (0.28, 0.9), DARK, 5, offset=(2.92, 0.1)),  # grille
            sprite("box", (0.7, 0.3), DARK, 5, offset=(-2.9, -0.1)),  # tow hitch
            sprite("box", (0.14, 1.35), DARK, 3, offset=(0.3, 1.25)),  # steering column
            sprite("box", (0.9, 0.14), DARK, 11, offset=(0.35, 1.95)),  # steering wheel
            sprite("box", (1.5, 0.35), DARK, 5, offset=(-1.5, 0.82), corner=0.1),  # seat
            {"carController": {
                "frontwheel": "../FrontWheel", "backwheel": "../BackWheel",
                "speedF": 38, "speedB": -260, "torqueF": 260, "torqueB": 260, "stepSpeed": 1,
                "TractionFront": False, "TractionBack": True, "isNitro": True}},
            {"Chassis": {}},
            {"CarNitro": {"_nitro": "Flame"}},
            {"AudioSource": {"clip": "engine", "loop": True, "volume": 0.5}},
        ],
        "children": [{
            "name": "Flame", "position": [-3.05, 0.1],
            "components": [
                sprite("polygon", color="#FF8A1F", order=3, points=[(0, 0.3), (-1.3, 0), (0, -0.3)]),
                sprite("polygon", color="#FFD34D", order=4, points=[(0, 0.16), (-0.7, 0), (0, -0.16)]),
            ],
        }],
    }
    hood_at = (1.75 + REAR, 3.1)
    hood = part("Hood", hood_at, 1.5, [(-1.2, -0.35), (1.2, -0.35), (1.2, 0.3), (-1.1, 0.35)], [
        sprite("box", (2.4, 0.7), RED, 5, corner=0.1),
        sprite("box", (2.4, 0.14), TRIM, 6, offset=(0, 0.12)),
        sprite("box", (0.22, 1.0), DARK, 4, offset=(0.7, 0.8)),  # exhaust stack
        sprite("box", (0.3, 0.12), DARK, 4, offset=(0.7, 1.3)),
    ])
    cab_at = (-1.1 + REAR, 4.35)
    cab = part("Cab", cab_at, 2, [(-1.5, -1.6), (1.5, -1.6), (1.3, 1.6), (-1.5, 1.6)], [
        sprite("polygon", color=GLASS, order=2, points=[(-1.4, -1.6), (1.4, -1.6), (1.22, 1.45), (-1.4, 1.45)]),
        sprite("box", (3.0, 0.22), TRIM, 12, offset=(-0.1, 1.55), corner=0.06),  # roof
        sprite("box", (0.16, 3.1), RED, 12, offset=(-1.42, 0.0)),  # rear pillar
        sprite("polygon", color=RED, order=12, points=[(1.42, -1.6), (1.26, 1.45), (1.1, 1.45), (1.26, -1.6)]),
    ])
    riders = [rider(i) for i in range(3)]

    boxes, circles = [], []
    for i in range(3):
        boxes.append(f"Rider{i}:BoxCollider")
        boxes.extend(f"Rider{i}/{p}" for p in BOX_BONES)
        circles.append(f"Rider{i}/spine1/Head")
    circles.extend(["BackWheel", "FrontWheel"])
    return {
        "name": "Tractor",
        "components": [
            {"PlayerPose": {"_pose": [f"Rider{i}" for i in range(3)]}},
            {"Ignore2D": {"_box": boxes, "_circle": circles, "_poly": ["Body", "Hood", "Cab"]}},
        ],
        "children": [body, hood, cab, wheel("BackWheel", (-1.7 + REAR, 1.5), 1.45, 2.5),
                     wheel("FrontWheel", (2.5 + REAR, 0.95), 0.9, 1.2), *riders],
    }


def main():
    text = json.dumps(tractor(), indent=1, ensure_ascii=False) + "\n"
    if "--check" in sys.argv:
        if not OUT.exists() or OUT.read_text() != text:
            print(f"{OUT} differs from what tools/tractor.py writes")
            return 1
        return 0
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
