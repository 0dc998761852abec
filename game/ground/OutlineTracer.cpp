#include "game/ground/OutlineTracer.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

namespace ragride {

namespace {

// An edge has one key in whichever direction it is walked: "smaller:larger".
std::string edgeKey(int a, int b) {
    return std::to_string(std::min(a, b)) + ":" + std::to_string(std::max(a, b));
}

} // namespace

OutlineTrace traceOutlines(const std::vector<int>& triangles, const std::vector<platform::Vec3>& vertices) {
    OutlineTrace out;

    // 1. Edges shared by two triangles lie inside the mesh and cancel out. The map's key order is the
    //    fixed enumeration order that decides which edge a vertex keeps when several leave it.
    std::map<std::string, std::pair<int, int>> edges;
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        int t[3] = {triangles[i], triangles[i + 1], triangles[i + 2]};
        for (int k = 0; k < 3; ++k) {
            int a = t[k], b = t[(k + 1) % 3];
            std::string key = edgeKey(a, b);
            if (auto it = edges.find(key); it != edges.end()) {
                edges.erase(it);
            } else {
                edges.emplace(std::move(key), std::make_pair(a, b));
            }
        }
    }

    // 2. Each outline vertex leads to the vertex after it; the first edge found for a vertex wins.
    std::unordered_map<int, int> next;
    for (auto& [key, edge] : edges)
        next.try_emplace(edge.first, edge.second);

    // 3. Trace from vertex 0, then from one above the highest vertex used so far.
    const std::size_t bound = vertices.size();
    int start = 0, highest = 0;
    while (true) {
        std::vector<platform::Vec2> path;
        int current = start;
        do {
            if (current < 0 || static_cast<std::size_t>(current) >= vertices.size()) {
                out.error = "vertex " + std::to_string(current) + " is not in the mesh";
                return out;
            }
            path.push_back(vertices[static_cast<std::size_t>(current)].xy());
            auto it = next.find(current);
            if (it == next.end()) {
                out.error = "vertex " + std::to_string(current) + " has no next vertex on the outline";
                return out;
            }
            current = it->second;
            highest = std::max(highest, current);
            if (path.size() > bound) {
                out.error = "the outline through vertex " + std::to_string(start) + " does not close";
                return out;
            }
        } while (current != start);
        out.paths.push_back(std::move(path));
        start = highest + 1;
        if (!next.contains(start)) break;
    }
    return out;
}

} // namespace ragride
