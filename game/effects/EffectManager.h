// The scene's effect templates: the one place where a scene links the blood, dust, smoke, flames,
// muzzle flash, explosion and bullet that every other component copies its effects from. Its one
// behaviour: at set-up it makes room for a crash's worth of each, so that effects spawned in play
// take their storage from it; whoever copies a template also destroys the copy after its own delay.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class EffectManager : public platform::Behaviour<EffectManager> {
public:
    static constexpr const char* kTypeName = "EffectManager";
    static void describe(platform::Describe<EffectManager>& d);

    platform::TemplateRef _blood;        // blood splash
    platform::TemplateRef _dust;         // dust puff
    platform::TemplateRef _smoke;        // smoke cloud
    platform::TemplateRef _stickFire;    // fire burning on a bone
    platform::TemplateRef _vechicleFair; // fire burning on a vehicle or prop ("vechicle fair": vehicle fire)
    platform::TemplateRef _hitFire;      // the tank gun's muzzle flash
    platform::TemplateRef _explosion;    // explosion burst
    platform::TemplateRef _bullet;       // the tank's bullet

    void onSetUp() override;
};

} // namespace ragride
