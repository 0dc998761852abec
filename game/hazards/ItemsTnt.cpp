#include "game/hazards/ItemsTnt.h"
#include "game/SceneTags.h"

#include <algorithm>

#include "game/effects/EffectManager.h"
#include "game/effects/SpawnEffect.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/SoundManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/physics/AreaEffector.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/PhysicsWorld.h"

namespace ragride {

namespace {
constexpr float kPulseSeconds = 0.1f;
constexpr float kSmokeSeconds = 5;
constexpr float kRemainsSeconds = 2; // the crate's object (with its explosion) lingers this long
constexpr int kSoundPriority = 200;

float squaredLength(platform::Vec2 v) {
    return v.x * v.x + v.y * v.y;
}
} // namespace

void ItemsTnt::describe(platform::Describe<ItemsTnt>& d) {
    d.field("maxForce", &ItemsTnt::maxForce)
        .field("_body", &ItemsTnt::_body)
        .field("_explosion", &ItemsTnt::_explosion)
        .field("_sprite", &ItemsTnt::_sprite)
        .field("_on", &ItemsTnt::_on)
        .field("_audio", &ItemsTnt::_audio)
        .field("pickup", &ItemsTnt::pickup)
        .operation("Boom", &ItemsTnt::Boom);
}

void ItemsTnt::onSetUp() {
    _body = get<platform::RigidBody>();
    _sprite = get<platform::Sprite>();
    auto voice = std::make_unique<platform::AudioSource>();
    voice->playOnCreate = false;
    voice->priority = kSoundPriority;
    if (auto* sounds = scene().findFirst<SoundManager>()) voice->clip = sounds->_boom;
    _audio = voice.get();
    object().addComponent(std::move(voice));
}

void ItemsTnt::onFrame(float) {
    if (pickup) {
        auto* input = engine().find<platform::Input>();
        if (input && input->pressed("Boom")) Boom();
    }
    // Not clamped: in slow motion the blast sounds slower and lower.
    if (_audio) _audio->pitch = time().timeScale;
}

void ItemsTnt::onCollisionBegin(const platform::Collision& collision) {
    if (_on) return;
    if (_body && squaredLength(_body->velocity()) > maxForce) {
        Boom();
    } else if (squaredLength(collision.impactVelocity) > maxForce) {
        Boom();
    }
}

void ItemsTnt::onTriggerEnter(platform::Collider& other) {
    if (!_on && other.object().tag == kFireTag) Boom();
}

void ItemsTnt::Boom() {
    // A crate whose object is already on its way out is gone as far as the level is concerned.
    if (_on || object().isDestroying()) return;
    // Raised first: the steps below end contacts and call out, and nothing they reach may set this
    // crate off a second time.
    _on = true;

    if (auto* box = get<platform::BoxCollider>()) box->setEnabled(false);
    // The crate's picture is every sprite on its object (the box and its lettering).
    for (auto* sprite : object().getAll<platform::Sprite>())
        sprite->setEnabled(false);
    if (_explosion) _explosion->setActive(true);
    scene().destroy(object(), kRemainsSeconds);
    if (_body) _body->setBodyType(platform::BodyType::Kinematic);
    if (_audio) _audio->play();

    platform::Vec3 at = object().position();
    if (auto* effects = scene().findFirst<EffectManager>())
        spawnEffect(scene(), effects->_smoke, at.xy(), kSmokeSeconds);

    auto* world = engine().find<platform::PhysicsWorld>();
    if (!world) return;
    // The query's list is this call's own: a crate it sets off runs its own query inside the loop.
    std::vector<platform::Collider*> found = world->overlapCircle(at.xy(), kBlastRadius);
    std::vector<platform::Ref<platform::Collider>> reached(found.begin(), found.end());
    bool pulsed = false;
    released_.clear();
    for (auto& collider : reached) {
        // Every body in reach would start its own pulse of the field; they would all start now and
        // end together, so one pulse, once a body is found, does the same.
        if (collider && reach(*collider) && !pulsed) {
            startSequence(ForcePulse());
            pulsed = true;
        }
    }
    released_.clear();
}

bool ItemsTnt::reach(platform::Collider& collider) {
    platform::SceneObject& other = collider.object();
    if (other.isDestroying() || !other.get<platform::RigidBody>()) return false;

    // Depth first: the other crate's own blast runs before this loop goes on.
    if (auto* crate = other.get<ItemsTnt>()) crate->Boom();
    if (auto* bone = other.get<Body>()) {
        Enemy* figure = bone->_enemy ? bone->_enemy.get() : other.componentInParents<Enemy>();
        // A figure has a dozen bones in reach; releasing it once does what a dozen times would.
        if (figure && std::find(released_.begin(), released_.end(), figure) == released_.end()) {
            released_.push_back(figure);
            figure->sleep = true;
            figure->WakeUpEnemy(false);
        }
    }
    if (other.layer != kVehicleLayer) {
        if (auto* joint = other.get<platform::FixedJoint>()) {
            // Off at once, so that no later step of this frame still holds the object.
            joint->setEnabled(false);
            scene().destroy(*joint);
        }
    }
    return true;
}

platform::Sequence ItemsTnt::ForcePulse() {
    auto* field = object().componentInChildren<platform::AreaEffector>();
    if (!field) co_return;
    field->setEnabled(true);
    co_await wait(kPulseSeconds);
    field->setEnabled(false);
}

} // namespace ragride
