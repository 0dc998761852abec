// World poses of scene objects, composed the way the scene hierarchy does (translate · rotate · scale
// down the parents), so the physics sync can compare and write poses without walking the hierarchy
// once per query.
#pragma once

#include <cmath>

#include "platform/core/SceneObject.h"

namespace platform::physics_internal {

struct WorldPose {
    Vec2 position;
    float rotation = 0; // degrees
    Vec2 scale{1, 1};

    WorldPose() = default;
    WorldPose(Vec2 p, float r, Vec2 s) : position(p), rotation(r), scale(s) {}

    bool samePlace(const WorldPose& o) const { return position == o.position && rotation == o.rotation; }
    bool samePose(const WorldPose& o) const { return samePlace(o) && scale == o.scale; }

    // cos and sin of the rotation, worked out once: every child of a body turns by the same angle.
    void trig(float& c, float& s) const {
        if (!trigReady_) {
            float r = rotation * kDegToRad;
            cos_ = std::cos(r);
            sin_ = std::sin(r);
            trigReady_ = true;
        }
        c = cos_;
        s = sin_;
    }
    Vec2 rotate(Vec2 v) const {
        float c, s;
        trig(c, s);
        return {v.x * c - v.y * s, v.x * s + v.y * c};
    }
    Vec2 unrotate(Vec2 v) const {
        float c, s;
        trig(c, s);
        return {v.x * c + v.y * s, -v.x * s + v.y * c};
    }

private:
    mutable float cos_ = 1, sin_ = 0;
    mutable bool trigReady_ = false;
};

// An object's own local pose (x, y, rotation and scale), to tell whether code changed it.
struct LocalPose {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;

    static LocalPose of(const SceneObject& o) {
        Vec3 p = o.localPosition(), s = o.localScale();
        return {p.x, p.y, o.localRotation(), s.x, s.y};
    }
    bool operator==(const LocalPose&) const = default;
};

inline WorldPose rootPose(const SceneObject& o) {
    Vec3 p = o.localPosition(), s = o.localScale();
    return {{p.x, p.y}, o.localRotation(), {s.x, s.y}};
}

inline WorldPose composeChild(const WorldPose& parent, const SceneObject& child) {
    Vec3 p = child.localPosition(), s = child.localScale();
    Vec2 offset = parent.rotate({p.x * parent.scale.x, p.y * parent.scale.y});
    float mirror = parent.scale.x * parent.scale.y < 0 ? -1.0f : 1.0f;
    return {parent.position + offset,
            parent.rotation + mirror * child.localRotation(),
            {parent.scale.x * s.x, parent.scale.y * s.y}};
}

inline WorldPose worldPoseOf(const SceneObject& o) {
    if (!o.parent()) return rootPose(o);
    return composeChild(worldPoseOf(*o.parent()), o);
}

// The local position (x, y, with `z` as given) and rotation that put an object at (position,
// rotation) in the world under a parent at `parent`.
inline void localPlace(float z, const WorldPose& parent, Vec2 position, float rotation, Vec3& local,
                       float& localRotation) {
    Vec2 d = parent.unrotate(position - parent.position);
    local.x = parent.scale.x != 0 ? d.x / parent.scale.x : d.x;
    local.y = parent.scale.y != 0 ? d.y / parent.scale.y : d.y;
    local.z = z;
    float mirror = parent.scale.x * parent.scale.y < 0 ? -1.0f : 1.0f;
    localRotation = mirror * (rotation - parent.rotation);
}

// Sets the object's local position (x, y) and rotation so that under a parent at `parent` its world
// pose is (position, rotation). Local z and scale are left as they are.
inline void writeWorldPose(SceneObject& o, const WorldPose& parent, Vec2 position, float rotation) {
    Vec3 local;
    float localRotation;
    localPlace(o.localPosition().z, parent, position, rotation, local, localRotation);
    o.setLocalPosition(local);
    o.setLocalRotation(localRotation);
}

// A point given in the object's scaled local frame, in the world.
inline Vec2 toWorld(const WorldPose& pose, Vec2 scaledLocal) {
    return pose.position + pose.rotate(scaledLocal);
}

} // namespace platform::physics_internal
