// A headless engine with a fresh in-memory preferences store, for the game's components.
#pragma once

#include "platform/store/PreferencesStore.h"
#include "tests/support/TestGame.h"

namespace testing_support {

struct GameFixture : TestGame {
    platform::PreferencesStore prefs{":memory:", engine.log()};
    GameFixture() { engine.provide(prefs); }
    ~GameFixture() { engine.shutdown(); }
};

} // namespace testing_support
