// A rope: at set-up it builds one jointed segment per point of its line, each hinged to the one
// before, hooks an optional distance joint elsewhere in the level to the last segment, and from then
// on draws its line through the segments.
#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/render/LineRenderer.h"

namespace ragride {

class Rope : public platform::Behaviour<Rope> {
public:
    static constexpr const char* kTypeName = "Rope";
    static void describe(platform::Describe<Rope>& d);

    platform::Ref<platform::LineRenderer> _line;
    int _count = 0;                                          // segments: the points the line has in the scene
    platform::TemplateRef _empty;                            // one segment: a rigid body with a hinge joint
    std::vector<platform::Ref<platform::SceneObject>> units; // the segments, first at index 0
    platform::Ref<platform::DistanceJoint> _target;          // hooked to the last segment when set
    float stepX = 1;                                         // spacing between segments, world units
    float stepY = 1;

    void onSetUp() override;
    void onFrame(float frameTime) override;

    void AddRope();
    // Moves the line's points onto the segments.
    void RefreshPosition();
};

} // namespace ragride
