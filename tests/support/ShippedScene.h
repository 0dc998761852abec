// The game as it ships, headless: the real scene and template files from the assets folder over
// physics, sound and a fresh in-memory store, stepped by the test (ShippedScene) or run with the
// executable's input and recording pieces (ShippedRun).
#pragma once

#include <functional>
#include <string>

#include "platform/input/InputFrame.h"

#include "platform/runtime/AdsStage.h"
#include "platform/services/AdsSdk.h"
#include "platform/store/PreferencesStore.h"
#include "tests/support/PhysicsSandbox.h"
#include "tests/support/RunRig.h"
#include "tests/support/ShippedFiles.h"
#include "tests/support/SilentSound.h"

namespace testing_support {

struct ShippedScene : PhysicsSandbox, SilentSound, ShippedFiles {
    platform::PreferencesStore prefs{":memory:", engine.log()};

    ShippedScene() : ShippedFiles(&engine.log()) {
        engine.provide(prefs);
        attachSound(engine, loop);
        attachFiles(engine);
    }
    ~ShippedScene() { engine.shutdown(); }

    int count(const std::string& name) { return liveObjects(scene(), name); }

    // The holders the game scene's components look up (the level-run manager with its score bank,
    // the effect templates, the sounds), without the scene file's level: for placing the shipped
    // figures by hand. Made first, they are found first.
    void addGameHolders();
};

struct ShippedRun : RunRig, SilentSound, ShippedFiles {
    // The advertising stand-in, as the game has it: its video covers the screen.
    platform::AdsSdk ads;

    explicit ShippedRun(std::uint32_t seed, const std::filesystem::path& folder = assetsFolder())
        : RunRig(seed), ShippedFiles(&engine.log(), folder) {
        attachSound(engine, loop);
        attachFiles(engine);
        platform::attachAds(engine, loop, ads, &presentation->ui());
    }
    ~ShippedRun() { stop(); }

    // A player's session by menu keys. Every frame these run also calls `afterFrame` when it is set
    // (a test that keeps replays hooks the shelf there, as the game does).
    std::function<void()> afterFrame;
    void step();
    void frames(int n);
    int sceneIndex();
    // One key, then a few frames for the menu to answer.
    void press(platform::NavKey key, int settle = 6);
    void escape(int settle = 6);
    // The path of the focused control, or "(none)".
    std::string focused();
    // Moves the focus with `key` until it is on `path`, a few steps at most.
    bool focusOn(const std::string& path, platform::NavKey key, int steps = 10);
    // Runs frames until the scene with this index is up, for at most `limit` frames.
    bool reach(int index, int limit = 600);
};

} // namespace testing_support
