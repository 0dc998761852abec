// Contacts: what Box2D reports inside its step is only recorded; after the step (or at the end of a
// call that ended contacts) the records become collision and trigger events on the components.
//
// A collider pair can touch through several fixture pairs (a capsule's parts, a chain's edges); the
// pair table counts them so each side hears one begin and one end per episode. An end reaches only the
// sides that heard the begin, and a begin still queued when its contact ends is dropped.
#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/internal/WorldCore.h"

namespace platform::physics_internal {

namespace {

constexpr std::size_t kIgnoresRoom = 16;

SceneObject* bodyObjectFor(const ColliderState* s) {
    if (!s->body || !s->body->owner) return nullptr;
    SceneObject* o = s->body->object;
    return o == &s->owner->object() ? nullptr : o;
}

} // namespace

void WorldCore::BeginContact(b2Contact* contact) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    ColliderState* a = stateOf(fa);
    ColliderState* b = stateOf(fb);
    if (!a || !b || a == b) return;
    bool flipped = a->id > b->id;
    if (flipped) std::swap(a, b);
    std::uint64_t key = pairKey(a->id, b->id);
    bool inserted = false;
    Touch& t = touches_.findOrInsert(key, inserted);
    if (t.count++ > 0) return;

    t.serial = ++serial_;
    t.contact = contact;
    t.sensor = fa->IsSensor() || fb->IsSensor();
    t.flipped = flipped;
    t.deliveredA = t.deliveredB = false;

    ContactEvent& e = events_.emplace_back();
    e.kind = t.sensor ? EventKind::Enter : EventKind::Begin;
    e.a = a;
    e.b = b;
    e.genA = a->generation;
    e.genB = b->generation;
    e.key = key;
    e.serial = t.serial;
    if (!stepping_) { // a step finds them after Box2D's passes
        e.bodyObjectA = bodyObjectFor(a);
        e.bodyObjectB = bodyObjectFor(b);
    }
    e.pointCount = 0;
    e.contactHint = contact;
    b2Body* bodyA = (flipped ? fb : fa)->GetBody();
    b2Body* bodyB = (flipped ? fa : fb)->GetBody();
    b2Vec2 at = bodyA->GetWorldCenter();
    if (!t.sensor) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        e.pointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < e.pointCount; ++i)
            e.points[i] = wm.points[i];
        e.normal = flipped ? -wm.normal : wm.normal;
        if (e.pointCount > 0) at = wm.points[0];
    }
    // Inside the step, before the solver has pushed the two apart: the speed at which they met.
    e.impact = bodyB->GetLinearVelocityFromWorldPoint(at) - bodyA->GetLinearVelocityFromWorldPoint(at);
}

void WorldCore::EndContact(b2Contact* contact) {
    ColliderState* a = stateOf(contact->GetFixtureA());
    ColliderState* b = stateOf(contact->GetFixtureB());
    if (!a || !b || a == b) return;
    if (a->id > b->id) std::swap(a, b);
    std::uint64_t key = pairKey(a->id, b->id);
    Touch* t = touches_.find(key);
    if (!t) return;
    if (t->contact == contact) t->contact = nullptr;
    if (--t->count > 0) return;
    if (t->deliveredA || t->deliveredB) {
        ContactEvent& e = events_.emplace_back();
        e.kind = t->sensor ? EventKind::Exit : EventKind::End;
        e.toA = t->deliveredA;
        e.toB = t->deliveredB;
        e.a = a;
        e.b = b;
        e.genA = a->generation;
        e.genB = b->generation;
        e.key = key;
        e.serial = t->serial;
        if (!stepping_) {
            e.bodyObjectA = bodyObjectFor(a);
            e.bodyObjectB = bodyObjectFor(b);
        }
        e.pointCount = 0;
    }
    touches_.erase(key);
}

// Which body a collider is on changes only by our calls, never while Box2D steps, so the bodies'
// objects of the events a step recorded are what they were as each was recorded. Found here rather
// than inside Box2D's contact pass, they cost it no waiting on our states and components.
void WorldCore::findBodyObjects(std::size_t from) {
    for (std::size_t i = from; i < events_.size(); ++i) {
        ContactEvent& e = events_[i];
        e.bodyObjectA = bodyObjectFor(e.a);
        e.bodyObjectB = bodyObjectFor(e.b);
    }
}

bool WorldCore::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
    // Box2D's own filter rule first (groups, categories and masks), inline: Box2D asks for every new
    // pair of overlapping boxes, also for those it asked about the step before.
    const b2Filter& x = fa->GetFilterData();
    const b2Filter& y = fb->GetFilterData();
    if (x.groupIndex == y.groupIndex && x.groupIndex != 0) {
        if (x.groupIndex < 0) return false;
    } else if ((x.maskBits & y.categoryBits) == 0 || (x.categoryBits & y.maskBits) == 0) {
        return false;
    }
    ColliderState* a = stateOf(fa);
    ColliderState* b = stateOf(fb);
    return !a || !b || !ignoredPair(a, b, ignored_);
}

// --- ignored pairs ---------------------------------------------------------------------------------

void WorldCore::ignore(ColliderState* a, ColliderState* b, bool on) {
    if (a == b) return;
    if (ignoredPair(a, b, ignored_) == on) return;
    std::uint64_t key = pairKey(a->id, b->id);
    if (on) {
        // Room for a figure's siblings at once, rather than growing one step at a time as a figure or
        // vehicle is set up in play (a reused state keeps its room).
        for (ColliderState* s : {a, b}) {
            if (s->ignores.capacity() < kIgnoresRoom) s->ignores.reserve(kIgnoresRoom);
        }
        a->ignores.push_back(b);
        b->ignores.push_back(a);
        addIgnoredId(a, b->id);
        addIgnoredId(b, a->id);
        noteManyIgnores(a);
        noteManyIgnores(b);
        bool inserted = false;
        if (a->manyIgnores && b->manyIgnores) ignored_.findOrInsert(key, inserted);
    } else {
        if (a->manyIgnores && b->manyIgnores) ignored_.erase(key);
        std::erase(a->ignores, b);
        std::erase(b->ignores, a);
        refreshIgnoredIds(a);
        refreshIgnoredIds(b);
    }
    if (on) {
        // Contacts they have now must be filtered again at the next step (and end there). Pairs
        // without one meet the filter anyway, so the broad phase need not look again: a figure ignores
        // dozens of pairs as it is made.
        if (!a->body || !b->body) return;
        for (b2ContactEdge* e = a->body->body->GetContactList(); e; e = e->next) {
            ColliderState* x = stateOf(e->contact->GetFixtureA());
            ColliderState* y = stateOf(e->contact->GetFixtureB());
            if ((x == a && y == b) || (x == b && y == a)) {
                for (b2Fixture* f : a->fixtures)
                    f->Refilter();
                return;
            }
        }
    } else {
        // Pairs the filter turned away must be looked for again.
        for (b2Fixture* f : a->fixtures)
            f->Refilter();
        for (b2Fixture* f : b->fixtures)
            f->Refilter();
    }
}

bool WorldCore::ignoring(const ColliderState* a, const ColliderState* b) const {
    return a != b && ignoredPair(a, b, ignored_);
}

void WorldCore::noteManyIgnores(ColliderState* s) {
    if (s->manyIgnores || s->ignores.size() <= kIgnoresScanned) return;
    s->manyIgnores = true;
    for (const ColliderState* other : s->ignores) {
        bool inserted = false;
        if (other->manyIgnores) ignored_.findOrInsert(pairKey(s->id, other->id), inserted);
    }
}

void WorldCore::forgetIgnores(ColliderState* s) {
    for (ColliderState* other : s->ignores) {
        if (s->manyIgnores && other->manyIgnores) ignored_.erase(pairKey(s->id, other->id));
        std::erase(other->ignores, s);
        refreshIgnoredIds(other);
    }
    s->ignores.clear();
    refreshIgnoredIds(s);
}

void WorldCore::addIgnoredId(ColliderState* s, std::uint32_t id) {
    if (s->ignores.size() == 1) {
        s->ignoredLow = s->ignoredHigh = id;
        s->ignoredBits = 1;
        return;
    }
    std::uint32_t low = std::min(s->ignoredLow, id), high = std::max(s->ignoredHigh, id);
    // Within 64 ids now, so within them before as well: the bits were kept.
    if (high - low < 64)
        s->ignoredBits = (s->ignoredBits << (s->ignoredLow - low)) | (std::uint64_t{1} << (id - low));
    s->ignoredLow = low;
    s->ignoredHigh = high;
}

void WorldCore::refreshIgnoredIds(ColliderState* s) {
    s->ignoredLow = ~std::uint32_t{0};
    s->ignoredHigh = 0;
    s->ignoredBits = 0;
    for (const ColliderState* other : s->ignores) {
        s->ignoredLow = std::min(s->ignoredLow, other->id);
        s->ignoredHigh = std::max(s->ignoredHigh, other->id);
    }
    if (s->ignores.empty() || s->ignoredHigh - s->ignoredLow >= 64) return;
    for (const ColliderState* other : s->ignores)
        s->ignoredBits |= std::uint64_t{1} << (other->id - s->ignoredLow);
}

// --- delivery --------------------------------------------------------------------------------------

void WorldCore::flushEvents() {
    while (!events_.empty()) {
        // A batch trades places with the list being filled: both get the same room.
        if (batches_.size() <= dispatchDepth_) batches_.emplace_back().reserve(events_.capacity());
        std::vector<ContactEvent>& batch = batches_[dispatchDepth_];
        batch.clear();
        batch.swap(events_);
        ++dispatchDepth_;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            prefetchEvent(batch, i);
            dispatch(batch[i]);
        }
        --dispatchDepth_;
        batch.clear();
    }
}

// Delivering an event reads both colliders' states, their components, objects and bodies, the touch
// and the contact, scattered over memory: asked for a few events early, they arrive while the events
// before are delivered. Each is asked for once what points at it has arrived: the states six events
// ahead, what they point at four ahead, the objects and the touch two ahead, and the objects'
// components one ahead. Inlined by force, for the reason given at WorldCore::prefetchAhead.
[[gnu::always_inline]] inline void WorldCore::prefetchEvent(const std::vector<ContactEvent>& batch,
                                                            std::size_t i) {
    auto objectLines = [](const SceneObject& o) {
        // Its flags, parent and component list lie together (see SceneObject).
        const char* at = reinterpret_cast<const char*>(&o.components());
        __builtin_prefetch(at - 16);
        __builtin_prefetch(at + 23);
    };
    auto componentLines = [](const SceneObject& o) {
        for (const auto& c : o.components())
            __builtin_prefetch(c.get());
    };
    if (i + 6 < batch.size()) {
        __builtin_prefetch(batch[i + 6].a);
        __builtin_prefetch(batch[i + 6].b);
    }
    if (i + 4 < batch.size()) {
        for (const ColliderState* s : {batch[i + 4].a, batch[i + 4].b}) {
            __builtin_prefetch(s->owner);
            __builtin_prefetch(s->body);
        }
    }
    // The objects an event is delivered to: both colliders' and, where they differ, their bodies'.
    auto forEachObject = [](const ContactEvent& e, auto&& f) {
        for (const ColliderState* s : {e.a, e.b})
            f(s->owner->object());
        for (const SceneObject* o : {e.bodyObjectA, e.bodyObjectB})
            if (o) f(*o);
    };
    // Only the objects of colliders that still live are looked at: a handler may have ended one.
    auto live = [](const ContactEvent& e) { return e.a->generation == e.genA && e.b->generation == e.genB; };
    if (i + 2 < batch.size() && live(batch[i + 2])) {
        const ContactEvent& e = batch[i + 2];
        forEachObject(e, objectLines);
        __builtin_prefetch(touches_.home(e.key));
        __builtin_prefetch(e.contactHint);
    }
    if (i + 1 < batch.size() && live(batch[i + 1])) forEachObject(batch[i + 1], componentLines);
}

Collision& WorldCore::scratchCollision(int side) {
    std::size_t i = dispatchDepth_ * 2 + static_cast<std::size_t>(side);
    while (scratch_.size() <= i)
        scratch_.emplace_back();
    return scratch_[i];
}

void WorldCore::fillCollision(Collision& c, const ContactEvent& e, const Touch& t, bool forA) {
    ColliderState* self = forA ? e.a : e.b;
    ColliderState* other = forA ? e.b : e.a;
    c.collider = self->owner;
    c.otherCollider = other->owner;
    c.otherObject = &other->owner->object();
    c.contacts.clear();

    // Points and normal (from a to b) now, after the step, while the contact lasts.
    int count = e.pointCount;
    b2Vec2 points[b2_maxManifoldPoints];
    b2Vec2 normal = e.normal;
    for (int i = 0; i < count; ++i)
        points[i] = e.points[i];
    if (t.contact && t.contact->IsTouching()) {
        b2WorldManifold wm;
        t.contact->GetWorldManifold(&wm);
        count = t.contact->GetManifold()->pointCount;
        for (int i = 0; i < count; ++i)
            points[i] = wm.points[i];
        normal = t.flipped ? -wm.normal : wm.normal;
    }
    if (!forA) normal = -normal;
    for (int i = 0; i < count; ++i)
        c.contacts.push_back({fromB2(points[i]), fromB2(normal)});

    b2Body* selfBody = self->body ? self->body->body : nullptr;
    b2Body* otherBody = other->body ? other->body->body : nullptr;
    b2Vec2 at = count > 0 ? points[0] : (selfBody ? selfBody->GetWorldCenter() : b2Vec2(0, 0));
    b2Vec2 vSelf = selfBody ? selfBody->GetLinearVelocityFromWorldPoint(at) : b2Vec2(0, 0);
    b2Vec2 vOther = otherBody ? otherBody->GetLinearVelocityFromWorldPoint(at) : b2Vec2(0, 0);
    c.relativeVelocity = fromB2(vOther - vSelf);
    if (e.kind == EventKind::Begin || e.kind == EventKind::Enter)
        c.impactVelocity = fromB2(forA ? e.impact : -e.impact);
    else
        c.impactVelocity = c.relativeVelocity;
}

void WorldCore::dispatch(ContactEvent& e) {
    auto valid = [&] { return e.a->generation == e.genA && e.b->generation == e.genB; };
    if (!valid()) return;
    // A begin counts only if its touch is still the one it began (not ended, not begun again).
    auto touch = [&]() -> Touch* {
        Touch* t = touches_.find(e.key);
        return t && t->serial == e.serial ? t : nullptr;
    };

    switch (e.kind) {
    case EventKind::Begin: {
        Touch* t = touch();
        if (!t) return;
        // Both sides see the same moment, whatever the first side's handlers then change.
        Collision& forA = scratchCollision(0);
        Collision& forB = scratchCollision(1);
        fillCollision(forA, e, *t, true);
        fillCollision(forB, e, *t, false);
        t->deliveredA = true;
        deliverCollision(e.a->owner->object(), e.bodyObjectA, forA, true);
        if (!valid() || !(t = touch())) return;
        t->deliveredB = true;
        deliverCollision(e.b->owner->object(), e.bodyObjectB, forB, true);
        break;
    }
    case EventKind::Enter: {
        Touch* t = touch();
        if (!t) return;
        t->deliveredA = true;
        deliverTrigger(e.a->owner->object(), e.bodyObjectA, *e.b->owner, true);
        if (!valid() || !(t = touch())) return;
        t->deliveredB = true;
        deliverTrigger(e.b->owner->object(), e.bodyObjectB, *e.a->owner, true);
        break;
    }
    case EventKind::End: {
        Collision& forA = scratchCollision(0);
        Collision& forB = scratchCollision(1);
        Touch none;
        fillCollision(forA, e, none, true);
        fillCollision(forB, e, none, false);
        if (e.toA) deliverCollision(e.a->owner->object(), e.bodyObjectA, forA, false);
        if (e.toB && valid()) deliverCollision(e.b->owner->object(), e.bodyObjectB, forB, false);
        break;
    }
    case EventKind::Exit:
        if (e.toA) deliverTrigger(e.a->owner->object(), e.bodyObjectA, *e.b->owner, false);
        if (e.toB && valid()) deliverTrigger(e.b->owner->object(), e.bodyObjectB, *e.a->owner, false);
        break;
    }
}

namespace {

// The components that hear an event: of a class with a contact hook, set up, enabled and active, as
// for the other per-step hooks, and not on an object that is being destroyed (whose components may
// have heard their last hook already). Whether the object is being destroyed and whether it is active
// are found in one walk up its parents; its activity is asked again only after a handler ran, since
// only a handler can change it meanwhile. A bone has half a dozen components and hangs a few levels
// down: walking up again for each of them cost more than the handlers.
template <class F>
void forEachReceiver(SceneObject& o, F&& f) {
    bool active = true;
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p->isDestroying()) return;
        active = active && p->activeSelf();
    }
    bool activeKnown = true;
    // Handlers may add components; walk by index.
    for (std::size_t i = 0; i < o.components().size(); ++i) {
        Component* c = o.components()[i].get();
        if (!c->hearsContacts() || !c->isSetUp() || !c->enabled() || c->isDestroying()) continue;
        if (!activeKnown) {
            active = o.activeInHierarchy();
            activeKnown = true;
        }
        if (!active) continue;
        f(*c);
        activeKnown = false;
    }
}

} // namespace

void WorldCore::deliverCollision(SceneObject& o, SceneObject* bodyObject, const Collision& c, bool begin) {
    auto hook = [&](Component& r) { begin ? r.onCollisionBegin(c) : r.onCollisionEnd(c); };
    forEachReceiver(o, hook);
    if (bodyObject) forEachReceiver(*bodyObject, hook);
}

void WorldCore::deliverTrigger(SceneObject& o, SceneObject* bodyObject, Collider& other, bool enter) {
    auto hook = [&](Component& r) { enter ? r.onTriggerEnter(other) : r.onTriggerExit(other); };
    forEachReceiver(o, hook);
    if (bodyObject) forEachReceiver(*bodyObject, hook);
}

} // namespace platform::physics_internal
