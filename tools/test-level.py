#!/usr/bin/env python3
"""Writes assets/templates/levels/test.json: a short flat level with a figure in each state.

From the start at x = 0 the vehicle meets, in order: a frozen standing figure, a stack of three
figures (the top one collapses when one below it goes limp), a figure hanging from a bar, a seated
figure on a chair, a figure that appears when the vehicle reaches a trigger, one that drops in from
above at a second trigger, and a figure running down the hill at the end towards the player. The ground is a static collider tagged "Concrete"
on the ground layer, drawn in the ground colours.

    tools/test-level.py            # writes the file (run tools/figures.py first)
    tools/test-level.py --check    # fails when the written file differs
"""

import json
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from figures import BAR_WIDTH, FIGURES, SCALE, dump, r, vec  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
LEVEL = ROOT / "assets" / "templates" / "levels" / "test.json"

GROUND_TOP = 0.0
# Props on this layer never wake a figure through its root's trigger area; only bones touching them do.
PROP_LAYER = 14
WOOD = "#8B5A2B"
STEEL = "#7D8790"


def ground_curve():
    """The ground's top edge: flat where the figures stand, a low hill at the far end."""
    pts = []
    for i in range(0, 71):
        x = -40 + i * 2
        if x < -20:
            y = 0.03 * (x + 20) ** 2 / 4
        elif x < 78:
            y = GROUND_TOP
        else:
            y = 2.2 * (1 - math.cos(min(1.0, (x - 78) / 14) * math.pi)) / 2
        pts.append((x, y))
    return pts


def ground_height(top, x):
    for (x0, y0), (x1, y1) in zip(top, top[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / (x1 - x0)
    return top[-1][1]


def strip(top, below, bottom=None):
    """Triangles between a top edge and the same edge `below` lower (or down to `bottom`).

    The lower edge has its points halfway between those of the top edge, so that no edge inside the
    strip is vertical: the software rasteriser leaves a hairline gap along a vertical edge shared by
    two triangles whenever it falls on a whole pixel.
    """
    def lower(x, y):
        return (x, bottom if bottom is not None else y - below)

    n = len(top)
    mids = [((top[i][0] + top[i + 1][0]) / 2, (top[i][1] + top[i + 1][1]) / 2) for i in range(n - 1)]
    under = [lower(*top[0])] + [lower(*m) for m in mids] + [lower(*top[-1])]
    vertices = [vec(p) for p in top] + [vec(p) for p in under]
    triangles = []
    for i in range(n - 1):
        # top i over its two lower neighbours, then the lower point between top i and top i + 1
        triangles += [i, n + i, n + i + 1, i, n + i + 1, i + 1]
    triangles += [n - 1, 2 * n - 1, 2 * n]
    return {"vertices": vertices, "triangles": triangles}


def hills(name, color, order, base, amplitude, width):
    """A background layer one tile wide; its outline repeats seamlessly from tile to tile."""
    def height(x):
        t = 2 * math.pi * x / width
        return base + amplitude * (math.sin(t) + 0.45 * math.sin(2 * t + 1.3) + 0.2 * math.sin(5 * t + 0.4))
    pts = [(x, height(x)) for x in [i * width / 48 for i in range(49)]]
    return {"name": name, "components": [{"Mesh": strip(pts, 0, bottom=-30)},
                                         {"MeshRenderer": {"color": color, "sortingOrder": order,
                                                           "repeat": True}}]}


def cloud(at, scale):
    puffs = [(-0.9, 0, 1.1), (0, 0.35, 1.6), (0.9, 0.05, 1.2), (0.2, -0.15, 1.2)]
    return {"name": "Cloud", "position": vec(at), "components": [
        {"Sprite": {"shape": "circle", "size": [r(d * scale)] * 2, "offset": vec((x * scale, y * scale)),
                    "sortingOrder": -60}} for x, y, d in puffs]}


def box(name, at, size, color, order, collider=True, tag=None, layer=None):
    obj = {"name": name, "position": vec(at), "components": []}
    if tag:
        obj["tag"] = tag
    if layer is not None:
        obj["layer"] = layer
    if collider:
        obj["components"].append({"BoxCollider": {"size": vec(size)}})
    obj["components"].append({"Sprite": {"size": vec(size), "color": color, "sortingOrder": order}})
    return obj


def template_value(name, path, key):
    data = json.loads((FIGURES / (name + ".json")).read_text())
    node = data
    for step in path:
        node = next(c for c in node["children"] if c["name"] == step)
    return node.get(key, [0, 0])


def level():
    top = ground_curve()
    children = [
        hills("FarHills", "#9CC5B0", -50, 5, 1.3, 46),
        hills("NearHills", "#7FB39A", -40, 1.5, 0.9, 29),
        cloud((-4, 13.5), 1.2),
        cloud((24, 15), 1.0),
        cloud((55, 12.5), 1.3),
        {"name": "Ground", "tag": "Concrete", "layer": 11, "components": [
            {"PolygonCollider": {"paths": [[vec(p) for p in top] + [[top[-1][0], -20], [top[0][0], -20]]]}},
        ]},
        {"name": "GroundBody", "components": [{"Mesh": strip(top, 0, bottom=-20)},
                                              {"MeshRenderer": {"color": "#7A5230"}}]},
        {"name": "GroundStripe", "components": [{"Mesh": strip(top, 0.6)},
                                                {"MeshRenderer": {"color": "#5C3B1E", "sortingOrder": 1}}]},
        {"name": "Grass", "components": [{"Mesh": strip([(x, y + 0.3) for x, y in top], 0.3)},
                                         {"MeshRenderer": {"color": "#5DBB3A", "sortingOrder": 2}}]},
        {"name": "GrassEdge", "components": [{"LineRenderer": {
            "points": [vec((x, y + 0.3)) for x, y in top], "width": 0.09, "color": "#86D65A",
            "sortingOrder": 3}}]},
    ]
    y = GROUND_TOP + 0.3  # figures stand on the grass

    # A frozen figure in the way.
    children.append({"template": "figures/enemy", "name": "Standing", "position": [14, y]})

    # Three figures standing on each other: the top one collapses when either below goes limp.
    head_top = template_value("enemy", ["spine1"], "position")[1] + (1.2 + 0.38 + 0.33) * SCALE
    apart = 1.4 * SCALE
    children.append({"template": "figures/enemy", "name": "PyramidBase1", "position": [22, y]})
    children.append({"template": "figures/enemy", "name": "PyramidBase2", "position": [r(22 + apart), y]})
    children.append({"template": "figures/enemy", "name": "PyramidTop", "position": [r(22 + apart / 2), r(y + head_top + 0.02)],
                     "components": [{"PyramideStick": {"_pForse": ["/Level/PyramidBase1",
                                                                   "/Level/PyramidBase2"]}}]})

    # A figure hanging from a bar on two posts, its feet off the ground.
    hang_at = (33, y + 0.9)
    bar = template_value("enemy-hanging", ["Bar"], "position")
    bar_y = hang_at[1] + bar[1]
    post_h = bar_y - y + 0.25
    half = BAR_WIDTH / 2 - 0.1
    children.append(box("BarPostL", (hang_at[0] + bar[0] - half, y + post_h / 2), (0.25, post_h), STEEL, 4,
                        tag="Concrete"))
    children.append(box("BarPostR", (hang_at[0] + bar[0] + half, y + post_h / 2), (0.25, post_h), STEEL, 4,
                        tag="Concrete"))
    children.append({"template": "figures/enemy-hanging", "name": "Hanging", "position": vec(hang_at)})

    # A seated figure on a chair; it starts limp and slumps into it.
    seat_at = 42
    hip = template_value("enemy-seated", ["spine1"], "position")[1]
    seat_top = y + hip - 0.12 * SCALE - 0.02
    legs = seat_top - 0.18 - y
    children += [
        box("ChairSeat", (seat_at - 0.45, seat_top - 0.09), (1.6, 0.18), WOOD, 4, layer=PROP_LAYER),
        box("ChairBack", (seat_at + 0.45, seat_top + 0.9), (0.16, 1.8), WOOD, 4, layer=PROP_LAYER),
        box("ChairLegFront", (seat_at - 1.15, y + legs / 2), (0.14, legs), WOOD, 3, collider=False),
        box("ChairLegBack", (seat_at + 0.45, y + legs / 2), (0.14, legs), WOOD, 3, collider=False),
    ]
    # A campfire beside the chair, burning for as long as the level lasts.
    children += [
        box("FireLog1", (seat_at - 4, y + 0.12), (1.4, 0.26), "#5C3B1E", 4, collider=False),
        box("FireLog2", (seat_at - 4, y + 0.34), (1.1, 0.24), "#6E4525", 4, collider=False),
        {"template": "effects/vehicle-fire", "name": "Campfire", "position": vec((seat_at - 4, y + 0.4))},
    ]
    children.append({"template": "figures/enemy-seated", "name": "Seated", "position": [seat_at, y]})

    # A figure that runs towards the player, down the hill at the end.
    run_at = 86
    children.append({"template": "figures/enemy-runner", "name": "Runner",
                     "position": vec((run_at, ground_height(top, run_at) + 0.3 + 0.05))})

    # A figure that shows when the vehicle reaches the trigger before it.
    children.append({"name": "ShowTrigger", "position": [60, y], "components": [
        {"BoxCollider": {"offset": [0, 5], "size": [1, 10], "isTrigger": True}},
        {"TriggerAddEnemy": {"_target": "/Level/Hidden"}}]})
    children.append({"template": "figures/enemy", "name": "Hidden", "position": [65, y]})

    # A fresh figure that drops in, turned at random, at the second trigger.
    children.append({"name": "DropTrigger", "position": [70, y], "components": [
        {"BoxCollider": {"offset": [0, 5], "size": [1, 10], "isTrigger": True}},
        {"TriggerAddEnemy": {"_target": "/Level/DropPoint", "_is_instantiate": True,
                             "_enemy": "figures/enemy"}}]})
    children.append({"name": "DropPoint", "position": [76, r(y + 7)]})
    return {"name": "Level", "children": children}


def main():
    text = dump(level()) + "\n"
    if "--check" in sys.argv[1:]:
        if not LEVEL.exists() or LEVEL.read_text() != text:
            print("test-level.py: out of date, run tools/test-level.py", file=sys.stderr)
            return 1
        return 0
    LEVEL.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
