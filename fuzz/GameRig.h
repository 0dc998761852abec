// The shipped game headless, for the fuzz targets that play what they read. Every input gets an
// engine of its own (physics, sound, a store in memory) and a template library over the shipped
// templates, so that nothing one input leaves behind reaches the next.
#pragma once

#include <functional>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/store/PreferencesStore.h"
#include "tests/support/PhysicsSandbox.h"
#include "tests/support/SilentSound.h"

namespace fuzz {

// Frames an input is played for: enough for set-up, the first physics steps, contacts and timed
// sequences to run.
constexpr int kFramesPlayed = 30;

// Every component type of the game, registered once per process.
const platform::ComponentRegistry& registry();
std::filesystem::path shippedAssets();

struct GameRig : testing_support::PhysicsSandbox, testing_support::SilentSound {
    platform::PreferencesStore prefs;
    platform::TemplateLibrary templates;

    GameRig();
    ~GameRig();

    // Loads a scene made by `build` (false: the input was refused) and plays it for kFramesPlayed.
    void play(const std::function<bool(platform::Scene&)>& build);
};

} // namespace fuzz
