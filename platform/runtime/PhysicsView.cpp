/*
 * Connects a physics world to the renderer in two ways: as the source of blended body poses and as
 * the painter of the debug view. The world draws its shapes through DebugPainter, which passes
 * them on to the canvas in world coordinates.
 */
#include "platform/runtime/PhysicsView.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/WorldCanvas.h"

namespace platform {

namespace {

// The physics world's debug shapes, outlined over the world with a light fill.
class DebugPainter : public PhysicsDebugDraw {
public:
    explicit DebugPainter(WorldCanvas& canvas) : canvas_(canvas) {}

    void polygon(const Vec2* points, int count, Color color, bool filled) override {
        std::vector<Vec2> pts(points, points + count);
        // An unfilled shape gets a fully transparent fill, so only its outline shows.
        canvas_.polygon(pts, filled ? fillOf(color) : Color{0, 0, 0, 0}, color);
    }
    void circle(Vec2 center, float radius, Color color, bool filled) override {
        canvas_.circle(center, radius, filled ? fillOf(color) : Color{0, 0, 0, 0}, color);
    }
    void segment(Vec2 from, Vec2 to, Color color) override { canvas_.line(from, to, color); }
    void point(Vec2 at, float size, Color color) override { canvas_.point(at, color, std::max(size, 2.0f)); }

private:
    // Keeps a quarter of the outline's alpha: 0.8 gives a fill of 0.2.
    static Color fillOf(Color c) { return {c.r, c.g, c.b, c.a * 0.25f}; }
    WorldCanvas& canvas_;
};

} // namespace

bool PhysicsView::drawPose(const SceneObject& object, float alpha, Vec2& position, float& rotation) const {
    // Only the body's own object needs it: what hangs below a body is drawn relative to it.
    RigidBody* body = object.get<RigidBody>();
    // On false, position and rotation are left unwritten.
    if (!body || !body->state()) return false;
    world_.drawnPose(object, alpha, position, rotation);
    return true;
}

std::function<void(WorldCanvas&)> PhysicsView::debugView() const {
    // Captures the world and not this view, so the returned function may outlive the view but not
    // the world.
    const PhysicsWorld* world = &world_;
    return [world](WorldCanvas& canvas) {
        DebugPainter painter(canvas);
        world->debugDraw(painter);
    };
}

void PhysicsView::attach(Renderer& renderer) {
    renderer.setPoseSource(this);
    renderer.debugDraw = debugView();
}

// Clears whatever pose source and debug drawing are set, even if another view attached them.
void PhysicsView::detach(Renderer& renderer) {
    renderer.setPoseSource(nullptr);
    renderer.debugDraw = nullptr;
}

} // namespace platform
