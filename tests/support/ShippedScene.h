// The game as it ships, headless: the real scene and template files from the assets folder, read by
// the scene-file reader with every component type registered, over physics, sound and a fresh
// in-memory store.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "game/GameTypes.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/runtime/EngineTypes.h"
#include "platform/store/PreferencesStore.h"
#include "tests/support/PhysicsSandbox.h"
#include "tests/support/RagdollGame.h"

namespace testing_support {

struct ShippedScene : PhysicsSandbox {
    static std::filesystem::path assetsFolder() {
        return std::filesystem::path(RAGRIDE_SOURCE_DIR) / "assets";
    }

    platform::PreferencesStore prefs{":memory:", engine.log()};
    platform::AudioMixer mixer;
    platform::AudioClipLibrary clips;
    platform::SilentAudioOutput output{mixer};
    platform::ComponentRegistry registry;
    platform::TemplateLibrary templates{registry, assetsFolder() / "templates", "templates/", &engine.log()};
    platform::SceneFiles files{registry, templates, assetsFolder()};
    platform::Problems problems;

    ShippedScene() {
        engine.provide(prefs);
        engine.provide(mixer);
        engine.provide(clips);
        engine.provide(templates);
        for (auto& clip : RagdollGame::synthesisedClips(mixer.sampleRate()))
            clips.add(clip);
        loop.stages().afterFrame = [this] { output.pump(engine.time().realFrameTime); };
        platform::registerEngineTypes(registry);
        registry.add(ragride::gameComponentTypes(), "game");
        engine.setSceneBuilder(
            [this](platform::Scene& scene, int index) { return files.build(scene, index, problems); });
    }
    // The scene's sources stop their voices as they end, so the mixer must outlive them.
    ~ShippedScene() { engine.shutdown(); }

    int count(const std::string& name) { return liveObjects(scene(), name); }

    // Every problem found while reading, one to a line.
    std::string problemText() const {
        std::string all;
        for (auto& p : problems)
            all += p.text() + "\n";
        return all;
    }
};

} // namespace testing_support
