// The grinder: a trigger area that cuts every stick-figure bone falling into it loose from its figure
// and spits it out at the exit with a splash of blood, whatever the blood setting. The bones further
// out on the limb come loose where they are and are ground in turn when they fall in.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class EffectManager;

// Jernova: the grinder.
class Jernova : public platform::Behaviour<Jernova> {
public:
    static constexpr const char* kTypeName = "Jernova";
    static void describe(platform::Describe<Jernova>& d);

    platform::Ref<platform::SceneObject> _exit; // where ground bones come out
    platform::Ref<EffectManager> _eManager;

    void onSetUp() override;
    void onTriggerEnter(platform::Collider& other) override;

private:
    // Frees one bone next frame and moves it to the exit. The bone may be gone by then (torn off and
    // removed, or its figure destroyed), in which case nothing happens.
    platform::Sequence grind(platform::Ref<platform::SceneObject> bone);
};

} // namespace ragride
