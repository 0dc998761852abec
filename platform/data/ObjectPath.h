// Paths to objects as data files write them. A path names children by name, "Stick[1]" picks the
// second of several siblings called "Stick", ".." is the parent and "." the object itself. A path
// that starts with "/" begins at the top of the file (or of whatever list of top objects is given).
// Problems name objects with the same kind of path, so a path in a message can be pasted into a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class SceneObject;

// The top-level objects a "/" path starts from, in order.
using TopObjects = std::vector<SceneObject*>;

// The object the path leads to from `from`, or nullptr.
SceneObject* followPath(std::string_view path, SceneObject* from, const TopObjects& tops);

// "/Level/Enemies/Stick[2]": from the top, with an index wherever an earlier sibling has the same name.
std::string absolutePath(const SceneObject& object, const TopObjects& tops);

// The shortest path from `from` to `to` when they share a top ("../arm", "hand", "."); else the
// absolute path when `to` lies under one of the tops; else "".
std::string pathBetween(const SceneObject& from, const SceneObject& to, const TopObjects& tops);

} // namespace platform
