// A 2D rigid body: puts its scene object under physics. Colliders on the object or its descendants
// give it shape; joints link it to other bodies. After every physics step a moving body writes its pose
// back to its object; an object moved or turned by code is carried over to the body before the next
// step: teleported, except that a kinematic body gets the velocity that reaches the new pose in that
// step, so an animated kinematic body pushes what it meets (a jump further than one step can carry is
// a teleport for it too).
//
// The fields are the values a scene file sets, read when the body is created; at run time use the
// setters. Without a PhysicsWorld service the component is inert and its getters report the object's
// own pose and the field values.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

#include <vector>

namespace platform {

class Collider;

namespace physics_internal {
struct BodyState;
class WorldCore;
} // namespace physics_internal

class RigidBody : public Behaviour<RigidBody> {
public:
    static constexpr const char* kTypeName = "RigidBody";
    static void describe(Describe<RigidBody>& d);

    BodyType bodyType = BodyType::Dynamic;
    // With useAutoMass the mass follows the colliders' areas and densities; otherwise it is `mass`,
    // spread over the colliders' shapes.
    float mass = 1;
    bool useAutoMass = false;
    float gravityScale = 1;
    float linearDrag = 0;
    float angularDrag = 0.05f;
    bool freezePositionX = false; // keeps its x; it can still fall and turn
    bool freezePositionY = false;
    bool freezeRotation = false;
    bool bullet = false; // continuous collision against other moving bodies, for fast small bodies
    bool canSleep = true;
    bool startAwake = true;

    RigidBody() = default;
    RigidBody(const RigidBody& o);
    ~RigidBody() override;

    // Type. Changing it ends the body's current contacts (they begin again at the next step).
    void setBodyType(BodyType type);
    bool isKinematic() const { return bodyType == BodyType::Kinematic; }
    bool isDynamic() const { return bodyType == BodyType::Dynamic; }

    // Pose of the body's origin in the world. Setting it teleports the body (and its object) now.
    Vec2 position() const;
    void setPosition(Vec2 position);
    float rotation() const; // degrees
    void setRotation(float degrees);

    // Move requests: the body reaches the requested pose during the next physics step, pushing what is
    // in its way; a later request before that step replaces an earlier one. The body's velocity is the
    // same after the step as before it. Box2D moves a body at most 2 units and a quarter turn per step
    // (100 units/s at a 0.02 s step); a request further away gets that far.
    void movePosition(Vec2 position);
    void moveRotation(float degrees);

    // Velocity of the centre of mass in units per second; angular velocity in degrees per second
    // (counter-clockwise positive).
    Vec2 velocity() const;
    void setVelocity(Vec2 velocity);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // Velocity of the body's material at a world point.
    Vec2 velocityAtPoint(Vec2 worldPoint) const;

    // Mass, and the centre of mass in the body's local frame (settable; it then stays where it was
    // put when colliders change).
    float getMass() const;
    void setMass(float mass);
    void setUseAutoMass(bool automatic);
    float inertia() const; // about the centre of mass
    Vec2 centerOfMass() const;
    void setCenterOfMass(Vec2 local);
    void resetCenterOfMass();
    Vec2 worldCenterOfMass() const;

    void setGravityScale(float scale);
    void setLinearDrag(float drag);
    void setAngularDrag(float drag);
    void setFreezePositionX(bool freeze);
    void setFreezePositionY(bool freeze);
    void setFreezeRotation(bool freeze);
    void setBullet(bool continuous);

    // Forces. A force acts during the next step only; an impulse or velocity change at once. Forces
    // only move dynamic bodies.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque about the centre of mass; with VelocityChange the value is in degrees per second.
    void addTorque(float torque, ForceMode mode = ForceMode::Force);

    // Sleeping: a body at rest stops being simulated until something touches or moves it.
    bool isAwake() const;
    void wakeUp();
    void sleep();
    void setCanSleep(bool allowed);

    // Conversions between the body's local frame and the world.
    Vec2 worldPoint(Vec2 local) const;
    Vec2 localPoint(Vec2 world) const;

    // True while the body takes part in the simulation (it exists in a world, enabled and active).
    bool isSimulated() const;
    // The solid colliders of other bodies that this body's solid colliders touch after the last step,
    // each once (triggers and contacts switched off by collision ignoring are left out).
    std::vector<Collider*> touching() const;
    // Whether touching() has anything, without listing it.
    bool touchesAny() const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // For the physics layer.
    physics_internal::BodyState* state() const { return state_; }
    // Creates the body in the world now if it should exist and does not yet (colliders and joints
    // created before this component's own enable call it). Returns the state, or null.
    physics_internal::BodyState* ensureCreated();

private:
    friend class physics_internal::WorldCore;
    physics_internal::BodyState* state_ = nullptr;
    bool customCenter_ = false;
    Vec2 center_;
};

} // namespace platform
