/*
 * Builds small jointed figures in a bare ragdoll game and checks when they pass from being held
 * still to hanging limp. Each figure gets its flags while it is still a loose tree, then joins the
 * scene and lives through one step, so the checks see what creation made of those flags. Contacts
 * are made by hand: a test passes a collider or a collision straight to the figure or to one of
 * its bones. The outcome is read from the bones' bodies, the figure's own flags and voice, and the
 * score and slow motion kept by the game's manager.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/DistanceJoint.h"
#include "platform/physics/FixedJoint.h"
#include "tests/support/RagdollGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// GoogleTest builds this fixture anew for each test, so the score and slow motion start fresh
// there, but figures made within one test share them.
struct Figures : ::testing::Test {
    RagdollGame game;

    // A figure whose flags are set before it is created.
    template <class F>
    SceneObject& figure(F&& flags, Vec2 at = {0, 0}) {
        // The flags must be set before the tree is moved into the game, because creation reads
        // them; afterwards the scene owns the figure and the caller holds only a reference.
        auto tree = RagdollGame::figureTree(at);
        flags(*tree->get<Enemy>(), *tree);
        SceneObject& f = game.add(std::move(tree));
        game.steps(1);
        return f;
    }
    SceneObject& figure() {
        return figure([](Enemy&, SceneObject&) {});
    }

    // A running figure's root: a body moved by the runner, its capsule and its animation.
    static void runner(Enemy& e, SceneObject& root) {
        e.anim = true;
        root.add<RigidBody>();
        root.add<CapsuleCollider>().size = {0.8f, 3};
        // The clip has just a name and its looping, which is enough here: the tests ask whether
        // the animator is enabled, not what pose it gives.
        auto& animator = root.add<Animator>();
        AnimationClip clip;
        clip.name = "run";
        clip.loop = true;
        animator.clips.push_back(clip);
    }

    SceneObject& other(const std::string& tag, int layer = 0) {
        auto& o = game.scene().createObject("Other");
        o.tag = tag;
        o.layer = layer;
        return o;
    }
    // The collider serves as an argument for `onTriggerEnter`, so it needs no overlap with the
    // figure.
    Collider& trigger(const std::string& tag, int layer = 0) {
        auto& c = other(tag, layer).add<BoxCollider>();
        c.isTrigger = true;
        return c;
    }

    // The pair that tells a held bone (kinematic, gravity 0) from a limp one (not kinematic,
    // gravity 1).
    struct BodyState {
        bool kinematic;
        float gravity;
    };
    // Returns a copy, so call it again after a change. The object must have a body, as the pointer
    // is not checked.
    static BodyState state(SceneObject& o) {
        auto* b = o.get<RigidBody>();
        return {b->isKinematic(), b->gravityScale};
    }
};

TEST_F(Figures, CreationHoldsEachKindOfFigureInItsState) {
    struct Case {
        const char* kind;
        // A plain function pointer, so the lambdas in the table must capture nothing; `runner`
        // fits as it is.
        void (*flags)(Enemy&, SceneObject&);
        // Limp bones and `sleep` are separate: a hanging figure's bones are free from the start,
        // yet it does not count as asleep.
        bool sleep, boneKinematic;
        float boneGravity;
    } cases[] = {
        {"frozen", [](Enemy&, SceneObject&) {}, false, true, 0},
        {"seated", [](Enemy& e, SceneObject&) { e.sedan = true; }, true, false, 1},
        {"hanging", [](Enemy& e, SceneObject&) { e.hang = true; }, false, false, 1},
        {"running", runner, false, true, 0},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        SceneObject& f = figure(c.flags, {x += 10, 0}); // apart, so that they never touch
        Enemy& e = *f.get<Enemy>();
        EXPECT_EQ(e.sleep, c.sleep);
        EXPECT_TRUE(e.live);
        for (const char* bone : {"spine1", "spine1/arm", "spine1/leg"}) {
            EXPECT_EQ(state(*f.find(bone)).kinematic, c.boneKinematic) << bone;
            EXPECT_EQ(state(*f.find(bone)).gravity, c.boneGravity) << bone;
        }
        if (auto* root = f.get<RigidBody>()) {
            EXPECT_TRUE(root->isDynamic()) << "the runner's root body is dynamic, without gravity";
            EXPECT_EQ(root->gravityScale, 0);
        }
        auto bones = f.componentsInChildren<Body>();
        ASSERT_EQ(bones.size(), 3u);
        for (Body* b : bones)
            EXPECT_EQ(b->_enemy.get(), &e) << "every bone is wired to its figure";
        EXPECT_EQ(e._eManager.get(), game.effects);
        EXPECT_EQ(e._iManager.get(), game.manager);
    }
}

// The gravities 0.5 and 0.25 are neither the 0 of a held bone nor the 1 of a limp one, so either
// being written over them would show.
TEST_F(Figures, NoStaticAndLayerTwelveKeepTheirSceneSettings) {
    SceneObject& loose = figure([](Enemy& e, SceneObject& root) {
        e.noStatic = true;
        root.find("spine1")->get<RigidBody>()->gravityScale = 0.5f;
    });
    EXPECT_FALSE(state(*loose.find("spine1")).kinematic);
    EXPECT_EQ(state(*loose.find("spine1")).gravity, 0.5f);

    SceneObject& f = figure([](Enemy&, SceneObject& root) {
        root.find("spine1/arm")->layer = 12;
        auto* arm = root.find("spine1/arm")->get<RigidBody>();
        arm->bodyType = BodyType::Kinematic;
        arm->gravityScale = 0.25f;
    });
    Enemy& e = *f.get<Enemy>();
    // The argument is the kinematic state asked for. The leg follows it both ways, which proves
    // that the call acts, while the arm on layer 12 keeps its own settings.
    for (bool on : {true, false}) {
        e.WakeUpEnemy(on);
        EXPECT_TRUE(state(*f.find("spine1/arm")).kinematic);
        EXPECT_EQ(state(*f.find("spine1/arm")).gravity, 0.25f);
        EXPECT_EQ(state(*f.find("spine1/leg")).kinematic, on);
    }
}

TEST_F(Figures, TheFirstTriggerContactCountsOneHitWithACryAndSlowMotion) {
    SceneObject& f = figure();
    Enemy& e = *f.get<Enemy>();
    ASSERT_TRUE(e._audio);
    EXPECT_EQ(e._audio->priority, 200);
    EXPECT_FALSE(e._audio->playOnCreate);

    e.onTriggerEnter(trigger("Vechicle", 9));
    EXPECT_EQ(game.manager->scoreUdary, 1);
    EXPECT_TRUE(e._audio->isPlaying());
    // `rfind` from position 0 can match only at the start, so this asks for a clip name beginning
    // with "cry".
    EXPECT_EQ(e._audio->clip.rfind("cry", 0), 0u) << e._audio->clip;
    EXPECT_TRUE(game.manager->slowMo);
    EXPECT_FALSE(e.live);
    EXPECT_TRUE(e.sleep);
    EXPECT_FALSE(state(*f.find("spine1")).kinematic) << "the figure goes limp";

    e.onTriggerEnter(trigger("Vechicle", 9));
    EXPECT_EQ(game.manager->scoreUdary, 1) << "a figure counts its first hit only";
}

// All three contacts go to the same figure, so each must leave it untouched for the final checks
// to hold.
TEST_F(Figures, GroundLayerFourteenAndOtherFiguresNeverTriggerAFigure) {
    SceneObject& f = figure();
    Enemy& e = *f.get<Enemy>();
    e.onTriggerEnter(trigger("Concrete", 11));
    e.onTriggerEnter(trigger("Untagged", 14));
    e.onTriggerEnter(trigger("Enemy", 0));
    EXPECT_EQ(game.manager->scoreUdary, 0);
    EXPECT_TRUE(e.live);
    EXPECT_FALSE(e.sleep);
    EXPECT_TRUE(state(*f.find("spine1")).kinematic);
}

// Both figures report to one manager: the count stays 0 after the fallen one, so the 1 that
// follows belongs to the seated one.
TEST_F(Figures, FallenAndSeatedFiguresOnTheirFirstTriggerContact) {
    SceneObject& fallen = figure([](Enemy& e, SceneObject&) { e._fallen = true; });
    fallen.get<Enemy>()->onTriggerEnter(trigger("Vechicle", 9));
    EXPECT_EQ(game.manager->scoreUdary, 0) << "a fallen figure's first hit is never counted";

    SceneObject& seated = figure([](Enemy& e, SceneObject&) { e.sedan = true; });
    // Changed after creation, which gives a seated figure gravity 1; a hit that set its bodies
    // again would lose the 0.75.
    seated.find("spine1")->get<RigidBody>()->setGravityScale(0.75f);
    seated.get<Enemy>()->onTriggerEnter(trigger("Vechicle", 9));
    EXPECT_EQ(game.manager->scoreUdary, 1);
    EXPECT_TRUE(seated.get<Enemy>()->_audio->isPlaying());
    EXPECT_TRUE(game.manager->slowMo);
    EXPECT_EQ(state(*seated.find("spine1")).gravity, 0.75f) << "a limp figure's bodies stay as they are";
}

TEST_F(Figures, OffRunRemovesTheRunningPartsOnce) {
    SceneObject& f = figure(runner);
    Enemy& e = *f.get<Enemy>();
    e.OffRun();
    EXPECT_TRUE(e.offRun);
    EXPECT_TRUE(e.sleep);
    EXPECT_FALSE(e.anim);
    EXPECT_FALSE(f.get<Animator>()->enabled());
    EXPECT_FALSE(f.get<CapsuleCollider>()->enabled());
    // The removed body is looked for only after a step, whereas the animator and capsule are
    // already disabled when the call returns.
    game.steps(1);
    EXPECT_EQ(f.get<RigidBody>(), nullptr) << "the root's body is gone";
    EXPECT_NE(f.find("spine1")->get<RigidBody>(), nullptr) << "the bones keep theirs";
    EXPECT_TRUE(state(*f.find("spine1")).kinematic == false);

    // Switched back on as a probe: a second pass through the removal would disable it again.
    f.get<Animator>()->setEnabled(true);
    e.OffRun();
    EXPECT_TRUE(f.get<Animator>()->enabled()) << "a second call changes nothing";
}

TEST_F(Figures, OffHangLetsGoOfEveryDistanceAndFixedJoint) {
    SceneObject& f = figure([](Enemy& e, SceneObject& root) {
        e.hang = true;
        root.find("spine1/arm")->add<DistanceJoint>().connectedAnchor = {0.3f, 4};
        root.find("spine1")->add<FixedJoint>();
    });
    Enemy& e = *f.get<Enemy>();
    float y = f.find("spine1")->position().y;
    // The bones are free and have full gravity, so only the added joints can hold this height.
    // Held means within 0.2 of `y` and fallen means more than 0.5 below it, so the figure must
    // drop at least 0.3 after the release.
    game.seconds(0.5f);
    EXPECT_NEAR(f.find("spine1")->position().y, y, 0.2f) << "held by its joints";
    e.OffHang();
    EXPECT_FALSE(e.hang);
    game.seconds(0.5f);
    EXPECT_EQ(f.find("spine1/arm")->get<DistanceJoint>(), nullptr);
    EXPECT_EQ(f.find("spine1")->get<FixedJoint>(), nullptr);
    EXPECT_LT(f.find("spine1")->position().y, y - 0.5f) << "and falls once they are gone";
    EXPECT_NE(f.find("spine1/arm")->get<HingeJoint>(), nullptr) << "its own hinges stay";
}

TEST_F(Figures, UpStandStickAndOnAwakeMakeAStandingFigureLimp) {
    SceneObject& a = figure(runner);
    a.get<Enemy>()->UpStandStick();
    EXPECT_TRUE(a.get<Enemy>()->sleep);
    EXPECT_TRUE(a.get<Enemy>()->offRun);

    SceneObject& b = figure(runner);
    b.get<Enemy>()->OnAwake();
    EXPECT_TRUE(b.get<Enemy>()->sleep);
    EXPECT_FALSE(b.get<Animator>()->enabled());

    // Already limp: nothing happens, the running parts stay.
    SceneObject& c = figure([](Enemy& e, SceneObject& root) {
        // Has running parts to lose but is already asleep, so `sleep` alone must stop both calls.
        runner(e, root);
        e.sleep = true;
    });
    c.get<Enemy>()->UpStandStick();
    c.get<Enemy>()->OnAwake();
    EXPECT_FALSE(c.get<Enemy>()->offRun);
    EXPECT_TRUE(c.get<Animator>()->enabled());
}

TEST_F(Figures, ABoneHittingAnythingButConcreteReleasesTheFigure) {
    SceneObject& f = figure(runner);
    // Only the other object is filled in, and the same collision is reused with a different one
    // for the second touch.
    Collision c;
    c.otherObject = &other("Concrete", 11);
    f.find("spine1/leg")->get<Body>()->onCollisionBegin(c);
    EXPECT_FALSE(f.get<Enemy>()->sleep);
    c.otherObject = &other("Vechicle", 9);
    f.find("spine1/leg")->get<Body>()->onCollisionBegin(c);
    EXPECT_TRUE(f.get<Enemy>()->sleep);
    EXPECT_TRUE(f.get<Enemy>()->offRun);
    EXPECT_FALSE(state(*f.find("spine1")).kinematic);
    EXPECT_TRUE(f.get<Enemy>()->live) << "a bone's touch is not the figure's first hit";
}

// Scale 0.2 is raised to a pitch of 0.4, while 0.7 and 1 pass through unchanged. The frame is
// called by hand with no elapsed time, so the pitch must come from the time scale alone.
TEST_F(Figures, TheVoiceFollowsTheTimeScaleDownToFourTenths) {
    SceneObject& f = figure();
    Enemy& e = *f.get<Enemy>();
    for (auto [scale, pitch] : {std::pair{0.2f, 0.4f}, {0.7f, 0.7f}, {1.0f, 1.0f}}) {
        game.time().setTimeScale(scale);
        e.onFrame(0);
        EXPECT_FLOAT_EQ(e._pitch, pitch);
        EXPECT_FLOAT_EQ(e._audio->pitch, pitch);
    }
}

TEST_F(Figures, TheMenuMutesTheFiguresVoices) {
    // Set before the figure exists, since the mute is checked straight after its creation.
    game.manager->isMainMenu = true;
    SceneObject& f = figure();
    EXPECT_TRUE(f.get<Enemy>()->_audio->mute);
}

} // namespace
