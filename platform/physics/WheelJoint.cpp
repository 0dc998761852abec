/*
 * Turns the fields of a wheel joint into a Box2D joint and keeps the two in step. Building creates
 * the joint from the current fields, then runs the same two helpers as the setters, so motor and
 * spring values are checked in one place. A setter stores its values first; with no joint present
 * the helpers return at once and the next build picks the values up.
 */
#include "platform/physics/WheelJoint.h"

#include <cmath>

#include "platform/physics/internal/JointAnchors.h"

namespace platform {

namespace {

b2WheelJoint* wheel(const WheelJoint& w) {
    return static_cast<b2WheelJoint*>(physics_internal::jointOf(w));
}

void applyMotor(const WheelJoint& w, b2WheelJoint* j) {
    if (!j) return;
    // Box2D counts in radians: 180 degrees per second goes in as about 3.14.
    j->SetMotorSpeed(std::isfinite(w.motor.speed) ? w.motor.speed * kDegToRad : 0.0f);
    j->SetMaxMotorTorque(w.motor.maxTorque > 0 ? w.motor.maxTorque : 0.0f);
    j->EnableMotor(w.useMotor);
}

void applySpring(const WheelJoint& w, b2WheelJoint* j) {
    if (!j) return;
    // Written as a negated comparison so that NaN counts as rigid too, along with zero and
    // negative frequencies.
    bool rigid = !(w.suspensionFrequency > 0);
    float stiffness = 0, damping = 0;
    if (!rigid) {
        float ratio = w.suspensionDampingRatio > 0 ? w.suspensionDampingRatio : 0.0f;
        // Stiffness depends on both bodies' masses: 2 Hz at ratio 0.7 with a 1 kg wheel on a
        // static body gives about 158 and damping 17.6.
        b2LinearStiffness(stiffness, damping, w.suspensionFrequency, ratio, j->GetBodyA(), j->GetBodyB());
    }
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    // Without a spring the wheel would slide freely along the axis; hold it instead.
    j->SetLimits(0, 0);
    j->EnableLimit(rigid);
}

} // namespace

void WheelJoint::describe(Describe<WheelJoint>& d) {
    describeCommon(d);
    d.field("useMotor", &WheelJoint::useMotor)
        .field("motor", &WheelJoint::motor)
        .field("suspensionFrequency", &WheelJoint::suspensionFrequency)
        .field("suspensionDampingRatio", &WheelJoint::suspensionDampingRatio)
        .field("suspensionAngle", &WheelJoint::suspensionAngle);
}

void WheelJoint::build(physics_internal::JointBuild& b) {
    auto anchors = physics_internal::resolveAnchors(*this, b);
    float angle = std::isfinite(suspensionAngle) ? suspensionAngle : 90.0f;
    b2Vec2 axis(std::cos(angle * kDegToRad), std::sin(angle * kDegToRad));
    b2WheelJointDef def;
    def.bodyA = b.connected;
    def.bodyB = b.own;
    def.localAnchorA = anchors.localA;
    def.localAnchorB = anchors.localB;
    // Kept in the chassis's frame, so the axis turns with it: on a chassis turned by 90 degrees,
    // world (0, 1) is stored as (1, 0).
    def.localAxisA = b.connected->GetLocalVector(axis);
    def.collideConnected = enableCollision;
    auto* j = static_cast<b2WheelJoint*>(b.world.CreateJoint(&def));
    applyMotor(*this, j);
    applySpring(*this, j);
    b.result = j;
}

// Works the spring out again from unchanged fields, since stiffness computed for earlier masses no
// longer gives the set frequency.
void WheelJoint::refreshSpring() {
    applySpring(*this, wheel(*this));
}

void WheelJoint::setMotor(const JointMotor& m) {
    motor = m;
    useMotor = true;
    applyMotor(*this, wheel(*this));
}

void WheelJoint::setUseMotor(bool on) {
    useMotor = on;
    applyMotor(*this, wheel(*this));
}

void WheelJoint::setSuspension(float frequency, float dampingRatio) {
    suspensionFrequency = frequency;
    suspensionDampingRatio = dampingRatio;
    applySpring(*this, wheel(*this));
}

float WheelJoint::jointSpeed() const {
    auto* j = wheel(*this);
    return j ? j->GetJointAngularSpeed() * kRadToDeg : 0.0f;
}

float WheelJoint::jointTranslation() const {
    auto* j = wheel(*this);
    return j ? j->GetJointTranslation() : 0.0f;
}

} // namespace platform
