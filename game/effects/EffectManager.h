// The scene's effect templates: the one place where a scene links the blood, dust, smoke, flames,
// muzzle flash, explosion and bullet that every other component copies its effects from. It has no
// behaviour of its own; whoever copies a template also destroys the copy after its own delay.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class EffectManager : public platform::Behaviour<EffectManager> {
public:
    static constexpr const char* kTypeName = "EffectManager";
    static void describe(platform::Describe<EffectManager>& d);

    platform::TemplateRef _blood;
    platform::TemplateRef _dust;
    platform::TemplateRef _smoke;
    platform::TemplateRef _stickFire;
    platform::TemplateRef _vechicleFair;
    platform::TemplateRef _hitFire;
    platform::TemplateRef _explosion;
    platform::TemplateRef _bullet;
};

} // namespace ragride
