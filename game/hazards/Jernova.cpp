/*
 * The work is split over two frames: the trigger callback filters for tagged bones that carry a
 * Body and switches off the bone's own hinge, then a sequence resumes a frame later to detach the
 * bone, loosen the limb below it and carry the bone to the exit.
 */
#include "game/hazards/Jernova.h"

#include "game/SceneTags.h"
#include "game/effects/EffectManager.h"
#include "game/effects/SpawnEffect.h"
#include "game/ragdoll/Body.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/HingeJoint.h"

namespace ragride {

namespace {
constexpr float kBloodSeconds = 1.5f;
} // namespace

void Jernova::describe(platform::Describe<Jernova>& d) {
    d.field("_exit", &Jernova::_exit).field("_eManager", &Jernova::_eManager);
}

void Jernova::onSetUp() {
    _eManager = scene().findFirst<EffectManager>();
}

void Jernova::onTriggerEnter(platform::Collider& other) {
    platform::SceneObject& bone = other.object();
    if (bone.tag != kEnemyTag || !bone.get<Body>()) return;
    if (auto* hinge = bone.get<platform::HingeJoint>()) hinge->setEnabled(false);
    startSequence(grind(bone));
}

platform::Sequence Jernova::grind(platform::Ref<platform::SceneObject> bone) {
    // Keeps the reparenting and the move out of the trigger callback that started this.
    co_await nextFrame();
    platform::SceneObject* o = bone.get();
    if (!o || o->isDestroying()) co_return;
    o->setActive(true);
    o->setParent(nullptr);
    // The rest of the limb stays where it is, each bone on its own.
    for (platform::HingeJoint* hinge : o->componentsInChildren<platform::HingeJoint>()) {
        hinge->setEnabled(false);
        if (&hinge->object() != o) hinge->object().setParent(nullptr);
    }
    platform::SceneObject* exit = _exit.get();
    // Without an exit the bone stays loose where it is, and no blood is spawned.
    if (!exit) co_return;
    platform::Vec3 at = exit->position();
    o->setPosition(at);
    if (_eManager) spawnEffect(scene(), _eManager->_blood, at.xy(), kBloodSeconds);
}

} // namespace ragride
