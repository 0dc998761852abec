// A TNT crate ("items TNT"): a physics prop that explodes once, when it hits or is hit hard enough,
// when fire touches it, or (a pickup crate) when the player presses the action button. The blast shows
// the crate's explosion object, plays the explosion sound, leaves smoke and reaches everything within
// 30 units: other crates go off at once, figures go limp, fixed joints that pin things break, and the
// force field inside the explosion object is switched on for a moment to throw bodies away.
#pragma once

#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"

namespace ragride {

class Enemy;

class ItemsTnt : public platform::Behaviour<ItemsTnt> {
public:
    static constexpr const char* kTypeName = "ItemsTnt";
    static void describe(platform::Describe<ItemsTnt>& d);

    float maxForce = 0; // detonation threshold, compared with squared speeds
    platform::Ref<platform::RigidBody> _body;
    platform::Ref<platform::SceneObject> _explosion; // visuals and force field, inactive until the blast
    platform::Ref<platform::Sprite> _sprite;
    bool _on = false; // has exploded
    platform::Ref<platform::AudioSource> _audio;
    bool pickup = false; // goes off when the player presses the action button

    // Explodes now; does nothing once the crate has exploded.
    void Boom();

    void onSetUp() override;
    void onFrame(float frameTime) override;
    void onCollisionBegin(const platform::Collision& collision) override;
    void onTriggerEnter(platform::Collider& other) override;

    static constexpr float kBlastRadius = 30;

private:
    // What the blast does to the object of a collider in reach; false for one without a body.
    bool reach(platform::Collider& collider);
    platform::Sequence ForcePulse();

    std::vector<Enemy*> released_; // the figures this blast has let go, while it runs
};

} // namespace ragride
