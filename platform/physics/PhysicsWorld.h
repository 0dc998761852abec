// The 2D physics service (Box2D underneath). The app provides one to the engine and steps it from the
// frame loop; components reach it with `engine().get<PhysicsWorld>()`.
//
// One step, in order: bodies whose objects were moved by code are carried over (teleported; kinematic
// bodies get the velocity that reaches the new pose), move requests and area effectors are applied,
// Box2D steps, moving bodies write their poses back to their objects, and the contacts of the step are
// delivered as collision and trigger events (velocities read in them are post-step).
//
// It must outlive the scene's components: shut the engine's scene down before destroying it.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class Collider;
class Log;
class PhysicsDebugDraw;
class SceneObject;

namespace physics_internal {
class WorldCore;
}

class PhysicsWorld {
public:
    static constexpr Vec2 kDefaultGravity{0, -9.81f};

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // Where degenerate shapes and misplaced joints are reported; nothing is written without one.
    void setLog(Log* log);

    Vec2 gravity() const;
    void setGravity(Vec2 gravity);
    // Solver iterations per step (Box2D's defaults: 8 velocity, 3 position).
    void setSolverIterations(int velocity, int position);
    // Continuous collision keeps moving bodies from passing through static ones (and bullets through
    // anything) between steps; on by default. Its cost grows with resting contacts times impacts.
    void setContinuousCollision(bool on);
    bool continuousCollision() const;

    // When nothing lives in the world any more, starts it afresh with the same settings, so that what
    // happens next does not depend on what the world held before (Box2D's proxies, pools and warm
    // starting remember it). Returns whether it did.
    bool resetIfEmpty();

    // Advances the world by one fixed step of `dt` game seconds.
    void step(float dt);
    // Makes now the joints requested since the last step (a step makes them first anyway), for when
    // a spawn should be complete before the next step.
    void makePendingJoints();

    // Every collider in the world (enabled, triggers included) that overlaps the circle, each once.
    std::vector<Collider*> overlapCircle(Vec2 center, float radius) const;
    void overlapCircle(Vec2 center, float radius, std::vector<Collider*>& out) const;

    // What a circle of `radius` moving in a straight line from `from` to `to` touches: every collider in
    // the world (enabled, triggers included) in its path, nearest first, each once. A collider the
    // circle already overlaps at `from` is touched at distance 0. A radius of 0 casts a ray.
    struct CastHit {
        Collider* collider = nullptr;
        Vec2 point;         // where the circle first touches it
        Vec2 normal;        // of the surface touched, facing the moving circle
        float distance = 0; // travelled from `from` when it touches
    };
    std::vector<CastHit> castCircle(Vec2 from, Vec2 to, float radius) const;

    // The farthest Box2D moves a body in one step, whatever its velocity. Whatever must go faster is
    // carried by code between steps.
    static float maxTravelPerStep();

    // Stops (or, with false, restarts) collisions between two colliders, both ways. Contacts they
    // have now end at the next step. The pair is forgotten when either collider is destroyed.
    // Both colliders must be in the scene.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool isIgnoringCollision(const Collider& a, const Collider& b) const;

    // The pose to draw an object at, `alpha` of the way from the previous physics step to the last
    // (Time::interpolation()). Objects on or under a moving body follow it; others report their own
    // world pose. For drawing only: game logic reads the real poses.
    void drawnPose(const SceneObject& object, float alpha, Vec2& position, float& rotation) const;

    void debugDraw(PhysicsDebugDraw& draw) const;

    struct Counts {
        int bodies = 0; // rigid bodies and the static bodies of body-less colliders
        int awakeBodies = 0;
        int contacts = 0;
        int joints = 0;
    };
    Counts counts() const;

    // For the physics components.
    physics_internal::WorldCore& core() const { return *core_; }

private:
    std::unique_ptr<physics_internal::WorldCore> core_;
};

} // namespace platform
