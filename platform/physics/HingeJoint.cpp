/*
 * Turns hinge settings in degrees into a Box2D revolute joint in radians, and reads its angle and
 * speed back in degrees. Each setter stores its fields first and then updates the live joint if
 * there is one, so a change made earlier is picked up when build reads the fields.
 */
#include "platform/physics/HingeJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/JointAnchors.h"

namespace platform {

using physics_internal::jointOf;

namespace {

b2RevoluteJoint* revolute(const HingeJoint& h) {
    // The cast holds because build creates nothing but a revolute joint.
    return static_cast<b2RevoluteJoint*>(jointOf(h));
}

void applyLimits(const HingeJoint& h, b2RevoluteJoint* j) {
    // With a non-finite angle the joint keeps the limits it already has.
    if (!j || !std::isfinite(h.lowerAngle) || !std::isfinite(h.upperAngle)) return;
    // Box2D wants an ordered range.
    j->SetLimits(std::min(h.lowerAngle, h.upperAngle) * kDegToRad,
                 std::max(h.lowerAngle, h.upperAngle) * kDegToRad);
    j->EnableLimit(h.useLimits);
}

void applyMotor(const HingeJoint& h, b2RevoluteJoint* j) {
    if (!j) return;
    j->SetMotorSpeed(std::isfinite(h.motor.speed) ? h.motor.speed * kDegToRad : 0.0f);
    // A negative or NaN torque becomes 0, so the motor can be on without pushing. build applies
    // the same rules through the definition; keep the two alike.
    j->SetMaxMotorTorque(h.motor.maxTorque > 0 ? h.motor.maxTorque : 0.0f);
    j->EnableMotor(h.useMotor);
}

} // namespace

void HingeJoint::describe(Describe<HingeJoint>& d) {
    describeCommon(d);
    d.field("useLimits", &HingeJoint::useLimits)
        .field("lowerAngle", &HingeJoint::lowerAngle)
        .field("upperAngle", &HingeJoint::upperAngle)
        .field("useMotor", &HingeJoint::useMotor)
        .field("motor", &HingeJoint::motor)
        .field("measureFromRest", &HingeJoint::measureFromRest);
}

void HingeJoint::build(physics_internal::JointBuild& b) {
    auto anchors = physics_internal::resolveAnchors(*this, b);
    b2RevoluteJointDef def;
    // The connected body is A and the own body B, so Box2D's angle, B minus A minus the reference,
    // is the own body's turn.
    def.bodyA = b.connected;
    def.bodyB = b.own;
    def.localAnchorA = anchors.localA;
    def.localAnchorB = anchors.localB;
    def.referenceAngle = physics_internal::referenceAngle(b);
    // Lowering the reference by the local rotation raises the reported angle by as much. A bone
    // made at 30 degrees starts at 30, so limits of 0 to 90 leave it 30 down and 60 up.
    if (measureFromRest) def.referenceAngle -= object().localRotation() * kDegToRad;
    def.collideConnected = enableCollision;
    if (std::isfinite(lowerAngle) && std::isfinite(upperAngle)) {
        // Box2D wants an ordered range.
        def.enableLimit = useLimits;
        // A lower of 45 and an upper of -10 give Box2D -10 to 45, while the fields stay as
        // written.
        def.lowerAngle = std::min(lowerAngle, upperAngle) * kDegToRad;
        def.upperAngle = std::max(lowerAngle, upperAngle) * kDegToRad;
    }
    def.enableMotor = useMotor;
    def.motorSpeed = std::isfinite(motor.speed) ? motor.speed * kDegToRad : 0.0f;
    def.maxMotorTorque = motor.maxTorque > 0 ? motor.maxTorque : 0.0f;
    b.result = b.world.CreateJoint(&def);
}

void HingeJoint::setLimits(float lower, float upper) {
    lowerAngle = lower;
    upperAngle = upper;
    applyLimits(*this, revolute(*this));
}

void HingeJoint::setUseLimits(bool on) {
    useLimits = on;
    applyLimits(*this, revolute(*this));
}

void HingeJoint::setMotor(const JointMotor& m) {
    motor = m;
    useMotor = true;
    applyMotor(*this, revolute(*this));
}

void HingeJoint::setUseMotor(bool on) {
    useMotor = on;
    applyMotor(*this, revolute(*this));
}

float HingeJoint::jointAngle() const {
    auto* j = revolute(*this);
    return j ? j->GetJointAngle() * kRadToDeg : 0.0f;
}

float HingeJoint::jointSpeed() const {
    auto* j = revolute(*this);
    return j ? j->GetJointSpeed() * kRadToDeg : 0.0f;
}

} // namespace platform
