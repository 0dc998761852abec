// What the physics world draws for debugging (shapes, joints, contact points with normals), in world
// coordinates. A renderer implements it and calls PhysicsWorld::debugDraw with it.
#pragma once

#include "platform/core/Math.h"

namespace platform {

class PhysicsDebugDraw {
public:
    virtual ~PhysicsDebugDraw() = default;

    virtual void polygon(const Vec2* points, int count, Color color, bool filled) = 0;
    virtual void circle(Vec2 center, float radius, Color color, bool filled) = 0;
    virtual void segment(Vec2 from, Vec2 to, Color color) = 0;
    virtual void point(Vec2 at, float size, Color color) = 0;

    bool drawShapes = true;
    bool drawJoints = true;
    bool drawContacts = true;
};

} // namespace platform
