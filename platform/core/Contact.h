// What a component is told about a contact. The physics layer fills these in after its step.
#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class SceneObject;

struct ContactPoint {
    Vec2 point;  // world position
    Vec2 normal; // from the receiving side towards the other side
};

struct Collision {
    Collider* collider = nullptr;       // the receiving side's collider
    Collider* otherCollider = nullptr;  // the collider it touched
    SceneObject* otherObject = nullptr; // the object that carries the other collider
    std::vector<ContactPoint> contacts; // empty when the contact ended or had no manifold points
    Vec2 relativeVelocity;              // other body's velocity minus ours at the first point, after the step
    // The same as the two met, before the step's solver pushed them apart: how hard they hit. An end
    // event has the one after the step.
    Vec2 impactVelocity;
};

} // namespace platform
