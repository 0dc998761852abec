// A hinge: the two bodies turn about the anchor. The angle limits are degrees of the own body's turn
// relative to the connected body since the joint was made; they are kept as written, and when the
// lower is above the upper the joint holds the angle between the two all the same.
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

class HingeJoint : public Behaviour<HingeJoint, Joint> {
public:
    static constexpr const char* kTypeName = "HingeJoint";
    static void describe(Describe<HingeJoint>& d);

    bool useLimits = false;
    float lowerAngle = 0;
    float upperAngle = 0;
    bool useMotor = false;
    JointMotor motor;

    void setLimits(float lower, float upper);
    void setUseLimits(bool on);
    // Setting the motor switches it on.
    void setMotor(const JointMotor& m);
    void setUseMotor(bool on);

    float jointAngle() const; // degrees
    float jointSpeed() const; // degrees per second

    void build(physics_internal::JointBuild& build) override;
};

} // namespace platform
