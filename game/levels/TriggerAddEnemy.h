// Keeps a figure or a group hidden until the player's vehicle reaches this object's trigger area;
// then shows it, or puts a fresh copy of a figure template in its place, and never fires again.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class TriggerAddEnemy : public platform::Behaviour<TriggerAddEnemy> {
public:
    static constexpr const char* kTypeName = "TriggerAddEnemy";
    static void describe(platform::Describe<TriggerAddEnemy>& d);

    platform::Ref<platform::SceneObject> _target; // the figure or group hidden until the trigger fires
    bool _on_start_trigger = false;               // hide the target at set-up rather than at creation
    bool _is_instantiate = false;   // replace the target by a copy of _enemy when the trigger fires
    platform::TemplateRef _enemy;   // the figure template a copy is made of
    bool isActivateTrigger = false; // the trigger has fired

    void onCreate() override;
    void onSetUp() override;
    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace ragride
