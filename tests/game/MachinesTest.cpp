/*
 * Runs the level's machines in small scenes built by hand: a press, a grinder that carries bones
 * to its exit, a rope assembled from a segment template, turning blades and a sliding plate. The
 * tests set a component's fields first and then let a step or frame pass, because the machines do
 * their set-up then: the press changes its mass and the rope makes its segments. Positions, links
 * and counts are read back after further steps. One test works on asset files instead and expects
 * the checker to refuse a bad segment.
 */
#include <gtest/gtest.h>

#include "game/GameTypes.h"
#include "game/hazards/Jernova.h"
#include "game/hazards/Lopasti.h"
#include "game/hazards/Mover.h"
#include "game/hazards/Press.h"
#include "game/hazards/Rope.h"
#include "platform/data/AssetCheck.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/SliderJoint.h"
#include "platform/runtime/EngineTypes.h"
#include "tests/support/RagdollGame.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// A press part under its frame, held still (no gravity) so the test sets its height.
SceneObject& pressPart(RagdollGame& g, const std::string& spriteName, float mass) {
    auto& frame = g.scene().createObject("PressFrame");
    // The frame stands at 20, so a part's local height differs from its world height. The heights
    // in the test are local: a part at local 6 is at 26 in the world.
    frame.setPosition({0, 20, 0});
    auto& part = g.scene().createObject(spriteName, &frame);
    auto& body = part.add<RigidBody>();
    body.setMass(mass);
    body.setGravityScale(0);
    part.add<BoxCollider>().setSize({2, 1});
    part.add<Sprite>().spriteName = spriteName;
    auto& slide = part.add<SliderJoint>();
    slide.angle = 90;
    slide.motor = {-3, 1000};
    part.add<Press>();
    return part;
}

TEST(Press, TheMotorRunsFromAboveTheUpperHeightUntilBelowTheLowerAndOnlyAHeadIsHeavier) {
    RagdollGame g;
    SceneObject& head = pressPart(g, "Head", 2);
    SceneObject& plate = pressPart(g, "Plate", 2);
    g.steps(1);
    // Both parts were given a mass of 2 and differ only in the name used for object and sprite, so
    // the name alone accounts for the 6.
    EXPECT_FLOAT_EQ(head.get<RigidBody>()->getMass(), 6);
    EXPECT_FLOAT_EQ(plate.get<RigidBody>()->getMass(), 2);

    auto& press = *head.get<Press>();
    auto& slide = *head.get<SliderJoint>();
    EXPECT_FALSE(press._up) << "it starts with the motor off";
    // Each row puts the part at a height for one frame: the motor after it.
    struct Row {
        float height;
        bool motor;
    } rows[] = {{4, false},  {6, true},   {4, true},  {-4, true},
                {-6, false}, {-4, false}, {5, false}, {5.5f, true}};
    // The rows are one sequence, since the motor keeps its state between the two heights. At 4 it
    // is off at first but on after the visit to 6; at -4 it is on until the part has been at -6
    // and off afterwards. Exactly 5 does not start it, 5.5 does. Reordering the rows changes the
    // expected values.
    for (const Row& row : rows) {
        head.setLocalPosition({0, row.height, 0});
        g.steps(1);
        EXPECT_EQ(press._up, row.motor) << "at height " << row.height;
        EXPECT_EQ(slide.useMotor, row.motor) << "at height " << row.height;
    }
}

// The tests tell whether a body went through the grinder by its x: about 0 in the mouth, about 30
// at the exit.
struct Grinder : ::testing::Test {
    // Blood off: the grinder's blood shows whatever the setting.
    RagdollGame game{false};
    SceneObject* exit = nullptr;
    Jernova* grinder = nullptr;

    // The grinder's mouth is a trigger box around (0, 10); its exit is far to the right.
    void SetUp() override {
        auto& mouth = game.scene().createObject("Grinder");
        mouth.setPosition({0, 10, 0});
        auto& area = mouth.add<BoxCollider>();
        area.setSize({1, 1});
        area.setTrigger(true);
        exit = &game.scene().createObject("Exit", &mouth);
        // Relative to the mouth at (0, 10), this puts the exit at (30, 5) in the world, where the
        // tests expect the bones.
        exit->setLocalPosition({30, -5, 0});
        grinder = &mouth.add<Jernova>();
        grinder->_exit = exit;
        game.steps(1);
    }

    // Bodies float where they are put.
    static void weightless(SceneObject& root) {
        // Covers the whole tree below the root, so limbs cut loose do not sag and their positions
        // can be compared to within a tenth.
        for (auto* body : root.componentsInChildren<RigidBody>())
            body->setGravityScale(0);
    }
};

// Four bodies sit in the mouth, each lacking something different: the vehicle has its own tag and
// layer, the crate is a plain prop, the stone has the figures' tag but is no bone, and the last is
// a real bone whose tag was replaced.
TEST_F(Grinder, IgnoresTheVehiclePropsOtherTagsAndBonelessObjects) {
    SceneObject& vehicle = game.box({0, 10}, {0.5f, 0.5f}, BodyType::Dynamic, "Vehicle");
    vehicle.tag = "Vechicle";
    vehicle.layer = 9;
    SceneObject& prop = game.box({0, 10}, {0.5f, 0.5f}, BodyType::Dynamic, "Crate");
    SceneObject& boneless = game.box({0, 10}, {0.5f, 0.5f}, BodyType::Dynamic, "Stone");
    boneless.tag = "Enemy";
    auto& holder = game.scene().createObject("Holder");
    SceneObject& untagged = RagdollGame::bone(holder, "Loose", {0, 10}, {0.25f, 0.5f});
    untagged.tag = "Untagged";
    for (SceneObject* o : {&vehicle, &prop, &boneless, &untagged})
        o->get<RigidBody>()->setGravityScale(0);
    // More than the two steps an accepted bone needs to come out, so staying put means being
    // ignored and not merely waiting.
    game.steps(5);
    for (SceneObject* o : {&vehicle, &prop, &boneless, &untagged})
        EXPECT_LT(o->position().x, 1) << o->name << " stays in the mouth";
    EXPECT_EQ(untagged.parent(), &holder);
    EXPECT_EQ(game.count("Blood"), 0);
}

TEST_F(Grinder, AnArmInByItsUpperBoneComesOutAtTheExitWithBloodAndTheRestOfTheLimbStaysLoose) {
    auto tree = std::make_unique<SceneObject>("Figure");
    // The bones' offsets are relative to their parents: the spine comes to (-1, 10), the arm to
    // (0, 10) in the middle of the mouth, and the forearm to (0, 8.8) below it.
    tree->setPosition({-1, 8.5f, 0});
    tree->add<Enemy>().noStatic = true;
    SceneObject& spine = RagdollGame::bone(*tree, "spine1", {0, 1.5f}, {0.3f, 1.4f});
    // The upper arm's middle sits in the mouth; the forearm and hand hang below it, outside.
    SceneObject& arm = RagdollGame::bone(spine, "arm", {1, 0}, {0.25f, 0.6f}, &spine);
    SceneObject& forearm = RagdollGame::bone(arm, "forearm", {0, -1.2f}, {0.25f, 1}, &arm);
    SceneObject& hand = RagdollGame::bone(forearm, "hand", {0, -1}, {0.25f, 0.5f}, &forearm);
    SceneObject& figure = game.add(std::move(tree));
    weightless(figure);
    Vec3 forearmAt = forearm.position();

    // Grinding takes two steps: the first only releases the hinge, the second detaches the bone
    // and moves it to the exit.
    game.steps(1);
    EXPECT_FALSE(arm.get<HingeJoint>()->enabled()) << "the bone comes loose as it enters";
    game.steps(1);
    EXPECT_EQ(arm.parent(), nullptr);
    EXPECT_NEAR(arm.position().x, 30, 0.1f);
    EXPECT_NEAR(arm.position().y, 5, 0.1f);
    EXPECT_EQ(game.count("Blood"), 1);
    EXPECT_EQ(spine.parent(), &figure) << "the rest of the figure is not ground";
    // Only the arm went in, yet the bones below it lose both parent and hinge. The hand no longer
    // hangs on the forearm either, so each can later go through by itself.
    for (SceneObject* loose : {&forearm, &hand}) {
        EXPECT_EQ(loose->parent(), nullptr) << loose->name;
        EXPECT_FALSE(loose->get<HingeJoint>()->enabled()) << loose->name;
    }
    EXPECT_NEAR(forearm.position().x, forearmAt.x, 0.1f) << "the forearm stays where it was";
    EXPECT_NEAR(forearm.position().y, forearmAt.y, 0.1f);

    // The forearm falls in on its own later and comes out too.
    forearm.get<RigidBody>()->setPosition({0, 10});
    // Again two steps, one to come loose and one to come out, and one more splash on top of the
    // arm's.
    game.steps(2);
    EXPECT_NEAR(forearm.position().x, 30, 0.1f);
    EXPECT_EQ(game.count("Blood"), 2);
}

// A bone that is destroyed in the frame it reaches the grinder, as a bone torn off and removed would be.
class GoneOnArrival : public Behaviour<GoneOnArrival> {
public:
    static constexpr const char* kTypeName = "GoneOnArrival";
    static void describe(Describe<GoneOnArrival>&) {}
    // Runs on the same contact that feeds the grinder, so the bone is being destroyed while the
    // grinder may still have it waiting.
    void onTriggerEnter(Collider&) override { scene().destroy(object()); }
};

TEST_F(Grinder, ABoneGoneBeforeItsTurnOrFedTwiceIsHandledWithoutHarm) {
    auto& holder = game.scene().createObject("Holder");
    SceneObject& doomed = RagdollGame::bone(holder, "doomed", {0, 10}, {0.25f, 0.5f});
    doomed.add<GoneOnArrival>();
    doomed.get<RigidBody>()->setGravityScale(0);
    game.steps(3);
    EXPECT_EQ(liveObjects(game.scene(), "doomed"), 0);
    EXPECT_EQ(game.count("Blood"), 0);

    // Placed away from the mouth, so only the direct calls below feed it. Its gravity stays on,
    // hence the wider tolerance of 0.2 at the exit.
    SceneObject& twice = RagdollGame::bone(holder, "twice", {-5, 0}, {0.25f, 0.5f});
    game.steps(1);
    grinder->onTriggerEnter(*twice.get<BoxCollider>());
    // A second entry for the same bone before the first has been worked off. Both are carried out,
    // which gives two splashes while the bone still ends up at the exit.
    grinder->onTriggerEnter(*twice.get<BoxCollider>());
    game.steps(2);
    EXPECT_EQ(twice.parent(), nullptr);
    EXPECT_NEAR(twice.position().x, 30, 0.2f);
    EXPECT_EQ(game.count("Blood"), 2) << "one splash for each time it came out";

    // Ground already, it can go through again.
    grinder->onTriggerEnter(*twice.get<BoxCollider>());
    game.steps(2);
    EXPECT_EQ(game.count("Blood"), 3);
}

// A segment template: a small body hinged at its top (to the world until the rope links it).
std::unique_ptr<SceneObject> segmentTemplate(bool withHinge = true) {
    auto t = std::make_unique<SceneObject>("Segment");
    t->add<RigidBody>().setMass(0.2f);
    t->add<CircleCollider>().setRadius(0.2f);
    // The anchor lies half a unit above the segment's middle, which is the swing radius the rope
    // test measures.
    if (withHinge) t->add<HingeJoint>().anchor = {0, 0.5f};
    return t;
}

struct RopeGame : ::testing::Test {
    RagdollGame game;
    // The test owns the template and the ropes get only its address, so it has to outlive their
    // building.
    std::unique_ptr<SceneObject> segment = segmentTemplate();

    Rope& rope(int points, Vec2 at, const SceneObject* segmentTemplate) {
        auto& o = game.scene().createObject("Rope");
        o.setPosition({at, 0});
        // Only the number of points matters here, as it sets how many segments the rope makes.
        // Their zero values are overwritten once the line follows the segments.
        o.add<LineRenderer>().points.assign(static_cast<std::size_t>(points), Vec2{});
        auto& r = o.add<Rope>();
        r._empty = const_cast<SceneObject*>(segmentTemplate);
        return r;
    }
};

TEST_F(RopeGame, SegmentsRunDownFromTheCountHingedInTurnAndTheLineFollowsThem) {
    Rope& r = rope(4, {10, 20}, segment.get());
    auto& load = game.box({2, 0}, {1, 1}, BodyType::Dynamic, "Load");
    auto& hook = load.add<DistanceJoint>();
    // Set before the first step, because the rope links its target while it builds.
    r._target = &hook;
    Rope& plain = rope(2, {-10, 20}, segment.get());
    game.steps(1);

    ASSERT_EQ(r._count, 4);
    ASSERT_EQ(r.units.size(), 4u);
    // Segment i starts at (4 - i, 4 - i) from the rope's own position: with four points the first
    // is at (4, 4) and the last at (1, 1). The offset therefore depends on the count.
    const Vec2 offsets[] = {{4, 4}, {3, 3}, {2, 2}, {1, 1}};
    for (std::size_t i = 0; i < 4; ++i) {
        SceneObject* unit = r.units[i].get();
        ASSERT_TRUE(unit);
        EXPECT_EQ(unit->parent(), &r.object());
        EXPECT_NEAR(unit->position().x, 10 + offsets[i].x, 0.05f) << i;
        EXPECT_NEAR(unit->position().y, 20 + offsets[i].y, 0.05f) << i;
        // Each segment is hinged to the one before it. The first has no connected body, which ties
        // it to the world and holds up the whole rope.
        RigidBody* linked = unit->get<HingeJoint>()->connectedBody.get();
        EXPECT_EQ(linked, i == 0 ? nullptr : r.units[i - 1]->get<RigidBody>()) << i;
    }
    EXPECT_EQ(hook.connectedBody.get(), r.units[3]->get<RigidBody>());
    EXPECT_EQ(plain.units.size(), 2u);

    // The rope hangs from its first segment and the line is drawn through the segments.
    game.seconds(1);
    // The rope at (10, 20), the first offset (4, 4) and the anchor's 0.5 give the fixed point (14,
    // 24.5). The segment may swing around it, so the distance is checked and not the position.
    Vec2 held = r.units[0]->position().xy() - Vec2{14, 24.5f};
    EXPECT_NEAR(held.length(), 0.5f, 0.05f) << "the first segment hangs from its place in the world";
    EXPECT_LT(r.units[3]->position().y, 22) << "the rest swings down";
    auto& line = *r.object().get<LineRenderer>();
    ASSERT_EQ(line.points.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        // The line's points are relative to the rope's object, so its position (10, 20) is taken
        // off.
        Vec2 expected = r.units[i]->position().xy() - Vec2{10, 20};
        EXPECT_NEAR(line.points[i].x, expected.x, 0.05f);
        EXPECT_NEAR(line.points[i].y, expected.y, 0.05f);
    }
}

TEST_F(RopeGame, ARopeWithoutPointsBuildsAndDrawsNothingAndASegmentWithoutHingeDoesNotStopTheRope) {
    Rope& empty = rope(0, {0, 20}, segment.get());
    auto hingeless = segmentTemplate(false);
    Rope& loose = rope(3, {20, 20}, hingeless.get());
    // Both ropes must get through several steps, not just the building: one has no segment to
    // follow, the other has segments that fall freely.
    game.steps(3);
    EXPECT_TRUE(empty.units.empty());
    EXPECT_EQ(empty.object().childCount(), 0u);
    EXPECT_TRUE(empty.object().get<LineRenderer>()->points.empty());
    EXPECT_EQ(loose.units.size(), 3u) << "the segments are made, only not linked";
}

TEST(RopeFiles, ASegmentTemplateWithoutHingeIsRefusedWhereTheRopeLinksIt) {
    TempAssets assets;
    assets.scenes({{"game", R"({"objects": [{"template": "props/rope"}]})"}});
    assets.write("templates/props/segment.json", R"({"name": "Segment", "components": [{"RigidBody": {}}]})");
    assets.write("templates/props/rope.json", R"({
  "name": "Rope",
  "components": [
    {"LineRenderer": {"points": [[0, 0], [1, 1]]}},
    {"Rope": {"_empty": "props/segment"}}
  ]
})");
    ComponentRegistry registry;
    // Both sets of types are needed, since the rope's file mixes a platform component,
    // LineRenderer, with a game one, Rope.
    registerEngineTypes(registry);
    registry.add(gameComponentTypes(), "game");
    AssetReport report = checkAssets(registry, assets.path());
    std::string all = describeAll(report.problems);
    // The report must point at the fifth line of rope.json, where the Rope component names its
    // segment, and not at the segment's own file.
    EXPECT_NE(all.find("templates/props/rope.json:5:"), std::string::npos) << all;
    EXPECT_NE(all.find("/Rope: Rope._empty: the template \"props/segment\" has no HingeJoint at its root"),
              std::string::npos)
        << all;
    // The segment does have a RigidBody, so the missing hinge must not bring a second complaint
    // with it.
    EXPECT_EQ(all.find("has no RigidBody"), std::string::npos) << all;
}

// Without a level-run manager, which would set the time scale every frame.
TEST(Rotor, TurnsClockwiseAt250DegreesASecondOfGameTime) {
    TestGame g;
    auto& blades = g.scene().createObject("Blades");
    blades.add<Lopasti>();
    g.frames(1);
    float start = blades.localRotation();
    // At half speed, one real second is half a second of game time: 250 * 0.5 = 125 degrees,
    // negative because clockwise.
    g.time().setTimeScale(0.5f);
    g.frames(60); // one second of real time
    EXPECT_NEAR(blades.localRotation() - start, -125, 0.5f);
}

TEST(MoverTest, SlidesAlongItsNormalisedDirectionAndStandsStillWithout) {
    TestGame g;
    struct Row {
        Vec3 direction;
        Vec2 movedInASecond;
    } rows[] = {{{0, 0, 0}, {0, 0}}, {{3, 4, 0}, {1.2f, 1.6f}}, {{-10, 0, 0}, {-2, 0}}};
    std::vector<SceneObject*> movers;
    for (const Row& row : rows) {
        auto& o = g.scene().createObject("Plate");
        auto& m = o.add<Mover>();
        // Speed 4 times the curve's constant 0.5 makes 2 units a second. The direction (3, 4) has
        // length 5 and becomes (0.6, 0.8), hence (1.2, 1.6); (-10, 0) moves no faster for being
        // longer. A zero direction has no length to divide by and must leave the plate where it
        // is.
        m.speed = 4;
        m._curve = Curve::constant(0.5f);
        m.direction = row.direction;
        movers.push_back(&o);
    }
    // The first frame passes before the starting positions are noted, so set-up does not count
    // towards the measured second.
    g.frames(1);
    std::vector<Vec3> start;
    for (auto* o : movers)
        start.push_back(o->position());
    g.frames(60);
    for (std::size_t i = 0; i < movers.size(); ++i) {
        Vec3 moved = movers[i]->position() - start[i];
        EXPECT_NEAR(moved.x, rows[i].movedInASecond.x, 0.01f) << i;
        EXPECT_NEAR(moved.y, rows[i].movedInASecond.y, 0.01f) << i;
    }
}

} // namespace
