// Base of the collider shapes. A collider gives shape to the nearest rigid body on its object or an
// ancestor; without one it is static, fixed where its object is (moving the object by code moves it).
// A trigger collider only reports overlaps (onTriggerEnter / onTriggerExit on both sides); a solid one
// collides and reports onCollisionBegin / onCollisionEnd. Events reach the components of the collider's
// object and, when the body sits on an ancestor, those of the body's object too, as far as they are set
// up, enabled and active; each side hears one begin and one end per touch however many pieces its shape
// has, and an end only if it heard the begin. The pointers in an event are valid during the hook only.
// A disabled collider is gone from the world: it collides with nothing and queries do not find it;
// disabling it ends its contacts at once (the other side gets its end event while both still exist).
//
// The shape is read from the fields (and the object's world scale) when the collider is created; after
// changing a shape field at run time call refresh(), or use the shape's setters, which do it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace platform {

class RigidBody;

namespace physics_internal {
struct ColliderState;
struct ShapeSink;
class WorldCore;
} // namespace physics_internal

class Collider : public Component {
public:
    static constexpr const char* kTypeName = "Collider";

    Vec2 offset; // centre of the shape in the object's local frame
    bool isTrigger = false;
    PhysicsMaterial material;
    float density = 1; // used by bodies with useAutoMass

    Collider() = default;
    Collider(const Collider& o);
    ~Collider() override;

    // The rigid body this collider belongs to; null for a static collider without one.
    RigidBody* attachedBody() const;
    void setTrigger(bool trigger);
    void setMaterial(const PhysicsMaterial& m);
    void setDensity(float d);
    void setOffset(Vec2 o);
    // Rebuilds the shape from the fields (at the next physics step or query).
    void refresh();
    // True while the collider is in the world (enabled, active, with a valid shape).
    bool isInWorld() const;
    // Axis-aligned bounds in the world; empty (min > max) when not in the world.
    void bounds(Vec2& min, Vec2& max) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics layer: puts the shape, in the collider object's local frame, into `sink`.
    virtual void buildShape(physics_internal::ShapeSink& sink) const = 0;
    // A static polygon becomes chain loops, a moving one convex pieces: the shape depends on the type.
    virtual bool shapeDependsOnBodyType() const { return false; }
    physics_internal::ColliderState* state() const { return state_; }
    // The state, made when the collider is in a scene with a physics world; null otherwise.
    physics_internal::ColliderState* ensureState();

protected:
    template <class T>
    static void describeCommon(Describe<T>& d) {
        d.field("offset", &Collider::offset)
            .field("isTrigger", &Collider::isTrigger)
            .field("material", &Collider::material)
            .field("density", &Collider::density);
    }

private:
    friend class physics_internal::WorldCore;
    physics_internal::ColliderState* state_ = nullptr;
};

} // namespace platform
