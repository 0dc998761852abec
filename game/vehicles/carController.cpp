#include "game/vehicles/carController.h"
#include "game/SceneTags.h"

#include <algorithm>
#include <cmath>

#include "game/Prefs.h"
#include "game/camera/Camera2DFollow.h"
#include "game/levels/TransportManager.h"
#include "game/ragdoll/Enemy.h"
#include "game/scoring/DamageTally.h"
#include "game/scoring/GameController.h"
#include "game/scoring/IGameManager.h"
#include "game/vehicles/ChassisConnect.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"

namespace ragride {

namespace {
// Air time starts to count after this long in the air, so bumps and small hops earn nothing.
constexpr float kAirGraceSeconds = 0.5f;
constexpr float kNitroBurstForce = 1000;
constexpr float kNitroRampExtra = 1000;
constexpr float kNitroRampStep = 500;
constexpr float kRespawnHeight = 5;
// Off the ground, the vehicle counts as resting on what it touches only while it is this slow: a
// vehicle that brushes a flying part in the air is still airborne.
constexpr float kRestingSpeed = 2;
// Fallen this far below where its wheels last touched the ground, the vehicle has left the level.
constexpr float kFallenOffDepth = 60;

bool onGroundLayer(const platform::SceneObject* o) {
    return o && o->layer == kGroundLayer;
}
} // namespace

void carController::describe(platform::Describe<carController>& d) {
    d.field("frontwheel", &carController::frontwheel)
        .field("backwheel", &carController::backwheel)
        .field("motorFront", &carController::motorFront)
        .field("motorBack", &carController::motorBack)
        .field("speedF", &carController::speedF)
        .field("speedB", &carController::speedB)
        .field("torqueF", &carController::torqueF)
        .field("torqueB", &carController::torqueB)
        .field("stepSpeed", &carController::stepSpeed)
        .field("curSpeed", &carController::curSpeed)
        .field("TractionFront", &carController::TractionFront)
        .field("TractionBack", &carController::TractionBack)
        .field("_body", &carController::_body)
        .field("_audio", &carController::_audio)
        .field("_iManager", &carController::_iManager)
        .field("isFire", &carController::isFire)
        .field("isNitro", &carController::isNitro)
        .field("isFly", &carController::isFly)
        .field("_chassis", &carController::_chassis)
        .field("_onGround", &carController::_onGround)
        .field("touchGround", &carController::touchGround)
        .field("_pitch", &carController::_pitch)
        .field("tmpTimer", &carController::tmpTimer)
        .operation("Finish", &carController::Finish);
}

void carController::onSetUp() {
    platform::SceneObject& root = object().parent() ? *object().parent() : object();
    _chassis.clear();
    std::size_t sensors = 0;
    root.forEachInChildren<ChassisConnect>([&](ChassisConnect*) { ++sensors; });
    _chassis.reserve(sensors);
    root.forEachInChildren<ChassisConnect>([&](ChassisConnect* sensor) { _chassis.emplace_back(sensor); });
    if (_chassis.size() < 2)
        log().info("carController: " + object().path() + " has fewer than two wheel ground sensors");
    _body = get<platform::RigidBody>();
    _audio = get<platform::AudioSource>();
    if (_audio) _audio->volume = 0.5f;
    _iManager = scene().findFirst<IGameManager>();
    lastOnGround_ = object().position();
}

void carController::onEnable() {
    if (auto* camera = scene().findFirst<Camera2DFollow>()) camera->target = &object();
}

bool carController::sensorOnGround(std::size_t index) const {
    return index < _chassis.size() && _chassis[index] && _chassis[index]->_onGround;
}

void carController::onFrame(float frameTime) {
    countAirTime(frameTime);
    setEnginePitch();

    auto* input = engine().find<platform::Input>();
    if (input && input->pressed("Turn") && canTurn()) {
        respawnUpright();
    }
    if (!frontwheel || !backwheel) return;

    if (input && input->pressed("Boom") && isNitro && _body) {
        float angle = _body->rotation() * platform::kDegToRad;
        _body->addForce(platform::Vec2(std::cos(angle), std::sin(angle)) * kNitroBurstForce);
    }
    drive();
    holdBeforeStart();
}

bool carController::canTurn() const {
    return !isFly || restsOffTheGround() || fellOffTheLevel();
}

bool carController::fellOffTheLevel() const {
    return _body && _body->position().y < lastOnGround_.y - kFallenOffDepth;
}

bool carController::restsOffTheGround() const {
    if (!_body || _body->velocity().length() >= kRestingSpeed) return false;
    // Any part of the vehicle will do (the body, a panel, a wheel, loose or not, the rider while still
    // held on), but not a rider thrown off: it lies on the ground wherever the vehicle is.
    const platform::SceneObject& root = object().parent() ? *object().parent() : object();
    bool touching = false;
    root.forEachInChildren<platform::RigidBody>([&](platform::RigidBody* part) {
        if (touching) return;
        if (Enemy* rider = part->object().componentInParents<Enemy>(); rider && !rider->hang) return;
        touching = part->touchesAny();
    });
    return touching;
}

void carController::countAirTime(float frameTime) {
    if (!_iManager) return;
    bool wheelsDown = sensorOnGround(0) && sensorOnGround(1);
    if (!_onGround && wheelsDown) touchGround = true;
    if (wheelsDown) lastOnGround_ = object().position();
    if (_iManager->play && !_iManager->finish) {
        if (_onGround || sensorOnGround(0) || sensorOnGround(1)) {
            isFly = false;
            tmpTimer = 0;
        } else {
            isFly = true;
            if (touchGround) tmpTimer += frameTime;
            // Perched on a heap of figures or lying on its roof, it is not in the air, whatever its
            // wheels touch.
            // Nor is a fall off the level a flight: it would score for ever.
            if (tmpTimer > kAirGraceSeconds && !restsOffTheGround() && !fellOffTheLevel())
                _iManager->flyTime += frameTime;
        }
    }
    if (_iManager->finish && _audio) _audio->mute = true;
}

void carController::setEnginePitch() {
    if (!_audio || !_body) return;
    platform::Vec2 v = _body->velocity();
    float speedSquared = v.x * v.x + v.y * v.y;
    _pitch = std::clamp(time().timeScale * (1 + 0.0001f * speedSquared), 0.1f, 2.0f);
    _audio->pitch = _pitch;
}

void carController::respawnUpright() {
    auto* transport = scene().findFirst<TransportManager>();
    if (!transport) return;
    platform::Vec3 at = fellOffTheLevel() ? lastOnGround_ : object().position();
    // What the run did to the rider stays with the run: the fresh rider carries it on, so that the
    // damage picture at the finish shows every crash, not only those after the last turn. The old
    // vehicle is taken apart at the end of the frame, so its tally is still there to read from.
    const platform::SceneObject& root = object().parent() ? *object().parent() : object();
    platform::Ref<DamageTally> old(root.componentInChildren<DamageTally>());
    int vehicle = prefs(*this).hasKey(keys::chosenVehicle) ? prefs(*this).getInt(keys::chosenVehicle) : 0;
    transport->AddCarPose(vehicle);
    if (!transport->curCar) return;
    transport->curCar->setPosition({at.x, at.y + kRespawnHeight, 0});
    if (auto* tally = transport->curCar->componentInChildren<DamageTally>();
        tally && old && tally != old.get()) {
        for (std::size_t i = 0; i < old->bones.size() && i < old->harm.size(); ++i)
            tally->mark(old->bones[i], static_cast<Harm>(old->harm[i]));
    }
}

void carController::ramp(float limit, float increment) {
    // curSpeed is shared: with both wheels driven the rear wheel sees the value the front raised.
    auto step = [&](platform::JointMotor& motor, platform::WheelJoint& wheel) {
        if (curSpeed >= limit) return;
        curSpeed += increment;
        motor.speed -= curSpeed;
        motor.maxTorque = torqueF;
        wheel.setMotor(motor);
    };
    if (TractionFront) step(motorFront, *frontwheel);
    if (TractionBack) step(motorBack, *backwheel);
}

void carController::drive() {
    auto* input = engine().find<platform::Input>();
    bool gas = input && input->held("Jump");
    bool brake = input && input->held("Brake");
    bool action = input && input->held("Boom");
    if (gas) {
        if (_iManager) _iManager->play = true;
        ramp(speedF, stepSpeed);
    } else if (brake) {
        if (_iManager) _iManager->play = true;
        auto hold = [&](platform::JointMotor& motor, platform::WheelJoint& wheel) {
            motor.speed = -speedB;
            motor.maxTorque = torqueB;
            wheel.setMotor(motor);
        };
        if (TractionFront) hold(motorFront, *frontwheel);
        if (TractionBack) hold(motorBack, *backwheel);
    } else if (action) {
        // Nitro spins the wheels up far past the gas limit; without nitro the motors stay as they are.
        if (isNitro) ramp(speedF + kNitroRampExtra, kNitroRampStep);
    } else {
        curSpeed = 0;
        frontwheel->setUseMotor(false);
        backwheel->setUseMotor(false);
    }
}

void carController::holdBeforeStart() {
    bool started = _iManager && _iManager->play;
    if (started) {
        if (isFire && _iManager->_btnFire) _iManager->_btnFire->setActive(true);
        if (_body) _body->setFreezePositionX(false);
        return;
    }
    curSpeed = 0;
    motorFront = {0, 0};
    motorBack = {0, 0};
    frontwheel->setMotor(motorFront);
    backwheel->setMotor(motorBack);
    frontwheel->setUseMotor(false);
    backwheel->setUseMotor(false);
    if (_body) _body->setFreezePositionX(true);
}

void carController::onFixedStep(float) {
    if (!_body) return;
    // Strips push along the world's +x whatever the heading: an acceleration, so any vehicle speeds up
    // alike.
    strips_.eachSpeed([&](float speed) { _body->addForce({speed * _body->getMass(), 0}); });
}

void carController::onCollisionBegin(const platform::Collision& collision) {
    if (onGroundLayer(collision.otherObject)) _onGround = true;
}

void carController::onCollisionEnd(const platform::Collision& collision) {
    if (onGroundLayer(collision.otherObject)) _onGround = false;
}

void carController::onTriggerEnter(platform::Collider& other) {
    strips_.enter(other.object());
    if (other.object().tag == kFinishTag) Finish();
}

void carController::onTriggerExit(platform::Collider& other) {
    strips_.exit(other.object());
}

void carController::Finish() {
    bankRunAtFinish(scene());
}

} // namespace ragride
