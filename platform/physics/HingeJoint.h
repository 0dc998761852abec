// A hinge: the two bodies turn about the anchor. The angle and its limits are degrees of the own
// body's turn relative to the connected body since the joint was made; with `measureFromRest` they
// are measured from the own object's rest on its parent instead (its local rotation 0), so that a
// bone keeps the same physical range whatever pose it was made in. Limits are kept as written, and
// when the lower is above the upper the joint holds the angle between the two all the same.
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
    bool measureFromRest = false;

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
