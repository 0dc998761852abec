// Base of the joints. A joint links the rigid body on its own object to `connectedBody` (empty: to the
// world). `anchor` is in the own object's local frame; `connectedAnchor` in the connected object's (in
// world coordinates for the world), and with autoConfigureConnectedAnchor it is taken from where the
// anchor is when the joint is made, so the bodies keep their places.
//
// Angles are measured as the own body's rotation relative to the connected body's since the joint was
// made. The joint is made before the next physics step after the component is enabled, from its fields
// then (so fields set right after adding it count); later, use the setters. Disabling the component
// switches the joint off, enabling it makes it again; destroying the component removes it. When the
// connected body is destroyed the joint goes off until setConnectedBody gives it another.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/physics/RigidBody.h"

namespace platform {

namespace physics_internal {
struct JointState;
struct JointBuild;
class WorldCore;
} // namespace physics_internal

class Joint : public Component {
public:
    static constexpr const char* kTypeName = "Joint";

    Ref<RigidBody> connectedBody;
    Vec2 anchor;
    Vec2 connectedAnchor;
    bool autoConfigureConnectedAnchor = true;
    bool enableCollision = false; // let the two linked bodies collide with each other

    Joint() = default;
    Joint(const Joint& o);
    ~Joint() override;

    // The body on this joint's object, or null.
    RigidBody* body() const;
    // Links the joint to another body (null: the world); it is made again before the next step.
    void setConnectedBody(RigidBody* other);
    // True while the joint acts in the world (made, and both bodies simulated).
    bool isActive() const;
    Vec2 worldAnchor() const;
    Vec2 connectedWorldAnchor() const;
    // The force and torque the joint applied in the last step to hold its bodies together.
    Vec2 reactionForce(float step) const;
    float reactionTorque(float step) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics layer: makes the Box2D joint from the fields.
    virtual void build(physics_internal::JointBuild& build) = 0;
    // Joints whose springs are given as frequencies recompute their stiffness from the bodies' masses.
    virtual bool hasSpring() const { return false; }
    virtual void refreshSpring() {}
    physics_internal::JointState* state() const { return state_; }

protected:
    template <class T>
    static void describeCommon(Describe<T>& d) {
        d.field("connectedBody", &Joint::connectedBody)
            .field("anchor", &Joint::anchor)
            .field("connectedAnchor", &Joint::connectedAnchor)
            .field("autoConfigureConnectedAnchor", &Joint::autoConfigureConnectedAnchor)
            .field("enableCollision", &Joint::enableCollision);
    }
    // Remakes the Box2D joint after a change that Box2D cannot apply in place.
    void remake();

private:
    friend class physics_internal::WorldCore;
    physics_internal::JointState* state_ = nullptr;
};

} // namespace platform
