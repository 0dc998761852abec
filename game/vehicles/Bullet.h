// The tank's bullet: flies straight along its own facing at 500 units/s and bursts into an explosion
// at the first solid thing it meets that is not the player's vehicle, or in the first trigger area
// tagged "Character" it enters; other trigger areas it passes through.
//
// Box2D moves a body at most a couple of units per step, far less than a bullet flies, so the bullet
// looks ahead along its whole step with a cast, is carried by code up to the first thing in its way,
// and covers the last stretch under Box2D itself: what it hits then feels a real contact.
//
// A bullet that meets nothing would fly on for ever, each one casting every step; one that has gone
// farther than any level is long is dropped without a burst.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"

namespace ragride {

class Bullet : public platform::Behaviour<Bullet> {
public:
    static constexpr const char* kTypeName = "Bullet";
    static void describe(platform::Describe<Bullet>& d) { d.field("_body", &Bullet::_body); }

    platform::Ref<platform::RigidBody> _body;

    void onSetUp() override;
    void onFixedStep(float step) override;
    void onCollisionBegin(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

    static constexpr float kSpeed = 500;
    static constexpr float kRange = 2000; // four seconds of flight, well past the end of a level

private:
    platform::Vec2 facing() const;
    void burst();
    bool burst_ = false;
    platform::Vec2 firedFrom_;
};

} // namespace ragride
