/*
 * Moves the root by position requests: onFrame runs it sideways while the figure is live and
 * animated, and onFixedStep lowers it while `onGround` is false. The collision callbacks keep that
 * flag.
 */
#include "game/ragdoll/Enemy_run.h"
#include "game/SceneTags.h"

#include "game/ragdoll/Enemy.h"

namespace ragride {

void Enemy_run::describe(platform::Describe<Enemy_run>& d) {
    d.field("speed", &Enemy_run::speed)
        .field("_enemy", &Enemy_run::_enemy)
        .field("_body", &Enemy_run::_body)
        .field("onGround", &Enemy_run::onGround);
}

void Enemy_run::onSetUp() {
    _enemy = get<Enemy>();
    _body = get<platform::RigidBody>();
}

void Enemy_run::onFrame(float frameTime) {
    if (!_enemy || !_body || !_enemy->live || !_enemy->anim) return;
    // Scaled by frame time: at speed 1.15, a frame of 0.02 s moves the root 0.023 units.
    _body->movePosition(_body->position() + platform::Vec2{-speed * frameTime, 0});
}

void Enemy_run::onFixedStep(float) {
    // The fall request comes after the frame's run request and replaces it: an airborne figure drops
    // straight down.
    if (onGround || !_body) return;
    // Counted per step, not per second: ten airborne steps lower the root by 1.5 units.
    _body->movePosition(_body->position() + platform::Vec2{0, -kFallPerStep});
}

void Enemy_run::onCollisionBegin(const platform::Collision& c) {
    if (c.otherObject && c.otherObject->layer == kGroundLayer) onGround = true;
}

void Enemy_run::onCollisionEnd(const platform::Collision& c) {
    if (c.otherObject && c.otherObject->layer == kGroundLayer) onGround = false;
}

} // namespace ragride
