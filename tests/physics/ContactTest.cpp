/*
 * Runs small scenes through fixed physics steps and checks which contact events reach which
 * components. A test puts a ContactProbe, or a small behaviour of its own, on an object, steps
 * until something touches, and then reads the begins and ends that were recorded. Covered are who
 * gets told, what a begin carries, how many events a collider pair yields, and the ends caused by
 * disabling, destroying or unloading. Probes go on before the stepping starts, because they hold
 * just what arrived since then. The last test asks a body what it touches instead of listening for
 * events.
 */
#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "tests/support/ContactProbe.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace testing_support;

namespace {

struct Contacts : ::testing::Test {
    PhysicsSandbox game;

    // Ground whose top is made of many short chain edges, so a body landing on it touches several.
    SceneObject& bumpyGround() {
        // Two bottom corners first, then the top from right to left, which makes the loop
        // counter-clockwise. Steps of 0.25 are exact in binary, so x lands on -10 exactly: 81 top
        // points, 80 top edges.
        std::vector<Vec2> outline{{-10, -2}, {10, -2}};
        for (float x = 10; x >= -10; x -= 0.25f)
            outline.push_back({x, 0});
        auto& o = game.scene().createObject("Ground");
        o.tag = "Concrete";
        o.layer = 11;
        o.add<PolygonCollider>().setPaths({outline});
        return o;
    }

    // Steps until `probe` has a begin; returns false after `limit` steps.
    bool stepUntilBegin(ContactProbe& probe, int limit = 400) {
        // The limit turns a body that never touches into a false result instead of an endless
        // loop. A probe that already has a begin costs no step at all.
        for (int i = 0; i < limit && probe.begins.empty(); ++i)
            game.steps(1);
        return !probe.begins.empty();
    }
};

// Contacts are delivered only to components whose class has a contact hook; these are the ways a
// class can have one, beside one that has none.
class Quiet : public Behaviour<Quiet> {
public:
    static constexpr const char* kTypeName = "Quiet";
    static void describe(Describe<Quiet>&) {}
};

// The override is private, so code that looks for the hook by naming it from outside the class
// cannot reach it, while a virtual call through the base still can. The count proves that the
// event arrives.
class HiddenContactHook : public Behaviour<HiddenContactHook> {
public:
    static constexpr const char* kTypeName = "HiddenContactHook";
    static void describe(Describe<HiddenContactHook>&) {}
    int begins = 0;

private:
    void onCollisionBegin(const Collision&) override { ++begins; }
};

// Overrides nothing itself; its hook comes from ContactProbe, so the check has to see inherited
// overrides too.
class ProbeWithMore : public Behaviour<ProbeWithMore, ContactProbe> {
public:
    static constexpr const char* kTypeName = "ProbeWithMore";
    static void describe(Describe<ProbeWithMore>&) {}
};

// One hook with an empty body is enough to be marked, even if it is not a collision hook.
class HearsOnlyTriggerExits : public Behaviour<HearsOnlyTriggerExits> {
public:
    static constexpr const char* kTypeName = "HearsOnlyTriggerExits";
    static void describe(Describe<HearsOnlyTriggerExits>&) {}
    void onTriggerExit(Collider&) override {}
};

TEST_F(Contacts, OnlyComponentsOfClassesWithAContactHookHearContactsAndAllOfThoseDo) {
    // hasContactHook belongs to the class and can be read before any object exists; hearsContacts,
    // further down, is the mark on a single component.
    EXPECT_FALSE(TypeInfo::of<Quiet>().hasContactHook);
    EXPECT_FALSE(TypeInfo::of<RigidBody>().hasContactHook);
    EXPECT_FALSE(TypeInfo::of<CircleCollider>().hasContactHook);
    EXPECT_TRUE(TypeInfo::of<ContactProbe>().hasContactHook);
    EXPECT_TRUE(TypeInfo::of<ProbeWithMore>().hasContactHook);
    EXPECT_TRUE(TypeInfo::of<HearsOnlyTriggerExits>().hasContactHook);
    EXPECT_TRUE(TypeInfo::of<HiddenContactHook>().hasContactHook) << "a private override cannot be seen";

    game.ground();
    SceneObject& ball = game.ball({0, 3}, 0.5f);
    auto& quiet = ball.add<Quiet>();
    auto& hidden = ball.add<HiddenContactHook>();
    auto& inherited = ball.add<ProbeWithMore>();
    EXPECT_FALSE(quiet.hearsContacts());
    EXPECT_TRUE(inherited.hearsContacts());
    // The wait watches the inherited probe, yet the private hook must have counted the same
    // landing, once, by the time it ends.
    ASSERT_TRUE(stepUntilBegin(inherited));
    EXPECT_EQ(hidden.begins, 1);
    auto copy = ball.clone();
    EXPECT_FALSE(copy->get<Quiet>()->hearsContacts()) << "a copy's components are marked as they are added";
    EXPECT_TRUE(copy->get<HiddenContactHook>()->hearsContacts());
}

// The bones of the game measure an impact as |n · v| × m from the first contact normal and their
// velocity as the event arrives (after the step), i.e. the momentum along the normal.
TEST_F(Contacts, ACollisionBeginReportsTheFirstNormalAndThePostStepVelocity) {
    SceneObject& ground = game.ground();
    auto& groundProbe = ground.add<ContactProbe>();
    SceneObject& ball = game.ball({0, 3}, 0.5f);
    auto& body = *ball.get<RigidBody>();
    // The mass of 2 and the 0.5 of the material both return as factors in the expected impact
    // below.
    body.setMass(2);
    ball.get<CircleCollider>()->setMaterial({0.4f, 0.5f});
    auto& probe = ball.add<ContactProbe>();

    // Refreshed ahead of each step, so when the loop stops it holds the velocity from just before
    // the step that made the contact. stepUntilBegin would not keep that value.
    Vec2 before;
    for (int i = 0; i < 400 && probe.begins.empty(); ++i) {
        before = body.velocity();
        game.steps(1);
    }
    ASSERT_EQ(probe.begins.size(), 1u);
    const auto& hit = probe.begins[0];
    ASSERT_FALSE(hit.collision.contacts.empty());
    Vec2 n = hit.collision.contacts[0].normal;
    EXPECT_NEAR(n.x, 0, 1e-4f);
    EXPECT_NEAR(n.y, -1, 1e-4f) << "from the ball towards the ground";
    EXPECT_NEAR(hit.collision.contacts[0].point.y, 0, 0.05f);
    // No step has run since the event, so the two velocities can be compared exactly.
    EXPECT_EQ(hit.velocity, body.velocity()) << "the velocity the handler reads is the post-step one";
    EXPECT_GT(hit.velocity.y, 0) << "after the step the ball is already bouncing back";
    float impact = std::abs(n.dot(hit.velocity)) * body.getMass();
    // For example, a ball falling at 7 leaves at about 3.5, and 3.5 × mass 2 gives 7. The
    // tolerance is then 0.1 × 2 × 7 = 1.4.
    EXPECT_NEAR(impact, 0.5f * 2 * std::abs(before.y), 0.1f * 2 * std::abs(before.y))
        << "half the fall, rebounding";
    // The ground stands still, so the difference is simply our velocity negated: rising at 3.5
    // reads as -3.5. The impact velocity further down uses the speed before the bounce instead, so
    // a fall at 7 reads as +7.
    EXPECT_NEAR(hit.collision.relativeVelocity.y, -hit.velocity.y, 1e-4f)
        << "the ground's velocity minus ours";
    EXPECT_NEAR(hit.collision.impactVelocity.y, -before.y, 0.2f)
        << "as they met, the ground's velocity minus ours is the speed of the fall";
    EXPECT_EQ(hit.other, &ground);
    EXPECT_EQ(hit.collision.otherObject->tag, "Concrete");
    EXPECT_EQ(hit.collision.otherObject->layer, 11);

    // The same contact from the other side: the normal and both velocities change sign, because
    // each listener gets them relative to itself.
    ASSERT_EQ(groundProbe.begins.size(), 1u);
    EXPECT_NEAR(groundProbe.begins[0].collision.contacts[0].normal.y, 1, 1e-4f)
        << "from the ground to the ball";
    EXPECT_EQ(groundProbe.begins[0].other, &ball);
    EXPECT_NEAR(groundProbe.begins[0].collision.relativeVelocity.y, hit.velocity.y, 1e-4f);
    EXPECT_NEAR(groundProbe.begins[0].collision.impactVelocity.y, before.y, 0.2f);
}

TEST_F(Contacts, OneBeginAndEndPerColliderPairAlsoOverSeveralEdgesAndPieces) {
    SceneObject& ground = bumpyGround();
    auto& groundProbe = ground.add<ContactProbe>();
    // A body whose collider sits on a child: a lying capsule (a box and two circles).
    SceneObject& body = game.scene().createObject("Body");
    body.setPosition({0, 1, 0});
    body.add<RigidBody>();
    auto& bodyProbe = body.add<ContactProbe>();
    SceneObject& part = game.scene().createObject("Part", &body);
    auto& capsule = part.add<CapsuleCollider>();
    // Lying flat, 3 units of capsule span about a dozen ground edges of 0.25, and several of its
    // own pieces may touch at once. All of that has to collapse into one begin for each listener.
    capsule.setSize({3, 0.4f});
    capsule.setDirection(CapsuleDirection::Horizontal);
    auto& partProbe = part.add<ContactProbe>();
    game.seconds(2);

    EXPECT_EQ(groundProbe.begins.size(), 1u);
    EXPECT_EQ(partProbe.begins.size(), 1u);
    EXPECT_EQ(bodyProbe.begins.size(), 1u) << "the body's object hears its child's contacts";
    // Shifting from one ground edge to the next while settling is still the same collider pair, so
    // no end may slip in.
    EXPECT_TRUE(partProbe.ends.empty());
    ASSERT_EQ(bodyProbe.begins.size(), 1u);
    // The body's probe is told of the child's collider as its own side of the contact, though that
    // collider sits on another object.
    EXPECT_EQ(bodyProbe.begins[0].collision.collider, &capsule);

    // The edges may let go in different steps as the capsule lifts off; the pair still ends once.
    body.get<RigidBody>()->setVelocity({0, 8});
    game.seconds(0.3f);
    EXPECT_EQ(groundProbe.ends.size(), 1u);
    EXPECT_EQ(partProbe.ends.size(), 1u);
    EXPECT_EQ(bodyProbe.ends.size(), 1u);
}

TEST_F(Contacts, DisablingAColliderEndsItsContactsAtOnceAndTheyBeginAgainOnceEnabled) {
    SceneObject& ground = game.ground();
    auto& groundProbe = ground.add<ContactProbe>();
    SceneObject& box = game.box({0, 0.6f});
    auto& boxProbe = box.add<ContactProbe>();
    game.seconds(1);
    ASSERT_EQ(groundProbe.begins.size(), 1u);

    auto& collider = *box.get<BoxCollider>();
    // The ends have to be delivered from within this call, as the checks below run before any
    // further step.
    collider.setEnabled(false);
    ASSERT_EQ(groundProbe.ends.size(), 1u) << "without waiting for a step";
    EXPECT_EQ(groundProbe.ends[0].collision.otherCollider, &collider);
    EXPECT_EQ(groundProbe.ends[0].other, &box);
    EXPECT_EQ(boxProbe.ends.size(), 1u);

    // Back to its starting height, so that the second begin comes from landing again.
    box.setPosition({0, 0.6f, 0});
    collider.setEnabled(true);
    game.seconds(0.5f);
    EXPECT_EQ(groundProbe.begins.size(), 2u);
}

TEST_F(Contacts, DestroyingAnObjectMidContactEndsItsContactsBeforeItIsGone) {
    SceneObject& ground = game.ground();
    auto& groundProbe = ground.add<ContactProbe>();
    SceneObject& box = game.box({0, 0.6f});
    // Three units to the side, this box gives the ground its second begin and remains as the
    // witness once the first box is destroyed.
    SceneObject& other = game.box({3, 0.6f});
    auto& otherProbe = other.add<ContactProbe>();
    game.seconds(1);
    ASSERT_EQ(groundProbe.begins.size(), 2u);

    game.scene().destroy(box);
    // One frame lets the destruction take effect before the ends are counted.
    game.frames(1);
    ASSERT_EQ(groundProbe.ends.size(), 1u);
    // Compares addresses and reads nothing through them, since the box may be gone by now.
    EXPECT_EQ(groundProbe.ends[0].other, &box) << "named while it still existed";
    // More stepping shows that the end is not sent a second time.
    game.seconds(1);
    EXPECT_EQ(groundProbe.ends.size(), 1u);

    // The ground going away ends the contact of what rests on it.
    game.scene().destroy(ground);
    game.frames(1);
    EXPECT_EQ(otherProbe.ends.size(), 1u);
    game.seconds(1);
    EXPECT_LT(other.position().y, 0) << "falling now";
}

// Ending a scene ends its objects one after another; none of them may hear of a contact after its own
// end.
class LastWords : public Behaviour<LastWords> {
public:
    static constexpr const char* kTypeName = "LastWords";
    static void describe(Describe<LastWords>&) {}
    // Points at a counter in the test, shared by all listeners, because they are gone when it is
    // checked. It is dereferenced without a null check, so it must be set before the scene ends.
    int* late = nullptr;
    bool ended = false;
    void onDestroy() override { ended = true; }
    void onCollisionEnd(const Collision&) override {
        if (ended) ++*late;
    }
};

TEST_F(Contacts, NoComponentHearsOfAContactAfterItsObjectEnded) {
    int late = 0;
    game.ground().add<LastWords>().late = &late;
    // A stack of crates whose listener comes before their bodies, so it ends first.
    for (int i = 0; i < 3; ++i) {
        SceneObject& crate = game.scene().createObject("Crate");
        // Centres at 0.5, 1.5 and 2.5 stack the crates, so listeners end while contacts between
        // neighbours are still open.
        crate.setPosition({0, 0.5f + i * 1.0f, 0});
        crate.add<LastWords>().late = &late;
        crate.add<RigidBody>();
        crate.add<BoxCollider>();
    }
    game.seconds(1);
    // Loading the next scene ends the objects while the stack still rests, the moment a late end
    // could reach a listener that has already had its onDestroy.
    game.engine.loadSceneNow(1);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(game.world.counts().bodies, 0);
}

TEST_F(Contacts, ASideThatIsSwitchedOffBeforeItHearsABeginHearsNoEndEither) {
    // The ball's collider is made first, so the ball hears the begin first and its handler switches the
    // crate's collider off before the crate's turn.
    SceneObject& ball = game.ball({0, 2}, 0.3f);
    auto& ballProbe = ball.add<ContactProbe>();
    SceneObject& crate = game.box({0, 0}, {2, 0.5f}, BodyType::Static, "Crate");
    auto& crateProbe = crate.add<ContactProbe>();
    ballProbe.onBegin = [&](const Collision&) { crate.get<BoxCollider>()->setEnabled(false); };
    ASSERT_TRUE(stepUntilBegin(ballProbe));
    // Begins and ends stay paired for each side: the ball has heard a begin and is owed an end,
    // while the crate has heard nothing and so is owed nothing.
    EXPECT_EQ(ballProbe.ends.size(), 1u);
    EXPECT_TRUE(crateProbe.begins.empty());
    EXPECT_TRUE(crateProbe.ends.empty());
}

TEST_F(Contacts, HandlersMaySpawnAndDestroyWhileEventsAreDelivered) {
    game.ground();
    std::vector<SceneObject*> balls;
    for (int i = 0; i < 5; ++i) {
        // Centres 1.5 apart with radius 0.4 leave a gap of 0.7, so the balls do not touch each
        // other on the way down; heights from 2 to 2.8 spread out their landings.
        SceneObject& ball = game.ball({i * 1.5f, 2 + i * 0.2f}, 0.4f);
        auto& probe = ball.add<ContactProbe>();
        // Destroys its own object and adds a body in the middle of delivery. The position is read
        // after destroy, which relies on the object outlasting that call. Spawned balls get no
        // probe, so they spawn nothing further.
        probe.onBegin = [this, &ball](const Collision& c) {
            if (c.otherObject->tag != "Concrete") return;
            game.scene().destroy(ball);
            game.ball(ball.position().xy() + Vec2{0, 3}, 0.2f, BodyType::Dynamic, "Spawned");
        };
        balls.push_back(&ball);
    }
    game.seconds(3);
    EXPECT_EQ(game.scene().findByName("Ball"), nullptr);
    EXPECT_NE(game.scene().findByName("Spawned"), nullptr);
}

TEST_F(Contacts, AFrozenKinematicFigureIsHitByAMovingBody) {
    SceneObject& bone = game.box({0, 0}, {0.3f, 1.5f}, BodyType::Kinematic, "Bone");
    // Without gravity on either body, the car stays at height 0 and meets the bone head-on. The
    // gap of 3 - 0.5 - 0.15 = 2.35 closes at 0.2 a step, about 12 steps, well inside the limit of
    // 50.
    bone.get<RigidBody>()->setGravityScale(0);
    auto& boneProbe = bone.add<ContactProbe>();
    SceneObject& car = game.box({-3, 0}, {1, 0.5f});
    car.get<RigidBody>()->setGravityScale(0);
    car.get<RigidBody>()->setVelocity({10, 0});
    ASSERT_TRUE(stepUntilBegin(boneProbe, 50));
    EXPECT_EQ(boneProbe.begins[0].other, &car);
    // Seen from the bone, the normal points to the car on its left.
    EXPECT_NEAR(boneProbe.begins[0].collision.contacts[0].normal.x, -1, 1e-3f);
}

} // namespace

namespace {

// What a body touches now, asked at any time rather than followed through events: solid colliders of
// other bodies only, each once however many pieces touch, without triggers or ignored pairs.
TEST_F(Contacts, ABodyListsTheSolidCollidersItTouchesNow) {
    SceneObject& ground = bumpyGround();
    SceneObject& plank = game.box({0, 2}, {6, 0.5f});
    auto& body = *plank.get<RigidBody>();
    EXPECT_TRUE(body.touching().empty()) << "in the air";

    // The zone overlaps the place where the plank comes to rest, so it would show up in the list
    // if triggers counted.
    SceneObject& zone = game.box({0, 0.5f}, {4, 2}, BodyType::Static, "Zone");
    zone.get<BoxCollider>()->setTrigger(true);
    // Its top is at 0.4 under the right end of the plank, which reaches from -3 to 3. The plank
    // therefore comes to rest tilted, touching both the post and the ground.
    SceneObject& post = game.box({2.5f, 0.2f}, {0.5f, 0.4f}, BodyType::Static, "Post");
    game.steps(100);
    auto touched = body.touching();
    EXPECT_EQ(touched.size(), 2u) << "the ground's many edges count once, the trigger not at all";
    EXPECT_NE(std::find(touched.begin(), touched.end(), ground.get<PolygonCollider>()), touched.end());
    EXPECT_NE(std::find(touched.begin(), touched.end(), post.get<BoxCollider>()), touched.end());

    // The ignored post has to leave the list after one step, while the ground stays because the
    // plank's other end still lies on it.
    game.world.ignoreCollision(*plank.get<BoxCollider>(), *post.get<BoxCollider>());
    game.steps(1);
    EXPECT_EQ(body.touching(), std::vector<Collider*>{ground.get<PolygonCollider>()});
}

} // namespace
