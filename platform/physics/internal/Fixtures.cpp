// Colliders in the world: their states, the Box2D fixtures made from their shapes, and the queries.
#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/Polygons.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform::physics_internal {

namespace {

// Points closer than this are one point: Box2D's chains and polygons need their vertices apart.
constexpr float kWeld = 2.0f * b2_linearSlop;
// Outlines and polygons with less area than this are dropped. Box2D divides by a polygon's area to
// find its centroid, so a sliver must not reach it.
constexpr float kMinArea = 1e-5f;

// The working lists of the builders on this thread: kept, so building the same shapes again (a
// respawned vehicle) takes no memory. A builder uses them between its calls and never re-enters.
struct Scratch {
    // convexInBodyFrame refills clean, hull and work while its caller may still be reading body or
    // pieces, so those cannot share a list.
    Loop body, clean, hull, work;
    // loops gathers outlines from path until endPaths. pieces stays separate from parts because
    // endPaths walks pieces while convexInBodyFrame overwrites parts.
    LoopList loops, pieces, parts;
    CutScratch cut;
    std::vector<b2Vec2> chain;
};

Scratch& scratch() {
    // One instance per thread, made on first use, so builders on different threads do not share
    // lists.
    thread_local Scratch kept;
    return kept;
}

// Turns the shape a collider describes (in its object's scaled local frame) into fixtures on the body.
class FixtureBuilder : public ShapeSink {
public:
    // Needs state.body to be set and already placed: toBody measures against that body's
    // transform. The pose is read once here, so a builder serves one build and is then discarded.
    FixtureBuilder(WorldCore& core, ColliderState& state) : core_(core), state_(state) {
        Collider& c = *state.owner;
        pose_ = worldPoseOf(c.object());
        body_ = state.body->body;
        staticBody_ = body_->GetType() == b2_staticBody;
        // A negative friction becomes 0 and a non-finite one 0.4; bounciness and density below are
        // cleaned the same way with their own fallbacks.
        def_.friction = std::isfinite(c.material.friction) ? std::max(0.0f, c.material.friction) : 0.4f;
        def_.restitution =
            std::isfinite(c.material.bounciness) ? std::max(0.0f, c.material.bounciness) : 0.0f;
        def_.isSensor = c.isTrigger;
        // Leads from a fixture back to its collider's state, which the queries and destroyFixtures
        // look up through stateOf.
        def_.userData.pointer = reinterpret_cast<uintptr_t>(&state);
        RigidBody* rb = state.body->owner;
        density_ = std::isfinite(c.density) ? std::max(0.0f, c.density) : 1.0f;
        // A body with a set mass spreads it over its shapes by area, so they need some density.
        if (rb && !rb->useAutoMass && density_ <= 0) density_ = 1;
    }

    // path multiplies its points by this itself; circle and convex pass theirs straight to toBody,
    // so their input has to be scaled already.
    Vec2 scale() const override { return pose_.scale; }

    void circle(Vec2 center, float radius, float densityScale) override {
        // Written as a negated comparison so that a NaN radius is refused too.
        if (!(radius > 0) || !std::isfinite(radius) || !finite(center)) {
            reject("a circle needs a positive radius");
            return;
        }
        b2CircleShape shape;
        shape.m_p = toBody(center);
        shape.m_radius = radius;
        add(shape, densityScale);
    }

    void convex(std::span<const Vec2> points, float densityScale) override {
        // Most shapes (boxes, capsule pieces) are a small convex outline already: straight to Box2D,
        // which makes the same polygon of them as the long way would.
        if (points.size() <= static_cast<std::size_t>(b2_maxPolygonVertices)) {
            b2Vec2 v[b2_maxPolygonVertices];
            for (std::size_t i = 0; i < points.size(); ++i)
                v[i] = toBody(points[i]);
            // Tested after the move into the body's frame, so an outline that arrives clockwise or
            // was mirrored fails here and takes the hull route below, which puts it in
            // counter-clockwise order.
            if (plainConvex(v, static_cast<int>(points.size()))) {
                b2PolygonShape shape;
                shape.Set(v, static_cast<int>(points.size()));
                add(shape, densityScale);
                return;
            }
        }
        Loop& body = scratch().body;
        body.clear();
        for (Vec2 p : points)
            body.push_back(fromB2(toBody(p)));
        // The points are treated as a set to wrap in a hull, so their order does not matter here
        // and dents are filled. An empty list also ends up rejected.
        if (!convexInBodyFrame(body, densityScale)) reject("a shape has no area");
    }

    // Collects one outline; no fixture is made until endPaths, because the direction of each loop
    // depends on all the others.
    void path(std::span<const Vec2> points, Vec2 offset) override {
        Scratch& k = scratch();
        // The first path after construction or after endPaths drops the loops of the previous run.
        // Rejected paths are counted as well, so the index in the message matches the caller's
        // order.
        if (pathCount_++ == 0) k.loops.clear();
        Vec2 s = scale();
        k.body.clear();
        for (Vec2 p : points) {
            // The offset is added before scaling, so it stretches with the object: offset 1 plus
            // point 2 at scale 3 gives 9.
            Vec2 local = offset + p;
            k.body.push_back(fromB2(toBody({local.x * s.x, local.y * s.y})));
        }
        cleanLoop(k.body, kWeld, k.clean);
        // The outline may run either way at this point, hence the absolute value.
        if (k.clean.size() < 3 || std::abs(signedArea(k.clean)) < kMinArea) {
            reject("path " + std::to_string(pathCount_ - 1) + " has fewer than 3 distinct points or no area");
            return;
        }
        k.loops.add(k.clean);
    }

    // Solid colliders on static bodies become chain loops. Others become convex polygons, since a
    // chain has no interior: it gives a body no mass and a sensor nothing to overlap but its edge.
    void endPaths() override {
        if (pathCount_ == 0) return;
        pathCount_ = 0;
        Scratch& k = scratch();
        if (staticBody_ && !def_.isSensor) {
            // Chain edges collide on one side, the right of their direction, so outer loops must
            // run counter-clockwise and holes clockwise before the chains are made.
            orientLoops(k.loops);
            for (std::size_t i = 0; i < k.loops.size(); ++i) {
                std::span<const Vec2> loop = k.loops[i];
                k.chain.resize(loop.size());
                for (std::size_t p = 0; p < loop.size(); ++p)
                    k.chain[p] = toB2(loop[p]);
                // CreateLoop copies the vertices and closes the loop itself, so the list can be
                // refilled for the next loop and must not repeat its first point.
                b2ChainShape shape;
                shape.CreateLoop(k.chain.data(), static_cast<int>(k.chain.size()));
                add(shape, 1);
            }
            return;
        }
        for (std::size_t i = 0; i < k.loops.size(); ++i) {
            std::span<const Vec2> loop = k.loops[i];
            // On failure pieces has no usable content, so it is refilled below from the hull and
            // the loop after it handles both cases alike.
            if (!convexPieces(loop, b2_maxPolygonVertices, k.cut, k.pieces)) {
                reject("a path crosses itself; its convex hull stands in for it");
                convexHull(loop, k.hull, k.work);
                splitConvex(k.hull, b2_maxPolygonVertices, k.pieces);
            }
            for (std::size_t p = 0; p < k.pieces.size(); ++p)
                convexInBodyFrame(k.pieces[p]);
        }
    }

    void reject(const std::string& why) override {
        core_.report("physics: " + std::string(state_.owner->type().name) + " on " +
                     state_.owner->object().path() + ": " + why);
    }

private:
    // Counter-clockwise, every corner turning left, no two neighbours closer than the weld distance,
    // no three in a line, and an area: what cleaning, the hull and splitting would leave unchanged.
    static bool plainConvex(const b2Vec2* v, int n) {
        // The checks run in the body's frame on each edge and corner, wrapping round the end. For
        // the unit square (0,0), (1,0), (1,1), (0,1) every turn is 1 and the cross products add up
        // to 2, so the area is 1 and it passes.
        if (n < 3) return false;
        float area = 0;
        for (int i = 0; i < n; ++i) {
            Vec2 a = fromB2(v[i]), b = fromB2(v[(i + 1) % n]), c = fromB2(v[(i + 2) % n]);
            if (!finite(a) || (b - a).lengthSquared() <= kWeld * kWeld) return false;
            float turn = (b - a).cross(c - b);
            // The cross product is the two lengths times the sine of the turn, so this limits the
            // angle whatever the shape's size. The negated form also refuses NaN.
            if (!(turn > 1e-6f * (b - a).length() * (c - b).length())) return false;
            area += a.cross(b);
        }
        return area / 2 >= kMinArea;
    }

    // Goes through world space because the collider may sit on a child of the body's object, with
    // a pose of its own. The result is right only while the body stands where its object is, which
    // attach ensures by syncing first.
    b2Vec2 toBody(Vec2 scaledLocal) const {
        return b2MulT(body_->GetTransform(), toB2(toWorld(pose_, scaledLocal)));
    }

    // Returns false when nothing with an area is left of the piece.
    bool convexInBodyFrame(std::span<const Vec2> piece, float densityScale = 1) {
        // The piece must not be a view of clean, hull, work or parts, as these are overwritten
        // while it is handled.
        Scratch& k = scratch();
        cleanLoop(piece, kWeld, k.clean);
        convexHull(k.clean, k.hull, k.work);
        // The hull runs counter-clockwise, so its area is positive and needs no absolute value.
        if (k.hull.size() < 3 || signedArea(k.hull) < kMinArea) return false;
        splitConvex(k.hull, b2_maxPolygonVertices, k.parts);
        for (std::size_t i = 0; i < k.parts.size(); ++i) {
            std::span<const Vec2> part = k.parts[i];
            // Cutting a thin hull can leave a sliver even though the whole had enough area; it is
            // skipped and the rest are kept.
            if (part.size() < 3 || signedArea(part) < kMinArea) continue;
            // splitConvex was given the same limit, so no part overruns this array.
            b2Vec2 v[b2_maxPolygonVertices];
            for (std::size_t p = 0; p < part.size(); ++p)
                v[p] = toB2(part[p]);
            b2PolygonShape shape;
            shape.Set(v, static_cast<int>(part.size()));
            add(shape, densityScale);
        }
        return true;
    }

    // CreateFixture clones the shape, so callers may pass one from their stack. The definition is
    // copied so that the density of one piece does not carry over to the next: density 2 with a
    // scale of 0.5 gives 1 here.
    void add(const b2Shape& shape, float densityScale) {
        b2FixtureDef def = def_;
        def.shape = &shape;
        def.density = density_ * densityScale;
        // destroyFixtures goes by this list, so a fixture left out of it would outlive its
        // collider's shape.
        state_.fixtures.push_back(body_->CreateFixture(&def));
    }

    WorldCore& core_;
    ColliderState& state_;
    WorldPose pose_;
    b2Body* body_;
    bool staticBody_;
    b2FixtureDef def_;
    float density_ = 1;
    // Paths received since the last endPaths, including rejected ones.
    std::size_t pathCount_ = 0;
};

} // namespace

// Pooled states are reset field by field through a fresh ColliderState, so whatever has to survive
// reuse must be saved before that and put back after.
ColliderState* WorldCore::acquireCollider(Collider& owner) {
    ColliderState* s = colliderPool_.acquire();
    std::uint32_t generation = s->generation;
    // A state used before keeps its lists' room (they are empty: release emptied them).
    auto fixtures = std::move(s->fixtures);
    auto ignores = std::move(s->ignores);
    *s = ColliderState{};
    // Carried over, not restarted: releaseCollider raises it, so a generation noted before the
    // release no longer matches the reused state.
    s->generation = generation;
    s->fixtures = std::move(fixtures);
    s->ignores = std::move(ignores);
    s->fixtures.clear();
    s->ignores.clear();
    s->core = this;
    s->live = true;
    // Each acquisition takes a new id, so a reused state is not mistaken for the collider that had
    // it before.
    s->id = ++nextColliderId_;
    s->owner = &owner;
    return s;
}

// Detaching comes first, while the state still knows its body and fixtures. The owner's pointer is
// cleared before the state returns to the pool, where another collider may take it.
void WorldCore::releaseCollider(ColliderState* s) {
    detach(s);
    forgetIgnores(s);
    if (s->owner) s->owner->state_ = nullptr;
    s->owner = nullptr;
    s->live = false;
    ++s->generation;
    colliderPool_.release(s);
}

// Finds or makes the body, then places it, links both sides and builds the shape, in that order.
// Does nothing when already attached.
void WorldCore::attach(ColliderState* s) {
    if (s->attached) return;
    Collider& c = *s->owner;
    RigidBody* rb = c.object().componentInParents<RigidBody>();
    // A rigid body that cannot be created yet counts as none, and the collider gets a static body.
    BodyState* b = rb ? rb->ensureCreated() : nullptr;
    if (!b) {
        // No rigid body: the collider is static where its object is, on a body of its own.
        b = acquireBody();
        b->object = &c.object();
        WorldPose pose = worldPoseOf(c.object());
        b2BodyDef def;
        def.type = b2_staticBody;
        // With a non-finite pose the body keeps Box2D's default place at the origin, so no NaN
        // enters the world.
        if (finite(pose.position) && std::isfinite(pose.rotation)) {
            def.position = toB2(pose.position);
            def.angle = pose.rotation * kDegToRad;
        }
        b->body = world_.CreateBody(&def);
        addBodyToList(b);
        noteSynced(b, pose);
        resetDrawnPose(b, pose);
        // Marks the body as this collider's own, which tells detach to destroy it.
        s->implicitBody = b;
    }
    // Must come before the builder: vertices are stored relative to the body's transform, so a
    // body lagging behind its object would leave the shape displaced.
    syncToObject(b);
    s->body = b;
    b->colliders.push_back(s);
    s->attached = true;
    FixtureBuilder builder(*this, *s);
    c.buildShape(builder);
    // Runs after all fixtures exist, because Box2D recomputes the mass as fixtures with density
    // are added and would overwrite a value set earlier.
    if (b->owner) applyMass(b);
}

void WorldCore::destroyFixtures(ColliderState* s) {
    if (!s->body || s->fixtures.empty()) return;
    // Box2D leaves what rested on a removed shape asleep in the air; wake it so it falls.
    for (b2ContactEdge* e = s->body->body->GetContactList(); e; e = e->next) {
        // Done before any fixture is destroyed, since that removes its contacts too. A contact
        // also exists where just the bounding boxes meet, hence the touching test.
        if (e->contact->IsTouching() &&
            (stateOf(e->contact->GetFixtureA()) == s || stateOf(e->contact->GetFixtureB()) == s))
            e->other->SetAwake(true);
    }
    for (b2Fixture* f : s->fixtures)
        s->body->body->DestroyFixture(f);
    s->fixtures.clear();
}

// Undoes attach. Fixtures go first, while s->body is still set, and a second call does nothing.
void WorldCore::detach(ColliderState* s) {
    if (!s->attached) return;
    destroyFixtures(s);
    BodyState* b = s->body;
    std::erase(b->colliders, s);
    s->body = nullptr;
    s->attached = false;
    if (s->implicitBody) {
        // The Box2D body is destroyed before its state returns to the pool.
        world_.DestroyBody(b->body);
        releaseBody(b);
        s->implicitBody = nullptr;
    } else {
        // The rigid body lives on with fewer shapes, so its mass is worked out again from what
        // remains.
        applyMass(b);
    }
}

// Attaching again repeats the search for a parent RigidBody, so this also moves a collider to
// another body after a change of parents. An unattached collider stays so.
void WorldCore::rebuild(ColliderState* s) {
    if (!s->attached) return;
    detach(s);
    attach(s);
}

// Lists each collider touching the circle once, in the order the tree finds them. The output is
// emptied even when the input is refused; radius 0 is accepted and tests a point.
void WorldCore::overlapCircle(Vec2 center, float radius, std::vector<Collider*>& out) {
    out.clear();
    if (!(radius >= 0) || !finite(center)) return;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at(toB2(center), b2Rot(0));
    b2AABB box;
    box.lowerBound = toB2(center) - b2Vec2(radius, radius);
    box.upperBound = toB2(center) + b2Vec2(radius, radius);
    // A new number per query: a state holding it has already been reported, which avoids searching
    // the output and clearing marks afterwards.
    unsigned stamp = ++queryStamp_;

    struct Query : b2QueryCallback {
        const b2CircleShape* circle;
        const b2Transform* at;
        unsigned stamp;
        std::vector<Collider*>* out;
        bool ReportFixture(b2Fixture* f) override {
            ColliderState* s = stateOf(f);
            if (!s || s->queryStamp == stamp) return true;
            const b2Shape* shape = f->GetShape();
            // A chain has one child per edge, while circles and polygons have one in total. The
            // bounding box only narrows the choice, so each child gets an exact test.
            for (int child = 0; child < shape->GetChildCount(); ++child) {
                if (b2TestOverlap(circle, 0, shape, child, *at, f->GetBody()->GetTransform())) {
                    s->queryStamp = stamp;
                    out->push_back(s->owner);
                    break;
                }
            }
            // Returning true keeps the query going; false would end it.
            return true;
        }
    } query;
    query.circle = &circle;
    query.at = &at;
    query.stamp = stamp;
    query.out = &out;
    world_.QueryAABB(&query, box);
}

// Sweeps a circle and lists one hit per collider, nearest first. The tree supplies candidates from
// the box around the whole sweep, and each child shape is then cast against exactly.
void WorldCore::castCircle(Vec2 from, Vec2 to, float radius, std::vector<PhysicsWorld::CastHit>& out) {
    out.clear();
    if (!(radius >= 0) || !finite(from) || !finite(to)) return;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Vec2 start = toB2(from), travel = toB2(to) - toB2(from);
    float length = travel.Length();
    b2AABB box;
    // Covers the circle at both ends: from (0,0) to (10,0) with radius 1 it spans (-1,-1) to
    // (11,1).
    box.lowerBound = b2Min(start, start + travel) - b2Vec2(radius, radius);
    box.upperBound = b2Max(start, start + travel) + b2Vec2(radius, radius);
    unsigned stamp = ++queryStamp_;

    struct Query : b2QueryCallback {
        const b2CircleShape* circle;
        b2Vec2 start, travel;
        float length;
        unsigned stamp;
        std::vector<PhysicsWorld::CastHit>* out;

        bool ReportFixture(b2Fixture* f) override {
            ColliderState* s = stateOf(f);
            if (!s || !s->owner) return true;
            const b2Shape* shape = f->GetShape();
            const b2Transform& at = f->GetBody()->GetTransform();
            b2Transform startPose(start, b2Rot(0));
            for (int child = 0; child < shape->GetChildCount(); ++child) {
                PhysicsWorld::CastHit hit;
                hit.collider = s->owner;
                // Overlap at the start is tested separately because b2ShapeCast reports no hit for
                // shapes that already overlap. Such a hit has distance 0 and a normal against the
                // travel, or zero when there is no travel.
                if (b2TestOverlap(circle, 0, shape, child, startPose, at)) {
                    hit.point = fromB2(start);
                    hit.normal = length > 0 ? fromB2(-(1.0f / length) * travel) : Vec2{0, 0};
                    hit.distance = 0;
                } else {
                    // Without travel there is nothing to sweep, so only the overlap test above can
                    // give a hit.
                    if (length <= 0) continue;
                    b2ShapeCastInput input;
                    input.proxyA.Set(shape, child);
                    input.proxyB.Set(circle, 0);
                    input.transformA = at;
                    input.transformB = startPose;
                    // Only the circle moves; the fixture is held at its current transform.
                    input.translationB = travel;
                    b2ShapeCastOutput cast;
                    if (!b2ShapeCast(&cast, &input) || cast.lambda > 1) continue;
                    hit.point = fromB2(cast.point);
                    // Box2D's normal points from the surface towards the caster or away, by case.
                    b2Vec2 n = cast.normal;
                    // Turned to face against the travel, so callers get one convention.
                    if (b2Dot(n, travel) > 0) n = -n;
                    hit.normal = fromB2(n);
                    // lambda is the fraction of the travel covered: 0.25 of a length of 8 is a
                    // distance of 2.
                    hit.distance = cast.lambda * length;
                }
                // One hit per collider: its nearest piece.
                if (s->queryStamp == stamp) {
                    for (auto& earlier : *out) {
                        if (earlier.collider == s->owner && hit.distance < earlier.distance) earlier = hit;
                    }
                } else {
                    s->queryStamp = stamp;
                    out->push_back(hit);
                }
            }
            return true;
        }
    } query;
    query.circle = &circle;
    query.start = start;
    query.travel = travel;
    query.length = length;
    query.stamp = stamp;
    query.out = &out;
    world_.QueryAABB(&query, box);
    // The tree's order says nothing about distance. Equal distances keep the order in which they
    // were found.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.distance < b.distance; });
}

} // namespace platform::physics_internal
