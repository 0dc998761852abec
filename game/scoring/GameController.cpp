/*
 * Keeps the banked total in step with the preferences store and adds a run's score to it at the
 * finish. Set-up loads the total and blood setting, each frame copies the run score from the
 * manager, and bankRunAtFinish closes the run.
 */
#include "game/scoring/GameController.h"

#include <algorithm>
#include <limits>

#include "game/Prefs.h"
#include "game/camera/Camera2DFollow.h"
#include "game/scoring/IGameManager.h"
#include "platform/core/Log.h"

namespace ragride {

void GameController::describe(platform::Describe<GameController>& d) {
    d.field("totalScore", &GameController::totalScore)
        .field("currentScore", &GameController::currentScore)
        .field("_iManager", &GameController::_iManager)
        .field("_pause", &GameController::_pause)
        .field("onBlood", &GameController::onBlood)
        // The level-run manager copies the total at its own set-up.
        .setUpPriority(-200);
}

void GameController::onSetUp() {
    _iManager = scene().findFirst<IGameManager>();
    auto& store = prefs(*this);
    if (store.hasKey(keys::totalScore)) totalScore = store.getInt(keys::totalScore);
    // A stored value other than 0 or 1 leaves onBlood as it was.
    if (store.hasKey(keys::blood)) {
        int blood = store.getInt(keys::blood);
        if (blood == 0) onBlood = false;
        if (blood == 1) onBlood = true;
    }
}

void GameController::onFrame(float) {
    if (_iManager) currentScore = _iManager->curentScore;
}

bool GameController::storeTotal(int total) {
    // The store comes first, so a refused write leaves totalScore at its old value.
    if (!prefs(*this).setInt(keys::totalScore, total)) {
        log().info("GameController: the total " + std::to_string(total) + " could not be stored; it stays " +
                   std::to_string(totalScore));
        return false;
    }
    totalScore = total;
    return true;
}

int saturatingAdd(int a, int b) {
    // The sum is formed in long long, as int overflow would be undefined: 2147483600 + 100 gives
    // 2147483647.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(
        std::clamp<long long>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void bankRunAtFinish(platform::Scene& scene) {
    auto* manager = scene.findFirst<IGameManager>();
    if (!manager || manager->finish) return; // a run is banked once
    auto* bank = scene.findFirst<GameController>();
    if (auto* camera = scene.findFirst<Camera2DFollow>()) camera->setEnabled(false);
    if (manager->_scoreTable) manager->_scoreTable->setActive(true);
    if (bank) {
        // Takes the score from the manager itself, since the bank's currentScore is only as fresh
        // as its last frame.
        bank->totalScore = saturatingAdd(bank->totalScore, manager->curentScore);
        prefs(*bank).setInt(keys::totalScore, bank->totalScore);
    }
    // Set even without a bank; from here a second call returns early, the manager stops refreshing
    // the run score and the damage tally ignores marks.
    manager->finish = true;
}

} // namespace ragride
