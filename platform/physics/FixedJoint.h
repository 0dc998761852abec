// A fixed joint: holds the own body where it is relative to the connected body (or the world). With a
// frequency above 0 it gives like a spring instead of holding rigidly.
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

class FixedJoint : public Behaviour<FixedJoint, Joint> {
public:
    static constexpr const char* kTypeName = "FixedJoint";
    static void describe(Describe<FixedJoint>& d);

    float frequency = 0; // Hz; 0 is rigid
    float dampingRatio = 0;

    void build(physics_internal::JointBuild& build) override;
    bool hasSpring() const override { return frequency > 0; }
    void refreshSpring() override;
};

} // namespace platform
