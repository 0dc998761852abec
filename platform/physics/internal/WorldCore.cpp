#include "platform/physics/internal/WorldCore.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/physics/AreaEffector.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/internal/Box2dMemory.h"

namespace platform::physics_internal {

namespace {

// A kinematic body moved by code further than this in one step is teleported: Box2D limits how far a
// body may travel per step, and a jump that large is a placement, not a motion.
constexpr float kMaxKinematicTravel = 0.9f * b2_maxTranslation;
constexpr float kMaxKinematicTurn = 0.9f * b2_maxRotation;

b2BodyType bodyTypeToB2(BodyType t) {
    switch (t) {
    case BodyType::Kinematic:
        return b2_kinematicBody;
    case BodyType::Static:
        return b2_staticBody;
    case BodyType::Dynamic:
        break;
    }
    return b2_dynamicBody;
}

float nonNegative(float v) {
    return std::isfinite(v) && v > 0 ? v : 0.0f;
}

int depthOf(const SceneObject& o) {
    int d = 0;
    for (const SceneObject* p = o.parent(); p; p = p->parent())
        ++d;
    return d;
}

} // namespace

namespace {
constexpr std::size_t kBodiesRoom = 1024;
constexpr std::size_t kStatesRoom = 512;
constexpr std::size_t kContactsRoom = 2048;
} // namespace

WorldCore::WorldCore() : world_(b2Vec2(0, -9.81f)), watch_(kBodiesRoom) {
    prepareBox2dMemory();
    world_.SetContactListener(this);
    world_.SetContactFilter(this);
    b2BodyDef def;
    ground_ = world_.CreateBody(&def);
    // Room from the start for a busy step's events and touching pairs, and for the lists a step
    // fills with bodies, so that the first pile-ups and crowds in play do not grow them.
    events_.reserve(1024);
    touches_.reserve(1024);
    for (auto* list : {&movedScratch_, &watchedScratch_})
        list->reserve(kBodiesRoom);
    specials_.reserve(kBodiesRoom);
    colliderScratch_.reserve(64); // one body's colliders
    effectorBodies_.reserve(kBodiesRoom);
    // States, and the lists the order of bodies is rebuilt in, for a busy level (level 0's worst
    // crash has about 170 bodies and 175 colliders), so that a spawn in play takes none of them.
    bodyPool_.keepRoomFor(kStatesRoom);
    colliderPool_.keepRoomFor(kStatesRoom);
    jointPool_.keepRoomFor(kStatesRoom);
    for (auto* list : {&pendingJoints_, &jointsWaiting_})
        list->reserve(kStatesRoom);
    order_.reserve(kBodiesRoom);
    orderScratch_.reserve(kBodiesRoom);
    parentStates_.reserve(kBodiesRoom);
    placeStarts_.reserve(kBodiesRoom + 1);
    anchors_.reserve(kBodiesRoom);
    treeOf_.reserve(kBodiesRoom);
    slotOrder_.reserve(kBodiesRoom);
    heldPoses_.reserve(kStatesRoom);
    // Box2D takes bodies, fixtures, shapes and contacts from the world's block allocator, which
    // takes 16 KB from the heap each time one of its sizes runs out and keeps it until the world
    // goes: its chunks for a pile-up's contacts and a busy level's bodies, fixtures and shapes (about
    // 0.25 MB besides the contacts) are made now, so that a spawn or a crash in play takes nothing
    // from the heap. The blocks go back at once and are handed out again as Box2D needs them.
    b2BlockAllocator& blocks = *world_.GetContactManager().m_allocator;
    std::vector<void*> taken(kContactsRoom);
    for (void*& c : taken)
        c = blocks.Allocate(sizeof(b2Contact));
    for (void* c : taken)
        blocks.Free(c, sizeof(b2Contact));
    struct Room {
        int bytes;
        int count;
    };
    const Room rooms[] = {
        {static_cast<int>(sizeof(b2Body)), 512},         {static_cast<int>(sizeof(b2Fixture)), 512},
        {static_cast<int>(sizeof(b2FixtureProxy)), 512}, {static_cast<int>(sizeof(b2PolygonShape)), 512},
        {static_cast<int>(sizeof(b2CircleShape)), 256},
    };
    for (const Room& room : rooms) {
        taken.clear();
        for (int i = 0; i < room.count; ++i)
            taken.push_back(blocks.Allocate(room.bytes));
        // Given back last first, so that they are handed out again in the order a fresh chunk would.
        for (auto block = taken.rbegin(); block != taken.rend(); ++block)
            blocks.Free(*block, room.bytes);
    }
}

WorldCore::~WorldCore() {
    // Components that outlive the world (which they should not) must not reach into it.
    bodyPool_.forEachLive([this](BodyState& s) {
        if (s.owner) s.owner->state_ = nullptr;
        watch_.unwatch(*s.object);
    });
    colliderPool_.forEachLive([](ColliderState& s) {
        if (s.owner) s.owner->state_ = nullptr;
    });
    jointPool_.forEachLive([](JointState& s) {
        if (s.owner) s.owner->state_ = nullptr;
    });
    world_.SetContactListener(nullptr);
}

bool WorldCore::empty() {
    return !bodyPool_.anyLive() && !colliderPool_.anyLive() && !jointPool_.anyLive() && effectors_.empty();
}

void WorldCore::setIterations(int velocity, int position) {
    velocityIterations_ = std::max(1, velocity);
    positionIterations_ = std::max(1, position);
}

void WorldCore::report(const std::string& line) {
    if (log_) log_->info(line);
}

// --- the step --------------------------------------------------------------------------------------

void WorldCore::step(float dt) {
    if (!(dt > 0) || !std::isfinite(dt)) return;
    retryPendingJoints();
    refreshSprings();
    syncBeforeStep(dt);
    applyEffectors();
    std::size_t recorded = events_.size();
    stepping_ = true;
    world_.Step(dt, velocityIterations_, positionIterations_);
    stepping_ = false;
    findBodyObjects(recorded);
    undoStepFixUps();
    writePosesBack();
    flushEvents();
}

// The ranks 0..count-1 ordered by key(rank) (below `keys`), ranks in order among equal keys: what a
// stable sort by the key gives, in one pass to count and one to place.
template <class Key>
void WorldCore::countedPlace(std::size_t count, std::size_t keys, Key key, std::vector<std::size_t>& out) {
    placeStarts_.assign(keys + 1, 0);
    for (std::size_t r = 0; r < count; ++r)
        ++placeStarts_[static_cast<std::size_t>(key(r)) + 1];
    for (std::size_t k = 1; k <= keys; ++k)
        placeStarts_[k] += placeStarts_[k - 1];
    out.resize(count);
    for (std::size_t r = 0; r < count; ++r)
        out[placeStarts_[static_cast<std::size_t>(key(r))]++] = r;
}

void WorldCore::rebuildOrder() {
    // Which state belongs to which object: the first one in the current order, found by a binary
    // search over a list kept between calls (no map made each time).
    byObject_.clear();
    for (BodyState* s : order_)
        byObject_.push_back({s->object, s->rank, s});
    std::sort(byObject_.begin(), byObject_.end());
    for (BodySlot& d : slots_) {
        d.parent = d.object->parent();
        d.state->depth = depthOf(*d.object);
    }
    // The sync order: by depth, keeping the current order among equals (by rank, as a stable sort
    // would). Depths are few, so the states are counted into place by depth.
    std::size_t depths = 0;
    for (const BodyState* s : order_)
        depths = std::max(depths, static_cast<std::size_t>(s->depth) + 1);
    countedPlace(
        order_.size(), depths, [this](std::size_t r) { return order_[r]->depth; }, slotOrder_);
    orderScratch_.clear();
    for (std::size_t r : slotOrder_)
        orderScratch_.push_back(order_[r]);
    order_.swap(orderScratch_);
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i]->rank = i;
    // Each state's parent state, its nearest state above, and its tree, named by the rank of the
    // tree's top state: anchors come before the states that hang from them, so theirs is known first.
    parentStates_.resize(order_.size());
    anchors_.resize(order_.size());
    treeOf_.resize(order_.size());
    for (std::size_t r = 0; r < order_.size(); ++r) {
        const SceneObject* parent = slot(order_[r]).parent;
        const BodyState* anchor = parentStates_[r] = firstStateOf(parent);
        for (const SceneObject* o = parent; o && !anchor; o = o->parent())
            anchor = firstStateOf(o);
        anchors_[r] = anchor;
        treeOf_[r] = anchor ? treeOf_[anchor->rank] : r;
    }
    // The slots tree by tree, each in sync order (so parents before children). Slots already in
    // their place stay: after a spawn that is most of them.
    countedPlace(
        order_.size(), order_.size(), [this](std::size_t r) { return treeOf_[r]; }, slotOrder_);
    std::size_t first = 0;
    while (first < slots_.size() && order_[slotOrder_[first]]->index == first)
        ++first;
    slotsScratch_.clear();
    for (std::size_t i = first; i < slots_.size(); ++i)
        slotsScratch_.push_back(slots_[order_[slotOrder_[i]]->index]);
    for (std::size_t i = first; i < slots_.size(); ++i) {
        slots_[i] = slotsScratch_[i - first];
        slots_[i].state->index = i;
    }
    auto slotOf = [](const BodyState* s) { return s ? static_cast<std::uint32_t>(s->index) : kNoSlot; };
    heldPoses_.clear();
    for (BodySlot& d : slots_) {
        d.parentSlot = slotOf(parentStates_[d.state->rank]);
        d.anchorSlot = slotOf(anchors_[d.state->rank]);
        d.heldSlot = kNoSlot;
        if (d.parent && d.anchorSlot == kNoSlot) {
            d.heldSlot = static_cast<std::uint32_t>(heldPoses_.size());
            heldPoses_.emplace_back();
        }
    }
    orderDirty_ = false;
}

BodyState* WorldCore::firstStateOf(const SceneObject* o) const {
    if (!o) return nullptr;
    auto it = std::lower_bound(byObject_.begin(), byObject_.end(), ByObject{o, 0, nullptr});
    return it != byObject_.end() && it->object == o ? it->state : nullptr;
}

void WorldCore::queue(BodyState* s) {
    if (s->queued) return;
    s->queued = true;
    attention_.push_back(s);
}

void WorldCore::refreshEveryStep(BodyState* s) {
    bool kinematic = s->body->GetType() == b2_kinematicBody;
    if (!kinematic) slot(s).carried = false;
    s->everyStep = kinematic || s->freezeX || s->freezeY;
    if (s->everyStep) queue(s);
}

void WorldCore::queueMoved() {
    watch_.takeMoved(movedScratch_);
    for (SceneObject* moved : movedScratch_) {
        watchedScratch_.clear();
        TransformWatch::watchedAt(*moved, watchedScratch_);
        for (SceneObject* o : watchedScratch_) {
            auto it = std::lower_bound(byObject_.begin(), byObject_.end(), ByObject{o, 0, nullptr});
            for (; it != byObject_.end() && it->object == o; ++it) {
                queue(it->state);
                // `moved` is its object or above it.
                if (std::uint32_t held = slot(it->state).heldSlot; held != kNoSlot)
                    heldPoses_[held].held = false;
            }
        }
    }
}

const WorldPose& WorldCore::currentPose(std::size_t i, unsigned stamp) {
    BodySlot& d = slots_[i];
    WorldPose& pass = d.state->pass;
    if (d.passStamp == stamp) return d.passWritten ? d.written : pass;
    d.passStamp = stamp;
    d.passWritten = false;
    const SceneObject& o = *d.object;
    bool sameLocal = LocalPose::of(o) == d.writtenLocal;
    if (!d.parent) {
        pass = sameLocal ? d.written : rootPose(o);
        return pass;
    }
    const WorldPose* parentNow =
        d.parentSlot != kNoSlot ? &currentPose(d.parentSlot, stamp) : &unbodiedParentPose(d);
    pass = sameLocal && parentNow->samePose(d.parentAtWrite) ? d.written : composeChild(*parentNow, o);
    return pass;
}

WorldPose WorldCore::parentPose(BodyState* s, unsigned stamp) {
    const BodySlot& d = slot(s);
    if (!d.parent) return {};
    if (d.parentSlot != kNoSlot) return currentPose(d.parentSlot, stamp);
    return unbodiedParentPose(slots_[s->index]);
}

const WorldPose& WorldCore::unbodiedParentPose(BodySlot& d) {
    if (d.heldSlot == kNoSlot) {
        // Under a body, the parent moves with it: taken again each time.
        d.state->parentUnderBody = worldPoseOf(*d.parent);
        return d.state->parentUnderBody;
    }
    HeldPose& h = heldPoses_[d.heldSlot];
    if (!h.held) {
        h.pose = worldPoseOf(*d.parent);
        h.held = true;
    }
    return h.pose;
}

void WorldCore::takeLocalShape(BodySlot& d) {
    Vec3 p = d.object->localPosition(), scale = d.object->localScale();
    d.localZ = p.z;
    d.localScale = {scale.x, scale.y};
}

void WorldCore::noteSynced(BodyState* s, const WorldPose& world, const WorldPose& parent) {
    BodySlot& d = slot(s);
    d.written = world;
    d.writtenLocal = LocalPose::of(*s->object);
    d.parentAtWrite = parent;
    takeLocalShape(d);
}

void WorldCore::resetDrawnPose(BodyState* s, const WorldPose& pose) {
    BodySlot& d = slot(s);
    d.previousPosition = d.currentPosition = pose.position;
    d.previousRotation = d.currentRotation = pose.rotation;
}

void WorldCore::noteSynced(BodyState* s, const WorldPose& world) {
    noteSynced(s, world, s->object->parent() ? worldPoseOf(*s->object->parent()) : WorldPose{});
}

// The write-back streams through the slots, but their bodies and objects are scattered over memory;
// asking for them some bodies early hides most of the waiting. The object is only written. Inlined
// by force: out of line, the compiler takes a function that only prefetches for one without effect
// and drops the calls.
//
// The slots and the objects' places are asked for as data used once (non-temporal): the pass goes
// through some 0.4 MB of slots and a line of each object, as much as the core's second-level cache
// holds, and taken the usual way they would push out what Box2D's next step reads first (its bodies,
// fixtures and broad-phase tree, fresh from the end of this step). The slots are asked for further
// ahead than the hardware would fetch them by itself. Box2D's bodies are its own data and are asked
// for the usual way.
[[gnu::always_inline]] inline void WorldCore::prefetchAhead(std::size_t i) const {
    constexpr std::size_t kAhead = 8, kSlotsAhead = 16;
    constexpr int kOnce = 0; // locality: non-temporal
    if (i + kAhead < slots_.size()) {
        const BodySlot& next = slots_[i + kAhead];
        __builtin_prefetch(next.body);
        __builtin_prefetch(reinterpret_cast<const char*>(next.body) + 48);
        // The place written spans 24 bytes, which may straddle two lines.
        const char* place = static_cast<const char*>(TransformWatch::placeAddress(*next.object));
        __builtin_prefetch(place, 1, kOnce);
        __builtin_prefetch(place + 23, 1, kOnce);
    }
    if (i + kSlotsAhead < slots_.size()) {
        const char* slot = reinterpret_cast<const char*>(slots_.data() + i + kSlotsAhead);
        for (std::size_t at = 0; at < sizeof(BodySlot); at += 64)
            __builtin_prefetch(slot + at, 1, kOnce);
        __builtin_prefetch(slot + sizeof(BodySlot) - 1, 1, kOnce);
    }
}

void WorldCore::markSpecial(BodyState* s) {
    if (s->special) return;
    s->special = true;
    specials_.push_back(s);
}

void WorldCore::saveVelocity(BodyState* s) {
    if (s->restoreVelocity) return;
    s->restoreVelocity = true;
    s->savedVelocity = s->body->GetLinearVelocity();
    s->savedAngularVelocity = s->body->GetAngularVelocity();
    markSpecial(s);
}

// Only the bodies something may have changed: under objects code moved, with a move request, left
// behind by a write-back that moved what they hang from, or kinematic or frozen (those every time).
// In the sync order, so that Box2D sees the same calls in the same order as if every body was looked
// at.
void WorldCore::syncBeforeStep(float dt) {
    if (watch_.takeReparented()) orderDirty_ = true;
    if (orderDirty_) rebuildOrder();
    queueMoved();
    unsigned stamp = ++stamp_;
    std::sort(attention_.begin(), attention_.end(),
              [](const BodyState* a, const BodyState* b) { return a->rank < b->rank; });
    for (BodyState* s : attention_) {
        b2Body* b = s->body;
        BodySlot& d = slot(s);
        takeLocalShape(d);
        // A kinematic part that does not move by itself goes where its object is taken.
        d.carried = b->GetType() == b2_kinematicBody && d.parent &&
                    b->GetLinearVelocity().LengthSquared() == 0 && b->GetAngularVelocity() == 0;
        if (!b->IsEnabled()) continue;
        const WorldPose& now = currentPose(s->index, stamp);
        if (!now.samePlace(d.written)) codeMoved(s, now, parentPose(s, stamp), dt);
        if (s->hasMovePosition || s->hasMoveRotation) applyMoveRequest(s, dt);
        if (s->freezeX || s->freezeY) {
            markSpecial(s);
            s->frozenPosition = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (s->freezeX) v.x = 0;
            if (s->freezeY) v.y = 0;
            b->SetLinearVelocity(v);
        }
    }
    std::erase_if(attention_, [](BodyState* s) {
        s->queued = s->everyStep;
        return !s->everyStep;
    });
}

void WorldCore::codeMoved(BodyState* s, const WorldPose& now, const WorldPose& parent, float dt) {
    b2Body* b = s->body;
    if (!finite(now.position) || !std::isfinite(now.rotation)) {
        // Keep the body where it was; the object gets the body's pose back after the step.
        // Put the object back where the body is rather than feed the solver NaNs.
        report("physics: " + s->object->path() + " was moved to a position that is not a number");
        teleport(s, fromB2(b->GetPosition()), b->GetAngle() * kRadToDeg);
        return;
    }
    float angle = now.rotation * kDegToRad;
    BodySlot& d = slot(s);
    d.carried = b->GetType() == b2_kinematicBody && d.parent;
    if (b->GetType() == b2_kinematicBody) {
        b2Vec2 travel = b2Vec2(now.position.x, now.position.y) - b->GetPosition();
        float turn = angle - b->GetAngle();
        if (travel.LengthSquared() <= kMaxKinematicTravel * kMaxKinematicTravel &&
            std::abs(turn) <= kMaxKinematicTurn) {
            saveVelocity(s);
            b->SetLinearVelocity((1.0f / dt) * travel);
            b->SetAngularVelocity(turn / dt);
            noteSynced(s, now, parent);
            return;
        }
    }
    b->SetTransform(b2Vec2(now.position.x, now.position.y), angle);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    noteSynced(s, now, parent);
    resetDrawnPose(s, now);
}

void WorldCore::applyMoveRequest(BodyState* s, float dt) {
    b2Body* b = s->body;
    b2Vec2 target = s->hasMovePosition ? b2Vec2(s->movePosition.x, s->movePosition.y) : b->GetPosition();
    // Turn the shortest way to the requested angle.
    float targetAngle =
        s->hasMoveRotation
            ? b->GetAngle() + deltaAngle(b->GetAngle() * kRadToDeg, s->moveRotation) * kDegToRad
            : b->GetAngle();
    bool movePosition = s->hasMovePosition, moveRotation = s->hasMoveRotation;
    s->hasMovePosition = s->hasMoveRotation = false;
    slot(s).carried = false; // the request moves the object with the body
    if (b->GetType() == b2_staticBody) {
        b->SetTransform(target, targetAngle);
        return;
    }
    saveVelocity(s);
    b2Vec2 v = b->GetLinearVelocity();
    float w = b->GetAngularVelocity();
    if (movePosition) {
        v = (1.0f / dt) * (target - b->GetPosition());
        // Box2D adds gravity and then damps before moving the body; undo both so it lands on target.
        if (b->GetType() == b2_dynamicBody) {
            v = (1.0f + dt * b->GetLinearDamping()) * v - (dt * b->GetGravityScale()) * world_.GetGravity();
        }
    }
    if (moveRotation) {
        w = (targetAngle - b->GetAngle()) / dt;
        if (b->GetType() == b2_dynamicBody) w *= 1.0f + dt * b->GetAngularDamping();
    }
    b->SetLinearVelocity(v);
    b->SetAngularVelocity(w);
    b->SetAwake(true);
}

// The first pass after a step, over the few bodies the step before it touched: a kinematic body
// moved by code gets its own velocity back, a frozen axis is held where it was.
void WorldCore::undoStepFixUps() {
    for (BodyState* s : specials_) {
        b2Body* b = s->body;
        if (s->restoreVelocity) {
            b->SetLinearVelocity(s->savedVelocity);
            b->SetAngularVelocity(s->savedAngularVelocity);
        }
        if (s->freezeX || s->freezeY) {
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (s->freezeX) {
                p.x = s->frozenPosition.x;
                v.x = 0;
            }
            if (s->freezeY) {
                p.y = s->frozenPosition.y;
                v.y = 0;
            }
            if (p != b->GetPosition()) b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        s->special = false;
        s->restoreVelocity = false;
    }
    specials_.clear();
}

// The second pass, over every body: each moving one writes its pose to its object (parents before
// children, so a child's pose is composed with its parent's new one), and each keeps the poses
// drawing interpolates between. A body that stays while what its object hangs from moves is queued
// for the next pre-step sync, which takes it along.
void WorldCore::writePosesBack() {
    unsigned stamp = ++stamp_;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        prefetchAhead(i);
        BodySlot& d = slots_[i];
        b2Body* b = d.body;
        bool hangsFromMoved = d.anchorSlot != kNoSlot && slots_[d.anchorSlot].movedStamp == stamp;
        if (b->GetType() == b2_staticBody || !b->IsAwake() || !b->IsEnabled()) {
            d.previousPosition = d.currentPosition;
            d.previousRotation = d.currentRotation;
            if (hangsFromMoved) {
                d.movedStamp = stamp;
                queue(d.state);
            }
            continue;
        }
        Vec2 position = fromB2(b->GetPosition());
        float rotation = b->GetAngle() * kRadToDeg;
        if (d.carried) {
            d.previousPosition = d.currentPosition;
            d.previousRotation = d.currentRotation;
            d.currentPosition = position;
            d.currentRotation = rotation;
            if (hangsFromMoved) d.movedStamp = stamp; // it is kinematic, so looked at every step
            continue;
        }
        SceneObject& o = *d.object;
        Vec2 scale = d.localScale;
        if (!d.parent) {
            TransformWatch::place(o, {position.x, position.y, d.localZ}, rotation);
            d.written = WorldPose{position, rotation, scale};
            d.writtenLocal = {position.x, position.y, rotation, scale.x, scale.y};
        } else {
            const WorldPose* parent;
            if (d.parentSlot == kNoSlot) {
                parent = &unbodiedParentPose(d);
            } else if (const BodySlot& p = slots_[d.parentSlot]; p.passStamp == stamp && p.passWritten) {
                parent = &p.written; // mostly: a parent written just before in this pass
            } else {
                parent = &currentPose(d.parentSlot, stamp);
            }
            Vec3 local;
            float localRotation;
            localPlace(d.localZ, *parent, position, rotation, local, localRotation);
            TransformWatch::place(o, local, localRotation);
            d.written = WorldPose{position, rotation, {parent->scale.x * scale.x, parent->scale.y * scale.y}};
            d.writtenLocal = {local.x, local.y, localRotation, scale.x, scale.y};
            d.parentAtWrite = *parent;
        }
        d.passWritten = true;
        d.passStamp = stamp;
        d.movedStamp = stamp;
        d.previousPosition = d.currentPosition;
        d.previousRotation = d.currentRotation;
        d.currentPosition = position;
        d.currentRotation = rotation;
    }
}

void WorldCore::applyEffectors() {
    for (std::size_t i = 0; i < effectors_.size(); ++i)
        effectors_[i]->applyForces(*this);
}

// --- bodies ----------------------------------------------------------------------------------------

BodyState* WorldCore::acquireBody() {
    BodyState* s = bodyPool_.acquire();
    auto colliders = std::move(s->colliders); // a state used before keeps its list's room
    *s = BodyState{};
    s->colliders = std::move(colliders);
    s->colliders.clear();
    s->core = this;
    s->live = true;
    return s;
}

void WorldCore::releaseBody(BodyState* s) {
    removeBodyFromList(s);
    watch_.unwatch(*s->object);
    if (s->special) std::erase(specials_, s);
    if (s->queued) std::erase(attention_, s);
    s->live = false;
    s->owner = nullptr;
    s->object = nullptr;
    s->body = nullptr;
    s->colliders.clear();
    bodyPool_.release(s);
}

void WorldCore::addBodyToList(BodyState* s) {
    watch_.watch(*s->object);
    s->rank = order_.size();
    order_.push_back(s);
    s->index = slots_.size();
    BodySlot& d = slots_.emplace_back();
    d.state = s;
    d.body = s->body;
    d.object = s->object;
    orderDirty_ = true;
}

void WorldCore::removeBodyFromList(BodyState* s) {
    if (s->index >= slots_.size() || slots_[s->index].state != s) return;
    if (s->index + 1 != slots_.size()) {
        slots_[s->index] = slots_.back();
        slots_[s->index].state->index = s->index;
    }
    slots_.pop_back();
    s->index = static_cast<std::size_t>(-1);
    if (s->rank + 1 != order_.size()) {
        order_[s->rank] = order_.back();
        order_[s->rank]->rank = s->rank;
    }
    order_.pop_back();
    s->rank = static_cast<std::size_t>(-1);
    // Children may have pointed at it as their parent state.
    orderDirty_ = true;
}

BodyState* WorldCore::createBody(RigidBody& owner) {
    BodyState* s = acquireBody();
    s->owner = &owner;
    s->object = &owner.object();
    // The parent's pose once, for the body's and for the sync's record.
    const SceneObject* parent = s->object->parent();
    WorldPose parentPose = parent ? worldPoseOf(*parent) : WorldPose{};
    WorldPose pose = parent ? composeChild(parentPose, *s->object) : rootPose(*s->object);
    if (!finite(pose.position) || !std::isfinite(pose.rotation)) {
        report("physics: " + s->object->path() +
               " has a position that is not a number; its body starts at 0");
        pose.position = {};
        pose.rotation = 0;
    }
    b2BodyDef def;
    def.type = bodyTypeToB2(owner.bodyType);
    def.position.Set(pose.position.x, pose.position.y);
    def.angle = pose.rotation * kDegToRad;
    def.gravityScale = std::isfinite(owner.gravityScale) ? owner.gravityScale : 1.0f;
    def.linearDamping = nonNegative(owner.linearDrag);
    def.angularDamping = nonNegative(owner.angularDrag);
    def.fixedRotation = owner.freezeRotation;
    def.bullet = owner.bullet;
    def.allowSleep = owner.canSleep;
    def.awake = owner.startAwake;
    def.enabled = owner.enabled();
    s->body = world_.CreateBody(&def);
    addBodyToList(s);
    noteSynced(s, pose, parentPose);
    resetDrawnPose(s, pose);
    s->freezeX = owner.freezePositionX;
    s->freezeY = owner.freezePositionY;
    refreshEveryStep(s);
    return s;
}

void WorldCore::rehomeColliders(BodyState* s) {
    // Moving a collider between bodies adds or removes no component: no list needs making.
    s->object->forEachInChildren<Collider>([&](Collider* c) {
        ColliderState* cs = c->state();
        if (!cs || !cs->attached || cs->body == s) return;
        if (c->object().componentInParents<RigidBody>() != s->owner) return;
        detach(cs);
        attach(cs);
    });
}

namespace {
bool inDestroyedTree(const SceneObject& o) {
    for (const SceneObject* p = &o; p; p = p->parent()) {
        if (p->isDestroying()) return true;
    }
    return false;
}
} // namespace

void WorldCore::destroyBody(BodyState* s) {
    decltype(s->colliders) colliders;
    colliders.swap(s->colliders);
    for (ColliderState* c : colliders) {
        destroyFixtures(c);
        c->body = nullptr;
        c->attached = false;
    }
    for (b2JointEdge* edge = s->body->GetJointList(); edge;) {
        b2Joint* j = edge->joint;
        edge = edge->next;
        if (JointState* js = stateOf(j)) {
            js->joint = nullptr;
            if (js->connected == s) js->connectedLost = true;
            js->own = js->connected = nullptr;
        }
        world_.DestroyJoint(j);
    }
    world_.DestroyBody(s->body);
    if (s->owner) s->owner->state_ = nullptr;
    releaseBody(s);
    // Colliders that stay in the scene move to the next body up, or become static.
    for (ColliderState* c : colliders) {
        if (c->live && c->owner->isActiveAndEnabled() && !inDestroyedTree(c->owner->object())) attach(c);
    }
}

void WorldCore::setBodyEnabled(BodyState* s, bool enabled) {
    if (s->body->IsEnabled() == enabled) return;
    if (enabled) {
        // It may have been moved while it was off.
        WorldPose pose = worldPoseOf(*s->object);
        if (finite(pose.position) && std::isfinite(pose.rotation)) {
            s->body->SetTransform(toB2(pose.position), pose.rotation * kDegToRad);
            noteSynced(s, pose);
            resetDrawnPose(s, pose);
        }
    }
    if (!enabled) {
        for (b2ContactEdge* e = s->body->GetContactList(); e; e = e->next) {
            if (e->contact->IsTouching()) e->other->SetAwake(true);
        }
    }
    s->body->SetEnabled(enabled);
}

void WorldCore::setBodyType(BodyState* s, b2BodyType type) {
    if (s->body->GetType() == type) return;
    s->body->SetType(type);
    refreshEveryStep(s);
    // Polygons are chains on static bodies and convex pieces on moving ones.
    // Rebuilding moves colliders within the list; walk a copy kept between calls.
    std::vector<ColliderState*>& colliders = colliderScratch_;
    colliders.assign(s->colliders.begin(), s->colliders.end());
    for (ColliderState* c : colliders) {
        if (c->owner->shapeDependsOnBodyType()) rebuild(c);
    }
    applyMass(s);
}

void WorldCore::applyMass(BodyState* s) {
    if (!s->owner || s->body->GetType() != b2_dynamicBody) return;
    RigidBody& rb = *s->owner;
    b2Body* b = s->body;
    b->ResetMassData();
    // Springs given as frequencies depend on the masses.
    for (b2JointEdge* e = b->GetJointList(); e; e = e->next) {
        JointState* js = stateOf(e->joint);
        if (js && js->owner->hasSpring() && !js->springDirty) {
            js->springDirty = true;
            springJoints_.push_back(js);
        }
    }
    // Box2D's own mass from the shapes is what an automatic mass is.
    if (rb.useAutoMass && !rb.customCenter_) return;
    b2MassData shape;
    b->GetMassData(&shape);
    float autoMass = b->GetFixtureList() ? shape.mass : 0.0f;
    b2MassData md;
    md.mass = rb.useAutoMass ? shape.mass : rb.mass;
    if (!std::isfinite(md.mass) || md.mass < 1e-4f) md.mass = 1e-4f;
    b2Vec2 center = rb.customCenter_ ? toB2(rb.center_) : shape.center;
    // Spread the mass over the shapes as their densities do: scale the inertia about the centroid,
    // then move it to the chosen centre.
    float centroidInertia = shape.I - shape.mass * b2Dot(shape.center, shape.center);
    float scale = autoMass > 0 ? md.mass / autoMass : 0.0f;
    float inertia = centroidInertia * scale;
    b2Vec2 shift = center - shape.center;
    inertia += md.mass * b2Dot(shift, shift);
    md.center = center;
    md.I = 0;
    if (inertia > 1e-9f) {
        // Box2D subtracts m·|c|² again and needs a positive rest; far from the origin a tiny inertia
        // could round away, so grow it until it survives.
        float base = md.mass * b2Dot(center, center);
        md.I = base + inertia;
        while (!(md.I - base > 0) && std::isfinite(inertia)) {
            inertia *= 2;
            md.I = base + inertia;
        }
    }
    b->SetMassData(&md);
}

void WorldCore::teleport(BodyState* s, Vec2 position, float rotation) {
    b2Body* b = s->body;
    b->SetTransform(toB2(position), rotation * kDegToRad);
    if (b->GetType() != b2_staticBody) b->SetAwake(true);
    WorldPose parent = s->object->parent() ? worldPoseOf(*s->object->parent()) : WorldPose{};
    writeWorldPose(*s->object, parent, position, rotation);
    noteSynced(s, s->object->parent() ? composeChild(parent, *s->object) : rootPose(*s->object), parent);
    resetDrawnPose(s, slot(s).written);
}

void WorldCore::syncToObject(BodyState* s) {
    WorldPose parent = s->object->parent() ? worldPoseOf(*s->object->parent()) : WorldPose{};
    const BodySlot& d = slot(s);
    if (LocalPose::of(*s->object) == d.writtenLocal &&
        (!s->object->parent() || parent.samePose(d.parentAtWrite)))
        return;
    WorldPose now = s->object->parent() ? composeChild(parent, *s->object) : rootPose(*s->object);
    if (!finite(now.position) || !std::isfinite(now.rotation)) return;
    s->body->SetTransform(toB2(now.position), now.rotation * kDegToRad);
    noteSynced(s, now, parent);
    resetDrawnPose(s, now);
}

} // namespace platform::physics_internal
