#include "app/Autopilot.h"

#include <algorithm>

#include "game/scoring/IGameManager.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/Tilt.h"
#include "game/vehicles/carController.h"

namespace ragride {

namespace {
constexpr double kUpsideDownSeconds = 1.5;
constexpr double kBrokenSeconds = 0.8; // let the crash play out before a fresh vehicle comes
// A vehicle that has got no further than this in that time is stuck (spinning on a heap of figures,
// rocking against a wall).
constexpr double kStuckSeconds = 4;
constexpr float kProgress = 1.5f;
constexpr double kSettleSeconds = 1.5;

void track(bool condition, double now, double& since) {
    if (!condition) {
        since = -1;
    } else if (since < 0) {
        since = now;
    }
}
} // namespace

void Autopilot::beforeFrame(platform::Engine& engine) {
    if (!started_) {
        script_.hold("Jump");
        started_ = true;
    }
    auto* car = engine.scene().findFirst<carController>();
    if (!car || !car->_body) return;
    auto* manager = engine.scene().findFirst<IGameManager>();
    if (manager && manager->finish) return;
    double now = engine.time().time;
    if (now < quietUntil_) return;

    const platform::SceneObject& vehicle = car->object().parent() ? *car->object().parent() : car->object();
    track(tiltFromUpright(car->_body->rotation()) > 110, now, upsideDownSince_);
    // A broken vehicle is replaced once it has stopped sliding, so the fresh one starts further on.
    float speed = car->_body->velocity().length();
    track(Chassis::brokenUp(vehicle) && speed < 1.0f, now, brokenSince_);
    float x = car->_body->position().x;
    if (stuckSince_ < 0 || x > furthest_ + kProgress) {
        furthest_ = std::max(furthest_, x);
        stuckSince_ = now;
    }
    auto over = [&](double since, double seconds) { return since >= 0 && now - since >= seconds; };
    bool needsTurn = over(upsideDownSince_, kUpsideDownSeconds) || over(brokenSince_, kBrokenSeconds) ||
                     over(stuckSince_, kStuckSeconds);
    if (needsTurn && car->canTurn()) {
        script_.tap("Turn");
        quietUntil_ = now + kSettleSeconds;
        upsideDownSince_ = brokenSince_ = stuckSince_ = -1;
        furthest_ = x;
    }
}

} // namespace ragride
