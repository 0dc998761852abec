// The turn button's hint: shown over the HUD once the player's vehicle has lain wrecked or on its back
// for a moment (or has been thrown off the level), so that a player who does not know the turn button yet
// learns it where they are stuck.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class TransportManager;
class IGameManager;

class TurnHint : public platform::Behaviour<TurnHint> {
public:
    static constexpr const char* kTypeName = "TurnHint";
    static void describe(platform::Describe<TurnHint>& d);

    platform::Ref<platform::SceneObject> _hint; // what is shown: the hint's panel and words
    float delay = 2;                            // game seconds the vehicle lies so before the hint shows

    void onSetUp() override;
    void onFrame(float frameTime) override;

private:
    bool lyingStuck();

    platform::Ref<TransportManager> transport_;
    platform::Ref<IGameManager> manager_;
    float lyingFor_ = 0;
};

} // namespace ragride
