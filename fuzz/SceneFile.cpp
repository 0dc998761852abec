// Fuzz target: a scene file, read as the game reads one (every component type, the shipped
// templates), built when it has no problem and played for a few dozen frames.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "fuzz/GameRig.h"
#include "platform/data/SceneFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The file is read from disk, as the game reads it.
    fuzz::writeFile(fuzz::scratchFolder() / "scenes" / "fuzz.json", data, size);
    fuzz::GameRig rig;
    platform::SceneFiles files(fuzz::registry(), rig.templates, fuzz::scratchFolder());
    platform::Problems problems;
    rig.play([&](platform::Scene& scene) { return files.build(scene, "fuzz", problems); });
    return 0;
}
