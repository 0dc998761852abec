// World poses of scene objects, composed the way the scene hierarchy does (translate · rotate · scale
// down the parents), so the physics sync can compare and write poses without walking the hierarchy
// once per query.
#pragma once

#include "platform/core/SceneObject.h"

namespace platform::physics_internal {

struct WorldPose {
    Vec2 position;
    float rotation = 0; // degrees
    Vec2 scale{1, 1};

    bool samePlace(const WorldPose& o) const { return position == o.position && rotation == o.rotation; }
};

inline WorldPose rootPose(const SceneObject& o) {
    Vec3 p = o.localPosition(), s = o.localScale();
    return {{p.x, p.y}, o.localRotation(), {s.x, s.y}};
}

inline WorldPose composeChild(const WorldPose& parent, const SceneObject& child) {
    Vec3 p = child.localPosition(), s = child.localScale();
    Vec2 offset = Vec2{p.x * parent.scale.x, p.y * parent.scale.y}.rotated(parent.rotation);
    float mirror = parent.scale.x * parent.scale.y < 0 ? -1.0f : 1.0f;
    return {parent.position + offset,
            parent.rotation + mirror * child.localRotation(),
            {parent.scale.x * s.x, parent.scale.y * s.y}};
}

inline WorldPose worldPoseOf(const SceneObject& o) {
    if (!o.parent()) return rootPose(o);
    return composeChild(worldPoseOf(*o.parent()), o);
}

// Sets the object's local position (x, y) and rotation so that under a parent at `parent` its world
// pose is (position, rotation). Local z and scale are left as they are.
inline void writeWorldPose(SceneObject& o, const WorldPose& parent, Vec2 position, float rotation) {
    Vec3 local = o.localPosition();
    Vec2 d = (position - parent.position).rotated(-parent.rotation);
    local.x = parent.scale.x != 0 ? d.x / parent.scale.x : d.x;
    local.y = parent.scale.y != 0 ? d.y / parent.scale.y : d.y;
    o.setLocalPosition(local);
    float mirror = parent.scale.x * parent.scale.y < 0 ? -1.0f : 1.0f;
    o.setLocalRotation(mirror * (rotation - parent.rotation));
}

// A point given in the object's scaled local frame, in the world.
inline Vec2 toWorld(const WorldPose& pose, Vec2 scaledLocal) {
    return pose.position + scaledLocal.rotated(pose.rotation);
}

} // namespace platform::physics_internal
