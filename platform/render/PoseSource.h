// Where bodies are to be drawn between two physics steps. Physics moves objects only at its steps;
// drawing asks this for a pose blended between the last two, so that motion is smooth at any
// refresh rate and in slow motion. Game logic never sees these poses.
#pragma once

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

class PoseSource {
public:
    virtual ~PoseSource() = default;
    // The world position and rotation (degrees) to draw `object` at, `alpha` of the way from the
    // previous step to the last (0..1). False when the object is not moved by a body: it is then
    // drawn at its transform.
    virtual bool drawPose(const SceneObject& object, float alpha, Vec2& position, float& rotation) const = 0;
};

} // namespace platform
