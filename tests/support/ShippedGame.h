// The game's own scenes and templates from the shipped assets, with the services their components
// reach (templates, sounds, a silent sound output kept in step with the frames), so that tests run
// the real scenes in a RunRig. Declare it before the rig: the rig's scene ends first.
#pragma once

#include <memory>

#include "app/ComponentTypes.h"
#include "platform/audio/AudioClipLibrary.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioOutput.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"
#include "tests/support/RunRig.h"

namespace testing_support {

struct ShippedGame {
    platform::ComponentRegistry registry;
    std::unique_ptr<platform::TemplateLibrary> templates;
    std::unique_ptr<platform::SceneFiles> files;
    platform::AudioMixer mixer;
    platform::AudioClipLibrary sounds;
    platform::SilentAudioOutput output{mixer};

    ShippedGame() {
        ragride::registerAllTypes(registry);
        std::filesystem::path assets = std::filesystem::path(RAGRIDE_SOURCE_DIR) / "assets";
        templates = std::make_unique<platform::TemplateLibrary>(registry, assets / "templates");
        files = std::make_unique<platform::SceneFiles>(registry, *templates, assets);
        sounds.addSynthesised(mixer.sampleRate());
    }

    void attach(RunRig& rig) {
        rig.engine.provide(*templates);
        rig.engine.provide(mixer);
        rig.engine.provide(sounds);
        rig.engine.setSceneBuilder([this](platform::Scene& scene, int index) {
            platform::Problems problems;
            bool built = files->build(scene, index, problems);
            for (auto& p : problems)
                ADD_FAILURE() << p.text();
            return built;
        });
        rig.loop.stages().afterFrame = [this, &rig] { output.pump(rig.engine.time().realFrameTime); };
    }
};

} // namespace testing_support
