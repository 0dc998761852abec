#include "app/Autopilot.h"

#include <cmath>

#include "game/scoring/IGameManager.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/carController.h"

namespace ragride {

namespace {
constexpr double kUpsideDownSeconds = 1.5;
constexpr double kBrokenSeconds = 0.8; // let the crash play out before a fresh vehicle comes
constexpr double kStuckSeconds = 4;
constexpr float kStuckSpeed = 0.4f;
constexpr double kSettleSeconds = 1.5;

// How far the body is turned from upright, 0 to 180 degrees.
float tilt(float degrees) {
    float a = std::fmod(std::fabs(degrees), 360.0f);
    return a > 180 ? 360 - a : a;
}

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

    auto* chassis = car->get<Chassis>();
    track(tilt(car->_body->rotation()) > 110, now, upsideDownSince_);
    // A broken vehicle is replaced once it has stopped sliding, so the fresh one starts further on.
    float speed = car->_body->velocity().length();
    track(chassis && chassis->_detach && speed < 1.0f, now, brokenSince_);
    track(std::fabs(car->_body->velocity().x) < kStuckSpeed, now, stuckSince_);
    auto over = [&](double since, double seconds) { return since >= 0 && now - since >= seconds; };
    bool needsTurn = over(upsideDownSince_, kUpsideDownSeconds) || over(brokenSince_, kBrokenSeconds) ||
                     over(stuckSince_, kStuckSeconds);
    if (needsTurn && car->canTurn()) {
        script_.tap("Turn");
        quietUntil_ = now + kSettleSeconds;
        upsideDownSince_ = brokenSince_ = stuckSince_ = -1;
    }
}

} // namespace ragride
