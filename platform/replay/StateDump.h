// The state of the running game as data: every scene object in hierarchy order with its path, name,
// tag, layer, active flag and world pose, each of its components with its type and every described
// field (links as paths from the top of the scene), and the preferences. Two runs that went the same
// way give the same text, so dumps show whether and where runs part (StateDigest.h checks it fast).
#pragma once

#include <filesystem>
#include <string>

#include "platform/data/Json.h"

namespace platform {

class Engine;
class PreferencesStore;

// `store` may be null; the dump then has no preferences.
JsonValue dumpState(Engine& engine, const PreferencesStore* store);
// Writes the dump, indented; returns an error message or "".
std::string writeStateDump(const std::filesystem::path& path, JsonView dump);

} // namespace platform
