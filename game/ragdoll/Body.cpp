#include "game/ragdoll/Body.h"
#include "game/SceneTags.h"

#include <cmath>
#include <limits>

#include "game/effects/EffectManager.h"
#include "game/effects/SpawnEffect.h"
#include "game/ragdoll/Enemy.h"
#include "game/scoring/DamageTally.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/FixedJoint.h"
#include "platform/physics/HingeJoint.h"

namespace ragride {

namespace {
constexpr float kForceBounce = 5;
constexpr float kTearOff = 15;    // tears the bone off its hinge
constexpr float kDropHanging = 2; // drops a hanging figure
constexpr float kLoosenJoint = 1; // at the end of a pulse, lets go of the bone's fixed joint
constexpr float kEffectSeconds = 1.5f;
constexpr float kTornLimbSeconds = 5; // a torn limb lies around this long, then vanishes
constexpr float kFlameSeconds = 5;
constexpr float kPulseWait = 0.05f;
constexpr float kPulseStep = 0.025f;
constexpr float kPulseHalf = 0.35f;
// A level whose fractures weigh far more than its number says.
constexpr int kHeavyLevel = 7;
constexpr int kHeavyLevelWeight = 200;

platform::Vec2 firstPoint(const platform::Collision& c, const platform::SceneObject& fallback) {
    return c.contacts.empty() ? fallback.position().xy() : c.contacts.front().point;
}
} // namespace

void Body::describe(platform::Describe<Body>& d) {
    d.field("_bone", &Body::_bone)
        .field("_body", &Body::_body)
        .field("_sprite", &Body::_sprite)
        .field("attack", &Body::attack)
        .field("_fire", &Body::_fire)
        .field("silaUdara", &Body::silaUdara)
        .field("_forceBounce", &Body::_forceBounce)
        .field("_eManager", &Body::_eManager)
        .field("_game_controller", &Body::_game_controller)
        .field("_enemy", &Body::_enemy)
        .field("_iManager", &Body::_iManager)
        .field("curLevel", &Body::curLevel)
        .field("curTransport", &Body::curTransport);
}

namespace {

// The points of a formula, truncated as the game always has, held within an int's range.
int wholePoints(float points) {
    if (!(points < 2147483648.0f)) return std::numeric_limits<int>::max(); // NaN too
    if (points < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(points);
}

} // namespace

// The squares in 64 bits: the level and vehicle numbers come from the store, so any int may arrive.
int Body::hitPoints(int level, int transport, float q) {
    long long squares = static_cast<long long>(level) * level + static_cast<long long>(transport) * transport;
    return wholePoints((static_cast<float>(squares) * 0.15f + 1.0f) * q / 5000.0f);
}

int Body::fracturePoints(int level, int transport, float q) {
    long long m = level == kHeavyLevel ? kHeavyLevelWeight : static_cast<long long>(level) * level;
    return wholePoints(q / 5000.0f * static_cast<float>(transport + m + 1));
}

void Body::onSetUp() {
    if (_bone) {
        if (auto* overlay = _bone->get<platform::Sprite>()) overlayColor_ = overlay->color;
        hideOverlay();
    }
    _body = get<platform::RigidBody>();
    _sprite = get<platform::Sprite>();
    _forceBounce = kForceBounce;

    if (_enemy) {
        _eManager = _enemy->_eManager;
        _iManager = _enemy->_iManager;
    }
    if (_iManager) {
        curLevel = _iManager->curLevel;
        curTransport = _iManager->curTransport;
        _game_controller = _iManager->_gController;
    }
    if (_enemy && _enemy->_fallen && object().name == "spine1" && _body) _body->addForce({0, 500});
    if (_enemy && (tally_ = _enemy->object().get<DamageTally>())) tally_->enlist(object().name);
}

bool Body::bloodOn() const {
    return _game_controller && _game_controller->onBlood;
}

void Body::onCollisionBegin(const platform::Collision& c) {
    if (_iManager) curTransport = _iManager->curTransport;
    platform::RigidBody* body = _body.get();
    if (!c.contacts.empty() && body) {
        // The momentum along the contact normal, read after the step that produced the contact.
        silaUdara = std::fabs(c.contacts.front().normal.dot(body->velocity())) * body->getMass();
    }
    const float s = silaUdara;
    const std::string& tag = c.otherObject ? c.otherObject->tag : std::string();
    EffectManager* effects = _eManager.get();

    if (tag == kSawTag && bloodOn() && effects)
        spawnEffect(scene(), effects->_blood, firstPoint(c, object()), kEffectSeconds);

    Enemy* figure = _enemy.get();
    if (tag != kConcreteTag && figure && !figure->sleep) figure->goLimp();

    // Without a blood template only the blood is left out: the part still comes off and scores.
    if (s > kTearOff) {
        if (auto* hinge = get<platform::HingeJoint>()) {
            hinge->setEnabled(false);
            if (bloodOn() && effects)
                spawnEffect(scene(), effects->_blood, object().position().xy(), kEffectSeconds);
            if (_iManager) _iManager->scoreBodyParts += 1;
            if (tally_) tally_->mark(object().name, Harm::TornOff);
            scene().destroy(*hinge);
            scene().destroy(object(), kTornLimbSeconds);
        }
    }

    if (s > kDropHanging && figure && figure->hang) figure->OffHang();
    if (s <= 0.15f * _forceBounce) return;

    // Impact blood and dust only for a bone that is not already pulsing.
    if (s > _forceBounce && !attack && bloodOn() && effects)
        spawnEffect(scene(), effects->_blood, firstPoint(c, object()), kEffectSeconds);
    if (s > 0.5f * _forceBounce && !attack && effects)
        spawnEffect(scene(), effects->_dust, firstPoint(c, object()), kEffectSeconds);

    float q = body ? body->velocity().lengthSquared() : 0.0f;
    startSequence(RedAlert(q));
}

platform::Sequence Body::RedAlert(float velocity) {
    if (attack) co_return;
    attack = true;
    if (tally_) tally_->mark(object().name, Harm::Hit);
    scoreHit(velocity);

    // The red channel climbs from 0.3 and falls back from 0.6 in steps of 0.025, 14 waits each way;
    // after a hard enough hit the fracture overlay fades in and out with it.
    const bool fades = velocity > 1.5f * _forceBounce;
    const platform::Color own = _sprite ? _sprite->color : platform::Color{};
    auto paint = [&](float red) {
        if (_sprite) _sprite->color = {red, own.g, own.b, 1};
    };
    float f = 0;
    paint(0.3f);
    co_await wait(kPulseWait);
    for (;;) {
        if (fades) tintOverlay({1, 1, 1, 3 * f});
        f += kPulseStep;
        if (!(f < kPulseHalf)) break;
        paint(0.3f + f);
        co_await wait(kPulseWait);
    }
    f = 0;
    paint(0.6f);
    co_await wait(kPulseWait);
    for (;;) {
        if (fades) tintOverlay({1, 1, 1, 1 - 3 * f});
        f += kPulseStep;
        if (!(f < kPulseHalf)) break;
        paint(0.6f - f);
        co_await wait(kPulseWait);
    }

    if (silaUdara > kLoosenJoint) {
        if (auto* joint = get<platform::FixedJoint>()) {
            joint->setEnabled(false);
            scene().destroy(*joint);
        }
    }
    if (_sprite) _sprite->color = own;
    hideOverlay();
    attack = false;
}

void Body::scoreHit(float q) {
    if (_iManager)
        _iManager->scoreUdary = saturatingAdd(_iManager->scoreUdary, hitPoints(curLevel, curTransport, q));
    if (q <= 20 * _forceBounce) return;
    // A fracture: its points, the overlay, and the figure's knock-out (once per figure).
    if (_iManager)
        _iManager->scorePerelomy =
            saturatingAdd(_iManager->scorePerelomy, fracturePoints(curLevel, curTransport, q));
    if (tally_) tally_->mark(object().name, Harm::Fractured);
    if (_bone) {
        tintOverlay({1, 1, 1, 0});
        _bone->setActive(true);
    }
    if (_enemy && _enemy->live) {
        if (auto* manager = scene().findFirst<IGameManager>()) manager->PlaySlowMo();
        _enemy->live = false;
    }
}

void Body::onTriggerEnter(platform::Collider& other) {
    if (other.object().tag != kOilTag || _fire) return;
    auto* effects = scene().findFirst<EffectManager>();
    if (!effects) return;
    _fire = attachEffect(scene(), effects->_stickFire, object(), kFlameSeconds);
}

void Body::tintOverlay(platform::Color tint) {
    if (!_bone) return;
    if (auto* overlay = _bone->get<platform::Sprite>()) {
        overlay->color = {overlayColor_.r * tint.r, overlayColor_.g * tint.g, overlayColor_.b * tint.b,
                          overlayColor_.a * tint.a};
    }
}

void Body::hideOverlay() {
    if (!_bone) return;
    tintOverlay({1, 1, 1, 0});
    _bone->setActive(false);
}

} // namespace ragride
