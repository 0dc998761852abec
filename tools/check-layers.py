#!/usr/bin/env python3
"""Checks the include rules that keep the layers apart:
- platform/ never includes game/ or app/, and platform/core includes no other part of platform;
- game/ includes no third-party library directly (only platform and the standard library), and
  never the runtime;
- the folders of game/ include each other without a cycle (shared names sit at game/'s root);
- the JSON library's header reaches only the data layer's own sources (the rest use
  platform/data/Json.h), so that compiling everything else never parses it.
Prints every broken rule and exits 1 if there is any."""
import pathlib
import re
import sys

root = pathlib.Path(__file__).resolve().parent.parent
include = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.M)
problems = []


def includes(path):
    for kind, name in include.findall(path.read_text(encoding="utf-8", errors="replace")):
        yield kind, name


def sources(folder):
    return sorted(p for p in (root / folder).rglob("*") if p.suffix in (".h", ".cpp"))


for path in sources("platform"):
    rel = path.relative_to(root).as_posix()
    for kind, name in includes(path):
        if kind == '"' and name.startswith(("game/", "app/")):
            problems.append(f"{rel}: the engine layer includes {name}")
        if rel.startswith("platform/core/") and kind == '"' and name.startswith("platform/") \
                and not name.startswith("platform/core/"):
            problems.append(f"{rel}: the core includes {name}")

standard = re.compile(r"^[a-z_0-9]+$")  # <vector>, <cstdint>, ...: no folder, no extension
graph = {}
for path in sources("game"):
    rel = path.relative_to(root).as_posix()
    parts = rel.split("/")
    folder = parts[1] if len(parts) > 2 else None
    for kind, name in includes(path):
        if kind == "<" and not standard.match(name):
            problems.append(f"{rel}: the game includes the library header <{name}>; go through platform/")
        if name.startswith("platform/runtime/") or name.startswith("app/"):
            problems.append(f"{rel}: the game includes {name}")
        target = name.split("/")
        if kind == '"' and target[0] == "game" and len(target) > 2 and folder and target[1] != folder:
            graph.setdefault(folder, {}).setdefault(target[1], rel)

# The data headers that bring in the JSON library, directly or through each other.
json_headers = set()
data_headers = {p.relative_to(root).as_posix(): [n for k, n in includes(p)] for p in sources("platform/data")
                if p.suffix == ".h"}
changed = True
while changed:
    changed = False
    for header, names in data_headers.items():
        if header not in json_headers and any(n.startswith("nlohmann/") or n in json_headers for n in names):
            json_headers.add(header)
            changed = True
for folder in ("app", "game", "platform", "tests", "bench"):
    for path in sources(folder):
        rel = path.relative_to(root).as_posix()
        if rel.startswith("platform/data/"):
            continue
        for kind, name in includes(path):
            if name.startswith("nlohmann/") or name in json_headers:
                problems.append(f"{rel}: includes {name}, which brings in the JSON library; "
                                "use platform/data/Json.h")

# A cycle among the folders: depth-first search, reporting one file for each edge of the loop.
state = {}


def visit(folder, trail):
    state[folder] = "open"
    for other, where in sorted(graph.get(folder, {}).items()):
        if state.get(other) == "open":
            loop = trail[trail.index(other):] + [other] if other in trail else [folder, other]
            edges = [f"{a} -> {b} ({graph[a][b]})" for a, b in zip(loop, loop[1:])]
            problems.append("game folders include each other in a loop: " + "; ".join(edges))
        elif other not in state:
            visit(other, trail + [other])
    state[folder] = "done"


for folder in sorted(graph):
    if folder not in state:
        visit(folder, [folder])

for line in problems:
    print(line)
sys.exit(1 if problems else 0)
