/*
 * Lets one body slide along a line fixed to another, using a Box2D prismatic joint. The fields
 * hold the settings, and build turns them into a joint. Limit and motor setters store their values
 * and push them to the live joint if there is one, through the same helpers build uses; a new
 * angle needs a new joint.
 */
#include "platform/physics/SliderJoint.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/JointAnchors.h"

namespace platform {

namespace {

// The cast holds because build creates no other joint type. Callers handle null.
b2PrismaticJoint* prismatic(const SliderJoint& s) {
    return static_cast<b2PrismaticJoint*>(physics_internal::jointOf(s));
}

void applyLimits(const SliderJoint& s, b2PrismaticJoint* j) {
    // A limit that is not finite leaves the joint's current limits as they are.
    if (!j || !std::isfinite(s.lowerTranslation) || !std::isfinite(s.upperTranslation)) return;
    // Box2D requires lower <= upper, so limits given as 5 and -1 become -1 to 5.
    j->SetLimits(std::min(s.lowerTranslation, s.upperTranslation),
                 std::max(s.lowerTranslation, s.upperTranslation));
    j->EnableLimit(s.useLimits);
}

void applyMotor(const SliderJoint& s, b2PrismaticJoint* j) {
    if (!j) return;
    j->SetMotorSpeed(std::isfinite(s.motor.speed) ? s.motor.speed : 0.0f);
    // The comparison also turns NaN into 0, which leaves the motor without force.
    j->SetMaxMotorForce(s.motor.maxForce > 0 ? s.motor.maxForce : 0.0f);
    j->EnableMotor(s.useMotor);
}

} // namespace

void SliderJoint::describe(Describe<SliderJoint>& d) {
    describeCommon(d);
    d.field("angle", &SliderJoint::angle)
        .field("useLimits", &SliderJoint::useLimits)
        .field("lowerTranslation", &SliderJoint::lowerTranslation)
        .field("upperTranslation", &SliderJoint::upperTranslation)
        .field("useMotor", &SliderJoint::useMotor)
        .field("motor", &SliderJoint::motor);
}

void SliderJoint::build(physics_internal::JointBuild& b) {
    auto anchors = physics_internal::resolveAnchors(*this, b);
    float a = std::isfinite(angle) ? angle * kDegToRad : 0.0f;
    b2PrismaticJointDef def;
    // The connected body is A, so translation and speed measure this body's movement relative to
    // it.
    def.bodyA = b.connected;
    def.bodyB = b.own;
    def.localAnchorA = anchors.localA;
    def.localAnchorB = anchors.localB;
    // The angle is a world direction at build time, stored in the connected body's frame so that
    // the axis turns with it. At angle 90 with that body turned 30, the local axis points at 60
    // degrees.
    def.localAxisA = b.connected->GetLocalVector(b2Vec2(std::cos(a), std::sin(a)));
    def.referenceAngle = physics_internal::referenceAngle(b);
    def.collideConnected = enableCollision;
    auto* j = static_cast<b2PrismaticJoint*>(b.world.CreateJoint(&def));
    applyLimits(*this, j);
    applyMotor(*this, j);
    b.result = j;
}

void SliderJoint::setAngle(float degrees) {
    angle = degrees;
    // Box2D fixes the axis when a joint is created and has no setter for it.
    remake();
}

void SliderJoint::setLimits(float lower, float upper) {
    lowerTranslation = lower;
    upperTranslation = upper;
    applyLimits(*this, prismatic(*this));
}

void SliderJoint::setUseLimits(bool on) {
    useLimits = on;
    applyLimits(*this, prismatic(*this));
}

void SliderJoint::setMotor(const SliderMotor& m) {
    motor = m;
    // Giving motor settings also switches the motor on; setUseMotor(false) turns it off and keeps
    // them.
    useMotor = true;
    applyMotor(*this, prismatic(*this));
}

void SliderJoint::setUseMotor(bool on) {
    useMotor = on;
    applyMotor(*this, prismatic(*this));
}

float SliderJoint::jointTranslation() const {
    auto* j = prismatic(*this);
    // Without a joint the answer is 0, the same as for a joint at its starting point.
    return j ? j->GetJointTranslation() : 0.0f;
}

float SliderJoint::jointSpeed() const {
    auto* j = prismatic(*this);
    return j ? j->GetJointSpeed() : 0.0f;
}

} // namespace platform
