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

    int totalScore = 0;                    // the banked total, the currency of the shop
    int currentScore = 0;                  // a copy of the run score, refreshed every frame
    platform::Ref<IGameManager> _iManager; // the scene's level-run manager, if any
    bool _pause = false;                   // set by the in-game menu's resume control; nothing reads it
    bool onBlood = true;                   // blood effects on

    // Stores a new total and then shows it; a total the store refuses is not shown either (the old
    // one stays, with a log line) and false comes back.
    bool storeTotal(int total);

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

// a + b, held at the ends of the int range instead of wrapping: a total near the top stays there.
int saturatingAdd(int a, int b);

// The banking step at the finish of a level run: banks the run once, shows the result table and stops
// the camera. Called by the player's vehicle when it enters the finish area.
void bankRunAtFinish(platform::Scene& scene);

} // namespace ragride
