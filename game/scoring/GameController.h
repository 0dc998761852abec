// The score bank: holds the banked total (the currency) while a scene is loaded, mirrors the run score,
// and holds the blood setting the bones consult.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class IGameManager;

class GameController : public platform::Behaviour<GameController> {
public:
    static constexpr const char* kTypeName = "GameController";
    static void describe(platform::Describe<GameController>& d);

    int totalScore = 0;
    int currentScore = 0;
    platform::Ref<IGameManager> _iManager;
    bool _pause = false;
    bool onBlood = true;

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

// a + b, held at the ends of the int range instead of wrapping: a total near the top stays there.
int saturatingAdd(int a, int b);

// The banking step at the finish of a level run: banks the run once, shows the result table and stops
// the camera. Called by the player's vehicle when it enters the finish area.
void bankRunAtFinish(platform::Scene& scene);

} // namespace ragride
