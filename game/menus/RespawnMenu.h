// The replacement zone of the main menu's demo track: the demo tractor that drives in, or that
// lies on its body, is replaced under the black fade, and every new tractor meets a fresh zombie.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class RespawnMenu : public platform::Behaviour<RespawnMenu> {
public:
    static constexpr const char* kTypeName = "RespawnMenu";
    static void describe(platform::Describe<RespawnMenu>& d);

    platform::Ref<platform::SceneObject> zomb;   // the demo zombie now in the scene
    platform::Ref<platform::SceneObject> _point; // where a new tractor is placed
    platform::TemplateRef _zombie;               // the demo zombie, created at its own position
    platform::TemplateRef _tractor;              // the demo tractor

    // Replaces the zombie and the tractor that `_go` belongs to; the camera follows the new one.
    void RespawnTracktor(platform::SceneObject* _go);

    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace ragride
