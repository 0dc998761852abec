// The test level (levels/test, kept out of the player's list) among the game's holders: the figures
// hold their states, and bodies thrown into them score.
#include <gtest/gtest.h>

#include "game/ragdoll/Body.h"
#include "game/ragdoll/Enemy.h"
#include "game/ragdoll/Enemy_run.h"
#include "game/ragdoll/PyramideStick.h"
#include "game/scoring/IGameManager.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// Fixture for the level tests. gtest builds a new one for each test, so a figure knocked over in
// one test stands again in the next. The holders go in before the level, and the manager is looked
// up after the first step. If a fatal assertion fails in SetUp, gtest skips the test body, which
// is why the tests use `manager` without checking it.
struct GameScene : ::testing::Test {
    ShippedScene game;
    IGameManager* manager = nullptr;

    void SetUp() override {
        game.addGameHolders();
        const SceneObject* level = game.templates.find("levels/test");
        ASSERT_NE(level, nullptr);
        game.scene().instantiate(*level, {0, 0, 0});
        game.steps(1);
        manager = game.scene().findFirst<IGameManager>();
        ASSERT_NE(manager, nullptr);
    }

    // Takes the name below the level's root: "Standing" is looked up as "Level/Standing".
    SceneObject& figure(const char* name) {
        SceneObject* f = game.scene().findByPath(std::string("Level/") + name);
        EXPECT_NE(f, nullptr) << name;
        return *f;
    }
    static RigidBody& bone(SceneObject& f, const char* path) { return *f.find(path)->get<RigidBody>(); }

    // A heavy crate flying level at `speed` towards +x, from `at`.
    SceneObject& crate(Vec2 at, float speed) {
        SceneObject& o = game.box(at, {1.4f, 1.4f}, BodyType::Dynamic, "Crate");
        // Without gravity the crate keeps the height it was given, so `at.y` decides which part of
        // a figure it meets. Bullet mode asks for continuous collision: a body this fast covers a
        // lot of ground between two steps and could otherwise pass through a thin bone.
        auto* body = o.get<RigidBody>();
        body->setMass(60);
        body->setGravityScale(0);
        body->setBullet(true);
        body->setVelocity({speed, 0});
        return o;
    }
};

TEST_F(GameScene, TheFiguresHoldTheStatesTheirFlagsGive) {
    SceneObject& standing = figure("Standing");
    SceneObject& runner = figure("Runner");
    SceneObject& hanging = figure("Hanging");
    SceneObject& seated = figure("Seated");
    // The reference positions are taken before the two seconds run, since the checks below compare
    // against them.
    Vec3 standAt = standing.find("spine1")->position();
    float runnerX = runner.position().x, runnerY = runner.position().y;
    float hangY = hanging.find("spine1")->position().y;

    game.seconds(2);
    EXPECT_TRUE(bone(standing, "spine1").isKinematic());
    EXPECT_EQ(standing.find("spine1")->position(), standAt) << "a frozen figure stands where it was put";
    EXPECT_FALSE(standing.get<Enemy>()->sleep);

    EXPECT_TRUE(runner.get<Enemy>()->anim);
    EXPECT_FALSE(runner.get<Enemy>()->sleep);
    // Down the hill it runs while it touches the ground and drops straight down while it does not.
    EXPECT_LT(runner.position().x, runnerX - 1) << "runs towards the player";
    // Two seconds at 1.15 units a second is 2.3, and 0.05 is slack. Together with the check above,
    // the runner must have moved between 1 and 2.35 units towards -x.
    EXPECT_GT(runner.position().x, runnerX - 1.15f * 2 - 0.05f) << "never faster than its speed";
    EXPECT_LT(runner.position().y, runnerY - 0.1f) << "down the hill";

    EXPECT_TRUE(hanging.get<Enemy>()->hang);
    EXPECT_TRUE(bone(hanging, "spine1").isDynamic());
    EXPECT_NEAR(hanging.find("spine1")->position().y, hangY, 0.5f) << "held by its hands";

    EXPECT_TRUE(seated.get<Enemy>()->sleep);
    EXPECT_TRUE(bone(seated, "spine1").isDynamic());
    EXPECT_GT(seated.find("spine1")->position().y, 1) << "it slumps in its chair, not to the ground";

    // An inactive figure must still be found by its path, or this check could not pass.
    EXPECT_FALSE(figure("Hidden").activeSelf()) << "hidden until the vehicle reaches its trigger";
    EXPECT_EQ(manager->scoreUdary, 0);
    auto figures = game.scene().findAll<Enemy>();
    // A lower bound and not an exact count, because the pyramid's figures in the same level carry
    // an Enemy too.
    ASSERT_GE(figures.size(), 4u) << "the four figures shown so far";
    for (Enemy* e : figures)
        EXPECT_EQ(e->hinges.size(), 11u) << "twelve bones, eleven hinges";
}

TEST_F(GameScene, ACrateThrownIntoAFigureScoresWithBloodDustPulsesAndSlowMotion) {
    SceneObject& standing = figure("Standing");
    // Scored as on level 7, whose weights make hits and fractures at these speeds worth points (on
    // level 0 a hit needs a bone speed above 70 units a second to score one).
    for (Body* b : standing.componentsInChildren<Body>())
        b->curLevel = 7;
    // Five units to the left at 45 units a second: the crate's centre would reach the figure's
    // after about 0.11 s, so nearly all of the 300 steps below show the aftermath.
    crate({standing.position().x - 5, 2.6f}, 45);

    bool slowMotion = false, pulsed = false, fractured = false;
    int blood = 0, dust = 0;
    for (int i = 0; i < 300; ++i) {
        game.steps(1);
        // Slow motion, pulses, blood and dust can come and go within the run, so each step is
        // sampled: the flags latch once seen and the counts keep their peak. Looking only after
        // the loop could miss them.
        slowMotion |= manager->slowMo;
        blood = std::max(blood, game.count("Blood"));
        dust = std::max(dust, game.count("Dust"));
        // The bodies are fetched anew in each step, so no pointer is kept across a step that may
        // remove one. This covers the whole scene, not just the struck figure, and a body without
        // an overlay is passed over by the null test.
        for (Body* b : game.scene().findAll<Body>()) {
            pulsed |= b->attack;
            fractured |= b->_bone && b->_bone->activeSelf();
        }
    }
    Enemy& e = *standing.get<Enemy>();
    EXPECT_TRUE(e.sleep) << "the figure went limp";
    EXPECT_FALSE(e.live);
    EXPECT_GT(manager->scoreUdary, 1) << "its first hit counts, and so do the bones' hits";
    EXPECT_GE(manager->scoreBodyParts, 1) << "a limb was torn off";
    EXPECT_GT(manager->scorePerelomy, 0);
    EXPECT_TRUE(fractured);
    EXPECT_TRUE(pulsed);
    EXPECT_TRUE(slowMotion);
    EXPECT_GT(blood, 0);
    EXPECT_GT(dust, 0);
    // The same bone is kinematic while the figure stands, as the first test shows; going limp
    // hands it over to the physics.
    EXPECT_TRUE(bone(standing, "spine1").isDynamic());
}

TEST_F(GameScene, AStackCollapsesWhenAFigureBelowGoesLimp) {
    SceneObject& top = figure("PyramidTop");
    float y = top.find("spine1")->position().y;
    // The crate is aimed at one figure of the base only, low at 1.5. The top figure is not the
    // target, so its fall has to come from the stack reacting to the loss of its support.
    crate({figure("PyramidBase1").position().x - 5, 1.5f}, 30);
    game.seconds(2);
    EXPECT_TRUE(figure("PyramidBase1").get<Enemy>()->sleep);
    EXPECT_TRUE(top.get<PyramideStick>()->activate);
    EXPECT_TRUE(top.get<Enemy>()->sleep);
    // The spine's height is compared with the one noted before the throw. A full unit of drop
    // tells a real fall from mere settling.
    EXPECT_LT(top.find("spine1")->position().y, y - 1) << "the top figure falls";
}

TEST_F(GameScene, EveryFigureTemplateIsTwelveBonesWithBelievableLimits) {
    for (const char* name : {"figures/stickman", "figures/enemy", "figures/enemy-runner",
                             "figures/enemy-hanging", "figures/enemy-seated"}) {
        SCOPED_TRACE(name);
        const SceneObject* t = game.templates.find(name);
        ASSERT_NE(t, nullptr);
        // Placed far from the origin, at x = -200. No step runs before the checks, so the bones
        // and the hinge list must be complete as soon as instantiate returns.
        SceneObject& f = game.scene().instantiate(*t, {-200, 0, 0});
        auto bones = f.componentsInChildren<Body>();
        EXPECT_EQ(bones.size(), 12u);
        for (Body* b : bones) {
            SceneObject& o = b->object();
            EXPECT_EQ(o.tag, "Enemy") << o.name;
            ASSERT_NE(b->_bone.get(), nullptr) << o.name << " has a fracture overlay";
            EXPECT_NE(o.get<RigidBody>(), nullptr) << o.name;
            // The vehicle's hand-picked pairs know boxes, circles and polygons only.
            bool head = o.name == "Head";
            // The head needs a circle and the other bones need a box. The cast gives both branches
            // of the conditional the common type Collider*.
            EXPECT_NE(head ? static_cast<Collider*>(o.get<CircleCollider>()) : o.get<BoxCollider>(), nullptr)
                << o.name;
            if (head) {
                EXPECT_EQ(o.get<Sprite>()->spriteName, "Head");
            }
        }
        ASSERT_NE(f.find("spine1/leg_l/shin_l/foot_l"), nullptr);
        ASSERT_NE(f.find("spine1/leg_r/shin_r/foot_r"), nullptr);
        // After the figure root's correction every joint turns within a range that a body could.
        ASSERT_EQ(f.get<Enemy>()->hinges.size(), 11u);
        for (auto& hinge : f.get<Enemy>()->hinges) {
            EXPECT_LT(hinge->lowerAngle, hinge->upperAngle) << hinge->object().name;
            EXPECT_LE(hinge->upperAngle - hinge->lowerAngle, 300) << hinge->object().name;
            // The angle the joint has in the template's own pose: the bone's local rotation when
            // limits are measured from rest, otherwise zero. Limits of -30 to 60 would pass with a
            // pose of 0 but fail for a bone made at 80.
            float made = hinge->measureFromRest ? hinge->object().localRotation() : 0.0f;
            EXPECT_LE(hinge->lowerAngle, made)
                << hinge->object().name << ": the pose it was made in is allowed";
            EXPECT_GE(hinge->upperAngle, made) << hinge->object().name;
        }
        game.scene().destroy(f);
    }
}

// The sandbox scene (`--sandbox`): its limp figure tumbles down onto the ground, and its controls
// are there to press.
TEST(Sandbox, TheTumblingFigureLandsOnTheGround) {
    ShippedScene game;
    // The builder has to be set before the load below, which calls it to fill the scene. It builds
    // the sandbox whatever scene index it is given.
    game.engine.setSceneBuilder([&](Scene& scene, int) { return game.buildSandbox(scene); });
    ASSERT_TRUE(game.engine.loadSceneNow(0)) << game.problemText();
    SceneObject* spine = game.scene().findByPath("Tumbler/spine1");
    ASSERT_NE(spine, nullptr);
    float startY = spine->position().y;
    game.seconds(3);
    // The two bounds work as a pair: the first fails if the figure hangs in the air, the second if
    // it drops through the ground.
    EXPECT_LT(spine->position().y, startY - 5) << "it fell";
    EXPECT_GT(spine->position().y, -1) << "and lies on the ground rather than under it";
    for (const char* button : {"Canvas/Brake", "Canvas/Turn", "Canvas/Jump", "Canvas/Boom"})
        EXPECT_NE(game.scene().findByPath(button), nullptr) << button;
}

} // namespace
