/*
 * Keeps one vehicle and one zombie coming for each vehicle removed. The trigger handler takes out
 * the whole object tree of what drove in and calls Respawn, which can also be run on its own as a
 * scene operation. The turn is kept in _count, which moves on after each call and wraps at the end
 * of the list.
 */
#include "game/menus/MMenuRespawn.h"

#include "game/SceneTags.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

namespace ragride {

namespace {
constexpr float kZombieSeconds = 5;
}

void MMenuRespawn::describe(platform::Describe<MMenuRespawn>& d) {
    d.field("respawn_vehicle", &MMenuRespawn::respawn_vehicle)
        .field("respawn_zombie", &MMenuRespawn::respawn_zombie)
        .field("vehicles", &MMenuRespawn::vehicles)
        .field("enemys", &MMenuRespawn::enemys)
        .field("_count", &MMenuRespawn::_count)
        .operation("Respawn", &MMenuRespawn::Respawn);
}

void MMenuRespawn::onTriggerEnter(platform::Collider& other) {
    if (other.object().tag != kVehicleTag) return;
    // A vehicle counts once, however many of its colliders come in before it is gone.
    platform::SceneObject& vehicle = other.object().root();
    if (vehicle.destroyRequested()) return;
    scene().destroy(vehicle);
    Respawn();
}

void MMenuRespawn::Respawn() {
    platform::Scene& s = scene();
    // The scene file can set _count, so a number outside the list starts again at 0 before it is
    // used as an index.
    if (_count < 0 || _count >= static_cast<int>(vehicles.size())) _count = 0;
    // An empty slot creates no vehicle but still uses up its turn, since _count moves on below.
    if (!vehicles.empty() && vehicles[static_cast<std::size_t>(_count)]) {
        const platform::SceneObject& vehicle = *vehicles[static_cast<std::size_t>(_count)];
        platform::Vec3 at = respawn_vehicle ? respawn_vehicle->position() : vehicle.localPosition();
        s.instantiate(vehicle, at, vehicle.localRotation());
    }
    if (!enemys.empty() && enemys.front()) {
        const platform::SceneObject& zombie = *enemys.front();
        platform::Vec3 at = respawn_zombie ? respawn_zombie->position() : zombie.localPosition();
        s.destroy(s.instantiate(zombie, at, zombie.localRotation()), kZombieSeconds);
    }
    // With three vehicles the count runs 0, 1, 2 and then (2 + 1) % 3 = 0. The check for an empty
    // list also prevents a remainder by zero.
    if (!vehicles.empty()) _count = (_count + 1) % static_cast<int>(vehicles.size());
}

} // namespace ragride
