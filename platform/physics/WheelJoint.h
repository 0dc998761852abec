// A wheel: the own body (the wheel) turns freely about the anchor and rides on a spring along the
// suspension axis of the connected body (the chassis). `suspensionAngle` is the axis's world angle in
// degrees when the joint is made (90: straight up); a frequency of 0 makes the suspension rigid. The motor
// turns the wheel relative to the chassis: a negative speed rolls it towards +x.
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

class WheelJoint : public Behaviour<WheelJoint, Joint> {
public:
    static constexpr const char* kTypeName = "WheelJoint";
    static void describe(Describe<WheelJoint>& d);

    bool useMotor = false;
    JointMotor motor;
    float suspensionFrequency = 2;       // Hz
    float suspensionDampingRatio = 0.7f; // 0: no damping, 1: critical
    float suspensionAngle = 90;

    // Setting the motor switches it on; switching it off keeps the settings for later.
    void setMotor(const JointMotor& m);
    void setUseMotor(bool on);
    void setSuspension(float frequency, float dampingRatio);

    float jointSpeed() const;       // the wheel's turning speed relative to the chassis, degrees per second
    float jointTranslation() const; // along the suspension axis

    void build(physics_internal::JointBuild& build) override;
    bool hasSpring() const override { return true; }
    void refreshSpring() override;
};

} // namespace platform
