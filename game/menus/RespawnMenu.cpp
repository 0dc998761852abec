#include "game/menus/RespawnMenu.h"

#include "game/SceneTags.h"
#include "game/camera/Camera2DFollow.h"
#include "game/menus/CamEffect.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PolygonCollider.h"

namespace ragride {

void RespawnMenu::describe(platform::Describe<RespawnMenu>& d) {
    d.field("zomb", &RespawnMenu::zomb)
        .field("_point", &RespawnMenu::_point)
        .field("_zombie", &RespawnMenu::_zombie)
        .field("_tractor", &RespawnMenu::_tractor);
}

void RespawnMenu::onTriggerEnter(platform::Collider& other) {
    if (other.object().tag != kVehicleTag) return;
    if (auto* fades = scene().findFirst<CamEffect>()) fades->PlayScreenBlack(&other.object());
}

void RespawnMenu::RespawnTracktor(platform::SceneObject* _go) {
    // Each collider of a tractor that drives in asks for its own replacement; the first one
    // replaces it, and the others find it gone and replace nothing.
    if (!_go || _go->destroyRequested()) return;
    platform::Scene& s = scene();
    if (zomb) s.destroy(*zomb);
    zomb = _zombie ? &s.instantiate(*_zombie) : nullptr;
    s.destroy(_go->root());
    if (!_tractor) return;
    platform::Vec3 at = _point ? _point->position() : _tractor->localPosition();
    platform::SceneObject& tractor = s.instantiate(*_tractor, {at.x, at.y, 0}, 0);
    tractor.setEulerAngles({0, 0, 0});
    if (auto* follow = s.findFirst<Camera2DFollow>()) {
        auto* body = tractor.componentInChildren<platform::PolygonCollider>();
        follow->target = body ? &body->object() : nullptr;
    }
}

} // namespace ragride
