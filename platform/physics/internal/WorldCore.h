// The physics world behind PhysicsWorld: the Box2D world, the states that tie bodies, colliders and
// joints to their components, the pose sync around each step, and the contact bookkeeping. Only the
// physics layer includes this header.
#pragma once

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/Contact.h"
#include "platform/core/Recycled.h"
#include "platform/core/TransformWatch.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/PairTable.h"
#include "platform/physics/internal/Pose.h"

namespace platform {
class AreaEffector;
class Collider;
class Joint;
class Log;
class PhysicsDebugDraw;
class RigidBody;
class SceneObject;
} // namespace platform

namespace platform::physics_internal {

class WorldCore;
struct BodyState;
struct ColliderState;
struct JointState;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
inline Vec2 fromB2(const b2Vec2& v) {
    return {v.x, v.y};
}
inline bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Stable storage with reuse: states are referred to by pointer from Box2D user data and from queued
// contact events, so they never move; a freed state's generation changes so stale events can tell.
// States are made in blocks of kBlock, and the free list has room for every state there is, so
// that releasing never allocates and acquiring does once per block, beyond the room kept.
template <class T>
class StatePool {
public:
    T* acquire() {
        if (!free_.empty()) {
            T* t = free_.back();
            free_.pop_back();
            return t;
        }
        if (used_ == kBlock * blocks_.size()) addBlock();
        ++used_;
        return &at(used_ - 1);
    }
    // Blocks for `count` states made now, handed out in the same order as blocks made on demand.
    void keepRoomFor(std::size_t count) {
        blocks_.reserve((count + kBlock - 1) / kBlock);
        while (kBlock * blocks_.size() < count)
            addBlock();
    }
    void release(T* t) { free_.push_back(t); }
    bool anyLive() const {
        for (std::size_t i = 0; i < used_; ++i) {
            if (at(i).live) return true;
        }
        return false;
    }
    template <class F>
    void forEachLive(F&& f) {
        for (std::size_t i = 0; i < used_; ++i) {
            if (at(i).live) f(at(i));
        }
    }

private:
    static constexpr std::size_t kBlock = 32;
    T& at(std::size_t i) { return blocks_[i / kBlock][i % kBlock]; }
    const T& at(std::size_t i) const { return blocks_[i / kBlock][i % kBlock]; }
    void addBlock() {
        blocks_.emplace_back(kBlock);
        free_.reserve(kBlock * blocks_.size());
    }
    // In recycled storage, beside the objects and components the states belong to (and on its
    // huge pages): each block is made at its size once and never grows, so its states never move.
    std::vector<RecycledVector<T>> blocks_;
    std::size_t used_ = 0;
    std::vector<T*> free_;
};

// What the pose sync reads and writes for a body at every step, kept in one dense list
// (WorldCore::slots_, at BodyState::index), so that the write-back after a step streams through
// memory instead of chasing a pointer to each state: a pass over thousands of bodies waits mostly on
// memory. The list keeps each tree of bodies together, parents before children: a figure's bones
// follow one another, as their bodies and objects do in memory, and a bone's parent is a few slots
// back. The fields the write-back of a moving body touches come first.
inline constexpr std::uint32_t kNoSlot = ~std::uint32_t{0};

struct BodySlot {
    BodyState* state = nullptr;
    b2Body* body = nullptr;
    SceneObject* object = nullptr;

    SceneObject* parent = nullptr;
    // Slots of the state whose object is `parent`, and of the nearest state whose object is above
    // this one's (kNoSlot: none). Set when the order is rebuilt, which it is before every step.
    std::uint32_t parentSlot = kNoSlot;
    std::uint32_t anchorSlot = kNoSlot;
    unsigned passStamp = 0;  // which sync pass the state's `pass` belongs to
    unsigned movedStamp = 0; // the last write-back pass that moved the object in the world

    // A kinematic body under a parent that follows its object in this step (it was sent to the object's
    // pose, or has no motion of its own): the object keeps its place under the parent even when the
    // step moved the parent, and the body catches up in the next step, rather than the object being
    // left behind in the world where the parent was (a running figure's bones on its moving root).
    bool carried = false;
    bool passWritten = false; // the pose in this pass is `written`, not `pass` (set by the write-back)
    // The object's local z and scale, as of the last sync (code that changes them is reported, and
    // the pre-step sync takes them again), so the write-back need not read the object.
    float localZ = 0;
    Vec2 localScale{1, 1};

    // The last sync between the body and its object: the object's world pose, its local pose, and its
    // parent's world pose. The object was moved by code when its local pose or its parent's pose differ.
    WorldPose written;
    LocalPose writtenLocal;
    WorldPose parentAtWrite;
    Vec2 previousPosition, currentPosition; // for drawing between steps
    float previousRotation = 0, currentRotation = 0;
    std::uint32_t heldSlot = kNoSlot; // in WorldCore::heldPoses_, for a parent without a body above
};

struct BodyState {
    b2Body* body = nullptr;
    SceneObject* object = nullptr;
    WorldCore* core = nullptr;
    // Place in WorldCore's slot list and in its sync order; -1 while not in them.
    std::size_t index = static_cast<std::size_t>(-1);
    std::size_t rank = static_cast<std::size_t>(-1);
    bool live = false;
    bool freezeX = false, freezeY = false;
    bool hasMovePosition = false, hasMoveRotation = false;
    bool special = false;   // in WorldCore::specials_ for the post-step fix-ups
    bool queued = false;    // in WorldCore::attention_ for the next pre-step sync
    bool everyStep = false; // kinematic or with a frozen axis: in the pre-step sync every time
    bool restoreVelocity = false;
    RigidBody* owner = nullptr; // null: the static body of a collider that has no rigid body
    // The lists of states come and go with spawns: they are in recycled storage.
    RecycledVector<ColliderState*> colliders;
    int depth = 0;
    Vec2 movePosition;
    float moveRotation = 0;
    b2Vec2 savedVelocity{0, 0};
    float savedAngularVelocity = 0;
    b2Vec2 frozenPosition{0, 0};

    // Sync data most bodies need in no step, kept out of the slot list the write-back streams through.
    WorldPose pass; // the object's world pose in the current sync pass, unless the slot's passWritten
    // The world pose of the object's parent, which has no body, under a state above it (so taken
    // again each time it is asked for).
    WorldPose parentUnderBody;
};

// The world pose of a slot's parent object when it has no body and no state is above it, so that
// only code moves it, and the watch reports that: kept from one pass to the next while `held`. A
// figure's top bone hangs from such an object, and walking up to it every step waits on memory.
struct HeldPose {
    WorldPose pose;
    bool held = false;
};

struct ColliderState {
    WorldCore* core = nullptr;
    bool live = false;
    std::uint32_t id = 0;
    std::uint32_t generation = 0; // changes when the state is freed
    // The ids of the colliders in `ignores` lie in here, so that the contact filter passes most pairs
    // without reading the list: a figure's bones are made one after another. While the range is
    // narrower than 64 ids, bit k of `ignoredBits` tells whether id ignoredLow + k is ignored, and the
    // filter needs nothing else.
    std::uint32_t ignoredLow = ~std::uint32_t{0}, ignoredHigh = 0;
    std::uint64_t ignoredBits = 0;
    Collider* owner = nullptr;
    BodyState* body = nullptr;         // the body its fixtures are on, while attached
    BodyState* implicitBody = nullptr; // its own static body when it has no rigid body
    RecycledVector<b2Fixture*> fixtures;
    bool attached = false;
    RecycledVector<ColliderState*> ignores; // colliders it does not collide with
    // Its list has held more than kIgnoresScanned: the pairs it shares with another such collider
    // are in WorldCore::ignored_ as well, since neither list is short enough to scan.
    bool manyIgnores = false;
    unsigned queryStamp = 0; // the last query that reported it
};

// A list of ignored colliders up to this long is scanned; longer ones are looked up by pair.
inline constexpr std::size_t kIgnoresScanned = 32;

// Whether the pair does not collide: by the range and bits of `a`'s ignored ids where they tell, by
// a scan of the shorter list, or by the table of pairs between colliders with long lists. Most pairs
// are told without leaving the two states.
inline bool ignoredPair(const ColliderState* a, const ColliderState* b, const PairTable<char>& manyIgnored) {
    if (b->id < a->ignoredLow || b->id > a->ignoredHigh) return false;
    if (a->ignoredHigh - a->ignoredLow < 64) return (a->ignoredBits >> (b->id - a->ignoredLow)) & 1;
    if (a->ignores.empty() || b->ignores.empty()) return false;
    const auto& shorter = a->ignores.size() <= b->ignores.size() ? a->ignores : b->ignores;
    const ColliderState* other = &shorter == &a->ignores ? b : a;
    if (shorter.size() <= kIgnoresScanned)
        return std::find(shorter.begin(), shorter.end(), other) != shorter.end();
    return manyIgnored.contains(pairKey(a->id, b->id));
}

struct JointState {
    WorldCore* core = nullptr;
    bool live = false;
    Joint* owner = nullptr;
    b2Joint* joint = nullptr;
    BodyState* own = nullptr;
    BodyState* connected = nullptr; // null: the world
    bool pending = false;           // to be made before the next step
    bool connectedLost = false;     // the connected body was destroyed; stays off until reconnected
    bool springDirty = false;       // stiffness is derived from masses; refresh before the next step
};

// Everything needed to make a Box2D joint for a Joint component.
struct JointBuild {
    b2World& world;
    b2Body* own;
    b2Body* connected; // the world's ground body when the joint connects to the world
    SceneObject* ownObject;
    SceneObject* connectedObject; // null for the world
    b2Joint* result = nullptr;    // set by the joint component
};

enum class EventKind : std::uint8_t { Begin, End, Enter, Exit };

struct ContactEvent {
    EventKind kind;
    bool toA = true, toB = true; // which sides get an end event (those that got the begin)
    ColliderState* a;
    ColliderState* b;
    std::uint32_t genA, genB;
    std::uint64_t key;
    std::uint64_t serial;
    // The rigid body's objects when they differ from the colliders' own objects (events reach them too).
    SceneObject* bodyObjectA = nullptr;
    SceneObject* bodyObjectB = nullptr;
    // The manifold when the contact began (normal from a to b), for when the contact is gone by the
    // time the event is delivered.
    int pointCount = 0;
    b2Vec2 points[b2_maxManifoldPoints];
    b2Vec2 normal{0, 0};
    b2Vec2 impact{0, 0}; // b's velocity minus a's at the first point as the contact began
    // The contact that made the event, only to be asked for early: it may be gone by delivery.
    const b2Contact* contactHint = nullptr;
};

struct Touch {
    int count = 0; // touching fixture pairs (a capsule or a chain has several per collider pair)
    std::uint64_t serial = 0;
    b2Contact* contact = nullptr; // the contact that began it, while it lasts
    bool sensor = false;
    bool flipped = false; // the contact's fixture A belongs to the pair's b side
    bool deliveredA = false, deliveredB = false;
};

// Receives a collider's shape in the collider object's scaled local frame (scale already applied).
struct ShapeSink {
    virtual ~ShapeSink() = default;
    virtual Vec2 scale() const = 0;
    virtual void circle(Vec2 center, float radius, float densityScale = 1) = 0;
    virtual void convex(std::span<const Vec2> points, float densityScale = 1) = 0;
    // A polygon's closed paths, one call each (points in the object's local frame, shifted by
    // `offset`, then scaled), then endPaths().
    virtual void path(std::span<const Vec2> points, Vec2 offset) = 0;
    virtual void endPaths() = 0;
    virtual void reject(const std::string& why) = 0;
};

class WorldCore : public b2ContactListener, public b2ContactFilter {
public:
    WorldCore();
    ~WorldCore() override;

    b2World& world() { return world_; }
    b2Body* ground() { return ground_; }
    Vec2 gravity() const { return fromB2(world_.GetGravity()); }
    void setGravity(Vec2 g) { world_.SetGravity(toB2(g)); }
    void setIterations(int velocity, int position);
    int velocityIterations() const { return velocityIterations_; }
    int positionIterations() const { return positionIterations_; }
    Log* log() const { return log_; }
    // Nothing lives in the world: no body, collider, joint or effector.
    bool empty();
    void setLog(Log* log) { log_ = log; }
    void report(const std::string& line);

    void step(float dt);

    // Bodies.
    BodyState* createBody(RigidBody& owner);
    void destroyBody(BodyState* s);
    void setBodyEnabled(BodyState* s, bool enabled);
    void setBodyType(BodyState* s, b2BodyType type);
    void applyMass(BodyState* s);
    void teleport(BodyState* s, Vec2 position, float rotation);
    // Carries a move of the body's object by code over to the body now (before a step would).
    void syncToObject(BodyState* s);
    // Looks at the body in the next pre-step sync (a move request was made for it).
    void queue(BodyState* s);
    // Whether the body is looked at before every step (its type or frozen axes changed).
    void refreshEveryStep(BodyState* s);
    // Colliders under the body's object that should now be on this body.
    void rehomeColliders(BodyState* s);

    // Colliders.
    ColliderState* acquireCollider(Collider& owner);
    void releaseCollider(ColliderState* s);
    void attach(ColliderState* s);
    void detach(ColliderState* s);
    void rebuild(ColliderState* s);

    // Joints.
    JointState* acquireJoint(Joint& owner);
    void releaseJoint(JointState* s);
    // Joints are made before the next step, so fields set right after adding one still count.
    void requestJoint(JointState* s);
    void createJoint(JointState* s);
    void destroyJoint(JointState* s);
    // Makes the requested joints (done first in every step).
    void retryPendingJoints();

    // Effectors.
    void addEffector(AreaEffector* e);
    void removeEffector(AreaEffector* e);
    // The list an effector gathers the bodies it pushes in, one effector after another, kept from
    // step to step so that a field with bodies inside takes nothing from the heap.
    std::vector<b2Body*>& effectorBodies() { return effectorBodies_; }

    // Ignored pairs.
    void ignore(ColliderState* a, ColliderState* b, bool on);
    bool ignoring(const ColliderState* a, const ColliderState* b) const;

    // Queries.
    void overlapCircle(Vec2 center, float radius, std::vector<Collider*>& out);
    void castCircle(Vec2 from, Vec2 to, float radius, std::vector<PhysicsWorld::CastHit>& out);
    void debugDraw(PhysicsDebugDraw& draw);
    int bodyCount() const { return static_cast<int>(slots_.size()); }
    int contactCount() const { return world_.GetContactCount(); }
    int jointCount() const { return world_.GetJointCount(); }

    // Delivers the contact events recorded so far. Called after each step and at the end of the calls
    // that end contacts outside a step (disabling or destroying colliders and bodies, type changes).
    void flushEvents();

    // b2ContactListener / b2ContactFilter: inside Box2D these only record.
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

    static ColliderState* stateOf(b2Fixture* f) {
        return reinterpret_cast<ColliderState*>(f->GetUserData().pointer);
    }
    static JointState* stateOf(b2Joint* j) { return reinterpret_cast<JointState*>(j->GetUserData().pointer); }
    // The sync data of a body in the world's list.
    BodySlot& slot(const BodyState* s) { return slots_[s->index]; }
    const BodySlot& slot(const BodyState* s) const { return slots_[s->index]; }

private:
    void rebuildOrder();
    template <class Key>
    void countedPlace(std::size_t count, std::size_t keys, Key key, std::vector<std::size_t>& out);
    // Queues the bodies at and below the objects code moved since the last step.
    void queueMoved();
    // The object's world pose now (in the sync pass `stamp`), reusing the last sync's when nothing
    // changed.
    const WorldPose& currentPose(std::size_t slot, unsigned stamp);
    WorldPose parentPose(BodyState* s, unsigned stamp);
    // The world pose of the parent of a slot whose parent object carries no state.
    const WorldPose& unbodiedParentPose(BodySlot& d);
    // The object's local z and scale, which the write-back uses without reading the object.
    static void takeLocalShape(BodySlot& d);
    // Records that the body and its object agree now, at `world`.
    void noteSynced(BodyState* s, const WorldPose& world, const WorldPose& parent);
    void noteSynced(BodyState* s, const WorldPose& world);
    // Drawing starts over at `pose`, with nothing to interpolate from.
    void resetDrawnPose(BodyState* s, const WorldPose& pose);
    void syncBeforeStep(float dt);
    void codeMoved(BodyState* s, const WorldPose& now, const WorldPose& parent, float dt);
    void applyMoveRequest(BodyState* s, float dt);
    void saveVelocity(BodyState* s);
    void markSpecial(BodyState* s);
    void prefetchAhead(std::size_t i) const;
    void undoStepFixUps();
    void writePosesBack();
    void applyEffectors();
    void refreshSprings();
    void removeBodyFromList(BodyState* s);
    void addBodyToList(BodyState* s);
    BodyState* acquireBody();
    void releaseBody(BodyState* s);
    void destroyFixtures(ColliderState* s);
    void buildFixtures(ColliderState* s);
    void forgetIgnores(ColliderState* s);
    // Puts the pairs of a collider whose list just grew long into the table.
    void noteManyIgnores(ColliderState* s);
    // The range and bits of ignored ids after `id` joined the list, and worked out again from the
    // list after one left it.
    static void addIgnoredId(ColliderState* s, std::uint32_t id);
    static void refreshIgnoredIds(ColliderState* s);
    // The rigid bodies' objects of the events recorded from `from` on (inside a step, left for after it).
    void findBodyObjects(std::size_t from);
    void prefetchEvent(const std::vector<ContactEvent>& batch, std::size_t i);
    void dispatch(ContactEvent& e);
    void deliverCollision(SceneObject& o, SceneObject* bodyObject, const Collision& c, bool begin);
    void deliverTrigger(SceneObject& o, SceneObject* bodyObject, Collider& other, bool enter);
    void fillCollision(Collision& c, const ContactEvent& e, const Touch& t, bool forA);
    Collision& scratchCollision(int side);

    b2World world_;
    b2Body* ground_ = nullptr;
    int velocityIterations_ = 8;
    int positionIterations_ = 3;
    Log* log_ = nullptr;

    StatePool<BodyState> bodyPool_;
    StatePool<ColliderState> colliderPool_;
    StatePool<JointState> jointPool_;
    std::uint32_t nextColliderId_ = 0;

    // The order of the pre-step sync (parents before children), in which Box2D gets the calls for
    // bodies code moved; a body's rank is its place here. The slots are in an order of their own.
    std::vector<BodyState*> order_, orderScratch_;
    RecycledVector<BodySlot> slots_, slotsScratch_;
    std::vector<HeldPose> heldPoses_;
    // By rank, while the slots are rearranged.
    std::vector<const BodyState*> parentStates_, anchors_;
    std::vector<std::size_t> treeOf_, slotOrder_, placeStarts_;
    // Each state by its object (then by its rank before the last reordering); kept while the order is
    // not dirty.
    struct ByObject {
        const SceneObject* object;
        std::size_t rank;
        BodyState* state;
        bool operator<(const ByObject& o) const {
            return object != o.object ? std::less<>{}(object, o.object) : rank < o.rank;
        }
    };
    std::vector<ByObject> byObject_;
    BodyState* firstStateOf(const SceneObject* o) const;
    // What code moved: objects are watched while they carry a state; the pre-step sync looks only at
    // the states under moved objects, those queued by move requests and write-backs, and those that
    // need it every step.
    TransformWatch watch_;
    std::vector<SceneObject*> movedScratch_, watchedScratch_;
    std::vector<BodyState*> attention_;
    std::vector<ColliderState*> colliderScratch_;
    bool orderDirty_ = false;
    unsigned stamp_ = 0;
    std::vector<BodyState*> specials_;
    std::vector<JointState*> pendingJoints_;
    std::vector<JointState*> jointsWaiting_; // the batch being made, kept between steps
    std::vector<JointState*> springJoints_;
    std::vector<AreaEffector*> effectors_;
    std::vector<b2Body*> effectorBodies_;

    // Pair keys of the ignored pairs whose two colliders both have many ignores (manyIgnores): the
    // others are told from the states themselves, so that a figure's dozens of pairs, made and
    // dropped with it, touch no table that grows with the crowd.
    PairTable<char> ignored_;
    unsigned queryStamp_ = 0;

    PairTable<Touch> touches_;
    std::uint64_t serial_ = 0;
    std::vector<ContactEvent> events_;
    std::deque<std::vector<ContactEvent>> batches_; // one per nesting level of flushEvents
    std::size_t dispatchDepth_ = 0;
    std::deque<Collision> scratch_; // two per nesting level, so a Collision outlives nested events
    bool stepping_ = false;
};

// The Box2D joint of a joint component, or null while it has none.
b2Joint* jointOf(const Joint& joint);

} // namespace platform::physics_internal
