/*
 * Looks up the scene's game manager after each frame and copies its score, skipping frames without
 * one or in the main menu. The counters freeze once the manager reports the finish, while the
 * level, vehicle and banked total go on being refreshed. addTo() writes out what was kept.
 */
#include "app/RunScore.h"

#include "game/levels/LevelManager.h"
#include "game/levels/TransportManager.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"

namespace ragride {

void RunScoreWatch::afterFrame(platform::Engine& engine) {
    platform::Scene& scene = engine.scene();
    auto* manager = scene.findFirst<IGameManager>();
    if (!manager || manager->isMainMenu) return;
    seen_ = true;
    if (auto* bank = scene.findFirst<GameController>()) totalScore_ = bank->totalScore;
    level_ = manager->curLevel;
    vehicle_ = manager->curTransport;
    if (manager->finish) {
        if (finishedFrame_ < 0) finishedFrame_ = engine.time().frameCount;
        return;
    }
    // The manager sums the counters of this frame with the air points of the frame before.
    summed_ = {manager->scoreUdary, manager->scorePerelomy, manager->scoreBodyParts, lastFrame_.scoreInFly,
               manager->flyTime};
    // Must follow the line above, which still needs the older air points: if they run 0, 10, 25
    // over three frames, summed_ ends with 10.
    lastFrame_ = {manager->scoreUdary, manager->scorePerelomy, manager->scoreBodyParts, manager->scoreInFly,
                  manager->flyTime};
    curentScore_ = manager->curentScore;
}

// Zero means either no finish yet or the finishing frame itself; finished() tells them apart.
long RunScoreWatch::framesSinceFinish(const platform::Engine& engine) const {
    return finishedFrame_ < 0 ? 0 : engine.time().frameCount - finishedFrame_;
}

void RunScoreWatch::addTo(platform::JsonValue& s) const {
    if (!seen_) return;
    s.set("level", level_).set("vehicle", vehicle_).set("finished", finished());
    s.set("curentScore", curentScore_).set("scoreUdary", summed_.scoreUdary);
    s.set("scorePerelomy", summed_.scorePerelomy).set("scoreBodyParts", summed_.scoreBodyParts);
    s.set("scoreInFly", summed_.scoreInFly).set("flyTime", summed_.flyTime).set("totalScore", totalScore_);
}

} // namespace ragride
