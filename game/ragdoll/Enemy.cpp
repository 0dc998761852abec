/*
 * Sets a stick figure up at creation and turns it limp when something reaches it. onCreate finds
 * the scene's services and hands the figure to its bones, which read those services back at their
 * set-up. Trigger contacts, bone collisions and scene bindings can lead to goLimp, which frees the
 * bodies through WakeUpEnemy and drops the running parts through OffRun. `sleep` marks a limp
 * figure and turns later requests away, while `live` is separate and is cleared by the first
 * counted hit, here or in a bone's scoreHit.
 */
#include "game/ragdoll/Enemy.h"
#include "game/SceneTags.h"

#include <algorithm>

#include "game/effects/EffectManager.h"
#include "game/ragdoll/Body.h"
#include "game/ragdoll/RagdollAssembly.h"
#include "game/ragdoll/SoundManager.h"
#include "game/scoring/DamageTally.h"
#include "game/scoring/IGameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/RigidBody.h"

namespace ragride {

namespace {
constexpr int kVoicePriority = 200;
constexpr float kLowestPitch = 0.4f;

void removeJoint(platform::Scene& scene, platform::Joint& joint) {
    // Off at once, so that no further physics step of this frame still holds the figure.
    joint.setEnabled(false);
    scene.destroy(joint);
}
} // namespace

void Enemy::describe(platform::Describe<Enemy>& d) {
    // _eManager, _iManager and _sounds are found at creation; a scene file does not set them.
    d.field("sleep", &Enemy::sleep)
        .field("live", &Enemy::live)
        .field("sedan", &Enemy::sedan)
        .field("anim", &Enemy::anim)
        .field("hang", &Enemy::hang)
        .field("_audio", &Enemy::_audio)
        .field("noStatic", &Enemy::noStatic)
        .field("_fallen", &Enemy::_fallen)
        .field("hinges", &Enemy::hinges)
        .field("_pitch", &Enemy::_pitch)
        .field("offRun", &Enemy::offRun)
        .operation("WakeUpEnemy", &Enemy::WakeUpEnemy)
        .operation("OffRun", &Enemy::OffRun)
        .operation("OffHang", &Enemy::OffHang)
        .operation("UpStandStick", &Enemy::UpStandStick)
        .operation("OnAwake", &Enemy::OnAwake);
}

void Enemy::onCreate() {
    _eManager = scene().findFirst<EffectManager>();
    _iManager = scene().findFirst<IGameManager>();
    _sounds = scene().findFirst<SoundManager>();
    correctFeet(object(), kEnemyFeet, hinges);
    ignoreSelfCollision(object());

    _audio = get<platform::AudioSource>();
    if (!_audio) {
        auto voice = std::make_unique<platform::AudioSource>();
        voice->playOnCreate = false;
        voice->priority = kVoicePriority;
        // Taken before the move below, which leaves `voice` empty.
        _audio = voice.get();
        object().addComponent(std::move(voice));
    }
    if (_iManager && _iManager->isMainMenu) _audio->mute = true;

    if (!_fallen) live = true;
    FindBody();

    // The freeze has to come first: seated and hanging figures are released again below, and the
    // last WakeUpEnemy call decides.
    if (!noStatic) WakeUpEnemy(true);
    if (sedan) {
        WakeUpEnemy(false);
        sleep = true;
    }
    // `sleep` is not set here, so a later contact can still make a hanging figure limp.
    if (hang) WakeUpEnemy(false);
    // A running figure's root is moved by its runner: dynamic, with the gravity left as above.
    if (auto* body = get<platform::RigidBody>()) body->setBodyType(platform::BodyType::Dynamic);
}

void Enemy::FindBody() {
    std::size_t bones = 0;
    object().forEachInChildren<Body>([&](Body* bone) {
        bone->_enemy = this;
        ++bones;
    });
    // The bones enlist in the figure's tally at their set-up: room for all of them at once.
    if (auto* tally = get<DamageTally>()) tally->reserve(bones);
}

void Enemy::onFrame(float) {
    // The voice deepens with slow motion, within limits: a time scale of 0.2 gives pitch 0.4, 0.7
    // gives 0.7 and 2 gives 1.
    _pitch = std::clamp(time().timeScale, kLowestPitch, 1.0f);
    if (_audio) _audio->pitch = _pitch;
}

void Enemy::onTriggerEnter(platform::Collider& other) {
    const platform::SceneObject& o = other.object();
    if (o.layer == kIgnoredByTriggerLayer || o.tag == kConcreteTag || o.tag == kEnemyTag) return;

    // Stands before the `sleep` test, so the first contact of a seated figure counts too. If a
    // bone's fracture has already cleared `live`, there is no point and no cry here.
    if (live) {
        if (_iManager) _iManager->scoreUdary += 1;
        if (!_sounds) _sounds = scene().findFirst<SoundManager>();
        if (_sounds && _audio) _sounds->PlayCry(*_audio);
        if (auto* manager = scene().findFirst<IGameManager>()) manager->PlaySlowMo();
        live = false;
    }
    if (sleep) return;
    if (auto* animator = get<platform::Animator>()) {
        animator->setEnabled(false);
        anim = false;
    }
    goLimp();
}

void Enemy::WakeUpEnemy(bool _on) {
    object().forEachInChildren<platform::RigidBody>([&](platform::RigidBody* body) {
        if (body->object().layer == kUntouchedLayer) return;
        // The zero gravity scale outlasts onCreate's switch of the root to dynamic, so Enemy_run,
        // not gravity, lowers a frozen figure's root.
        body->setBodyType(_on ? platform::BodyType::Kinematic : platform::BodyType::Dynamic);
        body->setGravityScale(_on ? 0.0f : 1.0f);
    });
}

void Enemy::OffRun() {
    if (offRun) return;
    if (auto* animator = get<platform::Animator>()) animator->setEnabled(false);
    anim = false;
    WakeUpEnemy(false);
    sleep = true;
    if (auto* capsule = get<platform::CapsuleCollider>()) capsule->setEnabled(false);
    // The bones keep their own bodies; only the root's runner body goes.
    if (auto* body = get<platform::RigidBody>()) scene().destroy(*body);
    offRun = true;
}

// Hinge joints stay, so the bones still hold together as the figure drops. Body types are left
// alone, as onCreate has already made a hanging figure dynamic.
void Enemy::OffHang() {
    object().forEachInChildren<platform::DistanceJoint>([&](auto* joint) { removeJoint(scene(), *joint); });
    object().forEachInChildren<platform::FixedJoint>([&](auto* joint) { removeJoint(scene(), *joint); });
    hang = false;
}

void Enemy::UpStandStick() {
    // PyramideStick may call this once for each limp support in the same frame; the first call
    // sets `sleep` and the others end here.
    if (sleep) return;
    goLimp();
}

void Enemy::OnAwake() {
    if (sleep) return;
    if (auto* animator = get<platform::Animator>()) animator->setEnabled(false);
    anim = false;
    goLimp();
}

// OffRun also frees the bodies and sets `sleep`, but returns at once if it has run before. Doing
// both here makes them hold in that case as well.
void Enemy::goLimp() {
    WakeUpEnemy(false);
    OffRun();
    sleep = true;
}

} // namespace ragride
