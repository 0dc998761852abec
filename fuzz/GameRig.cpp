/*
 * Builds a silent engine with its store, sound and templates for one input, then loads and plays
 * the scene that input describes.
 */
#include "fuzz/GameRig.h"

#include "app/ComponentTypes.h"
#include "fuzz/FuzzSupport.h"
#include "platform/core/Log.h"

namespace fuzz {

const platform::ComponentRegistry& registry() {
    static const platform::ComponentRegistry& types = []() -> const platform::ComponentRegistry& {
        auto* r = new platform::ComponentRegistry;
        ragride::registerAllTypes(*r);
        return *r;
    }();
    return types;
}

std::filesystem::path shippedAssets() {
    return std::filesystem::path(RAGRIDE_SOURCE_DIR) / "assets";
}

// Both members are constructed before the body silences the engine's log, so they are handed the
// quiet log.
GameRig::GameRig()
    : prefs(":memory:", quietLog()),
      templates(registry(), shippedAssets() / "templates", "templates/", &quietLog()) {
    engine.log().setSink([](platform::LogLevel, std::string_view) {});
    engine.provide(prefs);
    attachSound(engine, loop);
    engine.provide(templates);
}

GameRig::~GameRig() {
    // The scene's sound sources stop their voices as they end, so the mixer must still be there.
    engine.shutdown();
}

void GameRig::play(const std::function<bool(platform::Scene&)>& build) {
    // Set by the builder while loadSceneNow runs; it stays false when the input is refused, and
    // then no frame is played.
    bool built = false;
    engine.setSceneBuilder([&](platform::Scene& scene, int) { return built = build(scene); });
    engine.loadSceneNow(0);
    if (built) frames(kFramesPlayed);
}

} // namespace fuzz
