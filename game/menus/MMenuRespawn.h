// The main menu's vehicle parade: each vehicle that drives into this trigger zone is removed and the
// next one of the list comes, each followed by a fresh zombie that lives 5 s.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class MMenuRespawn : public platform::Behaviour<MMenuRespawn> {
public:
    static constexpr const char* kTypeName = "MMenuRespawn";
    static void describe(platform::Describe<MMenuRespawn>& d);

    platform::Ref<platform::SceneObject> respawn_vehicle; // where the next vehicle is created
    platform::Ref<platform::SceneObject> respawn_zombie;  // where its zombie is created
    std::vector<platform::TemplateRef> vehicles;          // the vehicles, shown in turn
    std::vector<platform::TemplateRef> enemys;            // the zombies; the first one is used
    int _count = 0;                                       // the next vehicle in `vehicles`

    // Brings the next vehicle and a zombie.
    void Respawn();

    void onTriggerEnter(platform::Collider& other) override;
};

} // namespace ragride
