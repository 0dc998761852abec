// Reads every data file of an assets folder (the scene index, every scene, every template) and
// reports every problem at once, for `ragride --check-assets` and for CI.
#pragma once

#include <filesystem>

#include "platform/data/Problem.h"

namespace platform {

class ComponentRegistry;

struct AssetReport {
    Problems problems;
    std::size_t scenes = 0;    // scene files read
    std::size_t templates = 0; // template files read
};

AssetReport checkAssets(const ComponentRegistry& registry, const std::filesystem::path& folder);

} // namespace platform
