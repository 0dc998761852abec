// A slider: the own body moves along a line through the anchor, without turning relative to the
// connected body. `angle` is the line's world angle in degrees when the joint is made. The limits are
// distances along the line from where the joint was made (kept as written; held as an ordered range).
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

class SliderJoint : public Behaviour<SliderJoint, Joint> {
public:
    static constexpr const char* kTypeName = "SliderJoint";
    static void describe(Describe<SliderJoint>& d);

    float angle = 0;
    bool useLimits = false;
    float lowerTranslation = 0;
    float upperTranslation = 0;
    bool useMotor = false;
    SliderMotor motor;

    // Turns the line to a new world angle, measured from the bodies' poses now.
    void setAngle(float degrees);
    void setLimits(float lower, float upper);
    void setUseLimits(bool on);
    // Setting the motor switches it on.
    void setMotor(const SliderMotor& m);
    void setUseMotor(bool on);

    float jointTranslation() const;
    float jointSpeed() const; // units per second along the line

    void build(physics_internal::JointBuild& build) override;
};

} // namespace platform
