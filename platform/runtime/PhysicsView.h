// Shows the physics world in the drawing: bodies are drawn at their poses blended between the last
// two physics steps, and the renderer's debug view (F3) draws the world's shapes, joints and contacts.
#pragma once

#include <functional>

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/PoseSource.h"
#include "platform/render/Renderer.h"

namespace platform {

class PhysicsView : public PoseSource {
public:
    explicit PhysicsView(const PhysicsWorld& world) : world_(world) {}

    bool drawPose(const SceneObject& object, float alpha, Vec2& position, float& rotation) const override;

    // The debug view's drawing of the world (F3).
    std::function<void(WorldCanvas&)> debugView() const;

    // Makes the renderer draw through this view; detach before either goes away.
    void attach(Renderer& renderer);
    static void detach(Renderer& renderer);

private:
    const PhysicsWorld& world_;
};

} // namespace platform
