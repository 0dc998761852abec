#include "game/levels/TransportManager.h"

#include <string>

#include "game/Prefs.h"
#include "game/levels/TemplateIndex.h"

namespace ragride {

void TransportManager::describe(platform::Describe<TransportManager>& d) {
    d.field("transport", &TransportManager::transport)
        .field("curCar", &TransportManager::curCar)
        .field("curPlayer", &TransportManager::curPlayer)
        .operation("AddCar", &TransportManager::AddCar)
        .operation("AddCarPose", &TransportManager::AddCarPose);
}

void TransportManager::onCreate() {
    if (prefs(*this).hasKey(keys::chosenVehicle)) curPlayer = prefs(*this).getInt(keys::chosenVehicle);
    if (!curCar) AddCar(curPlayer);
}

void TransportManager::AddCar(int count) {
    // The pose is reset before the new vehicle's pose selector reads it.
    prefs(*this).setInt(keys::riderPose, 0);
    build(count);
}

void TransportManager::AddCarPose(int count) {
    build(count);
}

int TransportManager::build(int count) {
    if (curCar) {
        // Out of the physics at once: a button handler runs before the frame's physics steps, and
        // the fresh vehicle must not collide with the one it replaces while both still exist.
        curCar->root().setActive(false);
        scene().destroy(curCar->root());
    }
    int index = validTemplateIndex(transport, count);
    if (index < 0) {
        log().info("TransportManager: there are no vehicle templates to build");
        return -1;
    }
    if (index != count) {
        log().info("TransportManager: there is no vehicle " + std::to_string(count) + "; building vehicle " +
                   std::to_string(index));
    }
    const platform::SceneObject& chosen = *transport[static_cast<std::size_t>(index)];
    curCar = &scene().instantiate(chosen, {0, 0, 0});
    // The vehicle put back on its wheels is built while this one is still there: room for it now.
    scene().keepRoomFor(chosen);
    curPlayer = index;
    prefs(*this).setInt(keys::chosenVehicle, index);
    return index;
}

} // namespace ragride
