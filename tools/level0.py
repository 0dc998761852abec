#!/usr/bin/env python3
"""Writes the first level, assets/templates/levels/level0.json.

Rolling ground from the start to a ramp, a gap to jump with nitro strips before it, more ground
after it, enemy figures where the tractor meets them and the finish area at the end. The ground is
two ground curves (the terrain package draws and Terrain2D traces them); the figures stand on the
curve's smoothed surface, computed here the way the terrain package smooths it.

    tools/level0.py            # writes the file
    tools/level0.py --check    # fails when the written file differs from what the script makes
"""

import json
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "templates" / "levels" / "level0.json"
BACKDROP = ROOT / "assets" / "templates" / "levels" / "test.json"

SMOOTHING = 4
BEFORE_GAP = [(-40, 0), (-12, 0), (6, 0.2), (18, 1.6), (30, 2.6), (42, 1.2), (56, 0), (70, 1.0), (84, 2.2),
              (96, 0.6), (108, 0.4), (120, 2.2), (130, 5.0), (134, 6.2)]
AFTER_GAP = [(141, 2.4), (150, 1.4), (164, 0.6), (180, 2.4), (196, 0.8), (212, 0), (228, 1.8), (244, 3.0),
             (258, 1.2), (272, 0.2), (290, 0.4), (310, 0.4), (340, 0.4)]
NITRO = [(100, 128, 11)]  # from x, to x, push
FINISH_X = 290
GROUND_MATERIAL = {"friction": 0.9, "bounciness": 0.0}


def r(x):
    v = round(x, 3)
    return 0 if v == 0 else v


def catmull(p0, p1, p2, p3, t):
    t2, t3 = t * t, t * t * t
    return tuple(0.5 * (2 * p1[i] + (p2[i] - p0[i]) * t + (2 * p0[i] - 5 * p1[i] + 4 * p2[i] - p3[i]) * t2 +
                        (3 * p1[i] - p0[i] - 3 * p2[i] + p3[i]) * t3) for i in range(2))


def smooth(points):
    steps = SMOOTHING + 1
    out = []
    for i in range(len(points) - 1):
        p0 = points[i - 1] if i else points[i]
        p3 = points[i + 2] if i + 2 < len(points) else points[i + 1]
        for s in range(steps):
            q = catmull(p0, points[i], points[i + 1], p3, s / steps)
            if not out or q[0] > out[-1][0]:
                out.append(q)
    out.append(points[-1])
    return out


SURFACE = smooth(BEFORE_GAP) + smooth(AFTER_GAP)


def ground_y(x):
    for a, b in zip(SURFACE, SURFACE[1:]):
        if a[0] <= x <= b[0]:
            t = (x - a[0]) / (b[0] - a[0])
            return a[1] + t * (b[1] - a[1])
    raise ValueError(f"no ground at x = {x}")


def terrain(name, points):
    return {"name": name, "components": [
        {"GroundCurve": {"points": [[r(x), r(y)] for x, y in points], "smoothing": SMOOTHING, "bottom": -30}},
        {"Terrain2D": {"_mat": GROUND_MATERIAL}},
    ]}


def figure(template, name, x, dy=0.0, wake=None, **extra):
    o = {"template": template, "name": name, "position": [r(x), r(ground_y(x) + dy)]}
    if wake:
        # A wider trigger area: the figure goes limp just before the tractor reaches it, so the
        # crash throws it ahead instead of stopping the tractor dead against a frozen figure.
        o["overrides"] = {".": {"components": {"BoxCollider": {"offset": [-wake / 2 + 0.8, 2.375],
                                                               "size": [wake, 4.75]}}}}
    o.update(extra)
    return o


def nitro_strip(index, x0, x1, push):
    mid = (x0 + x1) / 2
    base = ground_y(mid)
    arrows = []
    x = x0 + 1.5
    while x < x1 - 1:
        y = ground_y(x) - base + 0.55
        arrows.append({"Sprite": {"shape": "polygon", "color": "#F2C230", "sortingOrder": 3,
                                  "points": [[r(x - mid - 0.6), r(y + 0.35)], [r(x - mid + 0.2), r(y + 0.35)],
                                             [r(x - mid + 0.8), r(y)], [r(x - mid + 0.2), r(y - 0.35)],
                                             [r(x - mid - 0.6), r(y - 0.35)], [r(x - mid), r(y)]]}})
        x += 3
    return {"name": f"Nitro{index}", "tag": "Nitro", "position": [r(mid), r(base)], "components": [
        {"BoxCollider": {"offset": [0, 4], "size": [r(x1 - x0), 14], "isTrigger": True}},
        {"Nitro": {"speed": push}},
        *arrows,
    ]}


def finish():
    y = ground_y(FINISH_X)
    squares = []
    for row in range(4):
        for col in range(6):
            if (row + col) % 2 == 0:
                squares.append({"Sprite": {"size": [0.5, 0.5], "color": "#222222", "sortingOrder": 3,
                                           "offset": [r(0.35 + 0.5 * col), r(7.2 - 0.5 * row)]}})
    return {"name": "Finish", "tag": "Finish", "position": [FINISH_X, r(y)], "components": [
        {"BoxCollider": {"offset": [0, 10], "size": [3, 24], "isTrigger": True}},
        {"Sprite": {"size": [0.22, 8], "offset": [0, 4], "color": "#EDEDED", "sortingOrder": 2}},
        {"Sprite": {"size": [3.0, 2.0], "offset": [1.6, 6.45], "color": "#FFFFFF", "sortingOrder": 2}},
        *squares,
    ]}


def level():
    backdrop = json.loads(BACKDROP.read_text())
    keep = [c for c in backdrop["children"] if c.get("name") in ("FarHills", "NearHills", "Cloud")]
    clouds = []
    for i, x in enumerate((90, 150, 215, 280)):
        c = json.loads(json.dumps(next(k for k in keep if k.get("name") == "Cloud")))
        c["position"] = [x, 12.5 + 2 * (i % 2)]
        clouds.append(c)
    children = keep + clouds + [
        terrain("GroundStart", BEFORE_GAP),
        terrain("GroundFar", AFTER_GAP),
        figure("figures/enemy", "Pair1", 46, wake=5),
        figure("figures/enemy", "Pair2", 48.5, wake=5),
        figure("figures/enemy", "PyramidBase1", 74),
        figure("figures/enemy", "PyramidBase2", 75.75),
        figure("figures/enemy", "PyramidTop", 74.875, 4.78, components=[
            {"PyramideStick": {"_pForse": ["/Level/PyramidBase1", "/Level/PyramidBase2"]}}]),
        *[nitro_strip(i, *n) for i, n in enumerate(NITRO)],
        figure("figures/enemy", "Landing1", 172, wake=5),
        figure("figures/enemy-hanging", "Hanging", 206, 1.2),
        figure("figures/enemy-seated", "Seated", 236),
        figure("figures/enemy", "Last", 268, wake=5),
        finish(),
    ]
    return {"name": "Level", "children": children}


def main():
    text = json.dumps(level(), indent=1, ensure_ascii=False) + "\n"
    if "--check" in sys.argv:
        if not OUT.exists() or OUT.read_text() != text:
            print(f"{OUT} differs from what tools/level0.py writes")
            return 1
        return 0
    OUT.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())
