// Fuzz target: a template file (a figure, a vehicle, a level, an effect), read with every component
// type beside the shipped templates, placed in a scene with the holders a game scene has, and played
// for a few dozen frames.
#include <cstdint>

#include "fuzz/FuzzSupport.h"
#include "fuzz/GameRig.h"
#include "game/effects/EffectManager.h"
#include "game/ragdoll/SoundManager.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "platform/core/Scene.h"

namespace {

// What the game scene holds for the components a template carries to find.
void addGameHolders(platform::Scene& scene, platform::TemplateLibrary& templates) {
    auto& manager = scene.createObject("GameManager");
    manager.add<ragride::GameController>();
    manager.add<ragride::IGameManager>();
    std::string why;
    auto& effects = scene.createObject("Effects").add<ragride::EffectManager>();
    effects._blood = templates.forLink("effects/blood", why);
    effects._dust = templates.forLink("effects/dust", why);
    effects._explosion = templates.forLink("effects/explosion", why);
    auto& sounds = scene.createObject("Sounds").add<ragride::SoundManager>();
    sounds._audioCry = {"cry1", "cry2"};
    sounds._boom = "explosion";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::GameRig rig;
    if (!rig.templates.addFromText("fuzz/input", fuzz::text(data, size))) return 0;
    rig.play([&](platform::Scene& scene) {
        addGameHolders(scene, rig.templates);
        return rig.templates.instantiate("fuzz/input", scene) != nullptr;
    });
    return 0;
}
