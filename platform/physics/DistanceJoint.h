// A distance joint: keeps the two anchors `distance` apart (with autoConfigureDistance, as far apart as
// they are when the joint is made). With maxDistanceOnly it is a rope: they may come closer, not
// further.
#pragma once

#include "platform/physics/Joint.h"

namespace platform {

class DistanceJoint : public Behaviour<DistanceJoint, Joint> {
public:
    static constexpr const char* kTypeName = "DistanceJoint";
    static void describe(Describe<DistanceJoint>& d);

    float distance = 1;
    bool autoConfigureDistance = true;
    bool maxDistanceOnly = false;

    // The connected anchor is the connected object's origin unless a file says otherwise: taken from
    // the own anchor it would make every distance zero.
    DistanceJoint() { autoConfigureConnectedAnchor = false; }

    void setDistance(float d);
    // The distance between the anchors now.
    float currentDistance() const;

    void build(physics_internal::JointBuild& build) override;
};

} // namespace platform
