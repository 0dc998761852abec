// Box2D's debug drawing, passed on to the renderer's PhysicsDebugDraw, plus the touching contacts.
#include "platform/physics/PhysicsDebugDraw.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform::physics_internal {

namespace {

Color toColor(const b2Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// Lives only for one debugDraw call and holds a reference to the renderer's drawer, which must
// outlast it.
class DrawAdapter : public b2Draw {
public:
    explicit DrawAdapter(PhysicsDebugDraw& to) : to_(to) {}

    void DrawPolygon(const b2Vec2* v, int32 n, const b2Color& c) override { polygon(v, n, c, false); }
    void DrawSolidPolygon(const b2Vec2* v, int32 n, const b2Color& c) override { polygon(v, n, c, true); }
    void DrawCircle(const b2Vec2& center, float radius, const b2Color& c) override {
        to_.circle(fromB2(center), radius, toColor(c), false);
    }
    void DrawSolidCircle(const b2Vec2& center, float radius, const b2Vec2& axis, const b2Color& c) override {
        to_.circle(fromB2(center), radius, toColor(c), true);
        // The spoke from centre to rim makes rotation visible: centre (2, 0), radius 0.5 and axis
        // (0, 1) give a line to (2, 0.5).
        to_.segment(fromB2(center), fromB2(center + radius * axis), toColor(c));
    }
    void DrawSegment(const b2Vec2& a, const b2Vec2& b, const b2Color& c) override {
        to_.segment(fromB2(a), fromB2(b), toColor(c));
    }
    // b2Draw declares this pure, so it needs a body; debugDraw never sets the flag for mass
    // centres, which would ask for transforms.
    void DrawTransform(const b2Transform&) override {}
    void DrawPoint(const b2Vec2& p, float size, const b2Color& c) override {
        to_.point(fromB2(p), size, toColor(c));
    }

private:
    void polygon(const b2Vec2* v, int32 n, const b2Color& c, bool filled) {
        Vec2 points[b2_maxPolygonVertices];
        // Caps the count at the size of the fixed array, so a longer outline loses its last
        // vertices rather than writing past the end.
        int count = n < b2_maxPolygonVertices ? n : b2_maxPolygonVertices;
        for (int i = 0; i < count; ++i)
            points[i] = fromB2(v[i]);
        to_.polygon(points, count, toColor(c), filled);
    }

    PhysicsDebugDraw& to_;
};

} // namespace

void WorldCore::debugDraw(PhysicsDebugDraw& draw) {
    DrawAdapter adapter(draw);
    uint32 flags = 0;
    if (draw.drawShapes) flags |= b2Draw::e_shapeBit;
    if (draw.drawJoints) flags |= b2Draw::e_jointBit;
    adapter.SetFlags(flags);
    world_.SetDebugDraw(&adapter);
    world_.DebugDraw();
    // The world keeps a bare pointer and the adapter is on this stack frame, so it must be
    // detached before returning.
    world_.SetDebugDraw(nullptr);
    if (!draw.drawContacts) return;
    const Color point{1, 0.3f, 0.3f, 1}, normal{1, 0.9f, 0.3f, 1};
    for (b2Contact* c = world_.GetContactList(); c; c = c->GetNext()) {
        // The list also holds pairs whose bounding boxes merely overlap.
        if (!c->IsTouching()) continue;
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        // A touching sensor has a point count of 0, so nothing is drawn for it.
        for (int i = 0; i < c->GetManifold()->pointCount; ++i) {
            Vec2 p = fromB2(wm.points[i]);
            draw.point(p, 4, point);
            // The normal has unit length and points from fixture A to fixture B, so the line is
            // 0.3 world units long.
            draw.segment(p, p + fromB2(wm.normal) * 0.3f, normal);
        }
    }
}

} // namespace platform::physics_internal
