/*
 * Checks how a bone answers an impact: releasing the figure, tearing off, raising dust and blood,
 * scoring, and running the red pulse that marks a hit. Tests either call strike, which goes
 * through the collision handler, or start the RedAlert sequence directly with a chosen squared
 * speed when only the points or the pulse matter. Results are read from the manager's counters,
 * the Enemy's flags and the number of spawned effects. These add up within one game, so a test
 * that needs a clean slate calls build again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/physics/DistanceJoint.h"
#include "platform/physics/FixedJoint.h"
#include "tests/support/RagdollGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// A frozen figure whose bones are struck by crafted collisions: the bone's velocity is set, then its
// collision handler runs as the physics layer would call it after a step.
struct Bones : ::testing::Test {
    // Held by pointer so that build can replace the whole game. figure and enemy point into it,
    // and any bone or body fetched before a build must be fetched again afterwards.
    std::unique_ptr<RagdollGame> game = std::make_unique<RagdollGame>();
    SceneObject* figure = nullptr;
    Enemy* enemy = nullptr;

    void build(bool blood = true, int level = 0, int vehicle = 0) {
        game = std::make_unique<RagdollGame>(blood, level, vehicle);
        figure = &game->add(RagdollGame::figureTree({0, 0}));
        enemy = figure->get<Enemy>();
        // One step lets the bones finish their set-up before a test strikes them.
        game->steps(1);
    }
    // Runs before each test of the fixture, so a test that calls build with other settings
    // discards this default game.
    void SetUp() override { build(); }

    // The path must name a bone that is still there: find gives null for one that has vanished.
    SceneObject& bone(const char* path) { return *figure->find(path); }
    Body& body(const char* path) { return *bone(path).get<Body>(); }
    // Carries nothing but a tag, which is what the struck bone tells its counterparts apart by.
    SceneObject& prop(const std::string& tag) {
        auto& o = game->scene().createObject("Prop");
        o.tag = tag;
        return o;
    }

    // Strikes the bone: impact strength |n · v| × m with m = 1, squared speed |v|².
    void strike(SceneObject& b, Vec2 velocity, SceneObject& other, Vec2 normal = {0, 1}) {
        // The crafted collision carries no speed, so the velocity has to be on the bone before the
        // handler runs.
        b.get<RigidBody>()->setVelocity(velocity);
        Collision c;
        c.otherObject = &other;
        c.contacts.push_back({b.position().xy() + Vec2{0, -0.5f}, normal});
        b.get<Body>()->onCollisionBegin(c);
    }
    void strike(const char* path, float s, const std::string& tag = "Prop") {
        // Straight down against an upward normal, the strength equals s and the squared speed is
        // s², so 16 gives q = 256.
        strike(bone(path), {0, -s}, prop(tag));
    }

    void seconds(float s) { game->seconds(s); }
};

// Hit points are (0.15 × (L² + T²) + 1) × q / 5000, and fracture points are q / 5000 × (T + L² +
// 1), both cut to whole numbers. With level 3, vehicle 2 and q = 10000 the sum of squares is 13,
// which gives 5.9 and so 5, while the fracture gives 24.
TEST(BodyScore, HitAndFracturePointsFollowLevelAndVehicle) {
    struct Case {
        int level, vehicle;
        float q;
        int hits, fractures;
    } cases[] = {
        {0, 0, 9999, 1, 1},                           // truncate(1.9998), truncate(1.9998 × 1)
        {0, 0, 4999, 0, 0},     {3, 2, 10000, 5, 24}, // (13 × 0.15 + 1) × 2 = 5.9; 2 × (2 + 9 + 1)
        {7, 0, 10000, 16, 402},                       // level 7 fractures weigh 200 instead of 49
        {6, 1, 10000, 13, 76},                        // (37 × 0.15 + 1) × 2 = 13.1; 2 × (1 + 36 + 1)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "L " << c.level << " T " << c.vehicle << " q " << c.q);
        EXPECT_EQ(Body::hitPoints(c.level, c.vehicle, c.q), c.hits);
        EXPECT_EQ(Body::fracturePoints(c.level, c.vehicle, c.q), c.fractures);
    }
    // Level numbers come from the store, so any int may arrive: squares past an int's range still
    // score by the formula, and the points stop at the largest int.
    EXPECT_NEAR(Body::hitPoints(46341, 0, 5000), 0.15 * 46341.0 * 46341.0, 100);
    EXPECT_EQ(Body::fracturePoints(46341, 0, 5000), std::numeric_limits<int>::max());
    EXPECT_EQ(Body::hitPoints(std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 10000),
              std::numeric_limits<int>::max());
}

TEST_F(Bones, SetUpTakesTheSharedServicesFromTheFigureAndHidesTheOverlay) {
    Body& b = body("spine1");
    EXPECT_EQ(b._forceBounce, 5);
    EXPECT_EQ(b._enemy.get(), enemy);
    EXPECT_EQ(b._eManager.get(), game->effects);
    EXPECT_EQ(b._iManager.get(), game->manager);
    EXPECT_EQ(b._game_controller.get(), game->bank);
    EXPECT_EQ(b._body.get(), bone("spine1").get<RigidBody>());
    // Hidden twice over, inactive and with alpha 0. A fracture later switches the overlay on and
    // fades it in from there.
    EXPECT_FALSE(b._bone->activeSelf());
    EXPECT_EQ(b._bone->get<Sprite>()->color.a, 0);
}

// Strength s against what happens, with squared speed q = s² (no fracture below s = 10).
TEST_F(Bones, ImpactStrengthThresholds) {
    struct Case {
        const char* tag;
        float s;
        bool released, pulse;
        int dust, blood, parts;
    } cases[] = {
        {"Concrete", 0.5f, false, false, 0, 0, 0}, // a soft touch of the ground does nothing at all
        {"Prop", 0.5f, true, false, 0, 0, 0},      // anything else releases however soft
        {"Concrete", 0.76f, false, true, 0, 0, 0},
        {"Concrete", 3, false, true, 1, 0, 0},
        {"Prop", 6, true, true, 1, 1, 0},
        {"Prop", 16, true, true, 1, 2, 1}, // blood where the bone was torn off, then at the contact
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " s = " << c.s);
        // A release, a pulse or a torn part would carry over into the next row, so every row gets
        // a new figure.
        build();
        strike("spine1/arm", c.s, c.tag);
        // The released column is compared with sleep, so here a true sleep means that the figure
        // has been let go.
        EXPECT_EQ(enemy->sleep, c.released);
        EXPECT_EQ(body("spine1/arm").attack, c.pulse);
        EXPECT_FLOAT_EQ(body("spine1/arm").silaUdara, c.s);
        EXPECT_EQ(game->count("Dust"), c.dust);
        EXPECT_EQ(game->count("Blood"), c.blood);
        EXPECT_EQ(game->manager->scoreBodyParts, c.parts);
    }
}

TEST_F(Bones, ATornBoneLosesItsHingeAndVanishesAfterFiveSeconds) {
    strike("spine1/arm", 16);
    EXPECT_EQ(game->manager->scoreBodyParts, 1);
    // The manager's frame is then called by hand, with no time passing, to turn the torn part into
    // run points.
    game->steps(2);
    game->manager->onFrame(0);
    EXPECT_EQ(game->manager->scorePart, 4) << "a torn part is worth 4 run points";
    SceneObject* arm = figure->find("spine1/arm");
    ASSERT_NE(arm, nullptr) << "the torn limb lies around for a while";
    EXPECT_EQ(arm->get<HingeJoint>(), nullptr);
    // Just over the five seconds, so the limb is gone by the time it is looked up.
    seconds(5.1f);
    EXPECT_EQ(figure->find("spine1/arm"), nullptr);

    strike("spine1", 16);
    EXPECT_EQ(game->manager->scoreBodyParts, 1) << "the root bone has no hinge and is never torn off";
}

// A missing blood template leaves out only the blood: the part still tears off and scores, the dust
// still shows and the pulse still scores the hit.
TEST_F(Bones, WithBloodOnButNoBloodTemplateEverythingButTheBloodHappens) {
    build(true, 7, 0); // level 7: a hit of q = 256 scores 0.43 points, its fracture 10
    // Cleared after build, because build creates a new game with its own effects.
    game->effects->_blood = nullptr;
    strike("spine1/arm", 16);
    EXPECT_EQ(game->manager->scoreBodyParts, 1);
    EXPECT_TRUE(body("spine1/arm").attack) << "the pulse runs";
    // 256 / 5000 × (0 + 200 + 1) = 10.29, cut to 10.
    EXPECT_EQ(game->manager->scorePerelomy, 10);
    EXPECT_EQ(game->count("Dust"), 1);

    // Strength 6 gives q = 36, which is too slow to fracture, so this strike adds only its dust.
    strike("spine1/leg", 6);
    EXPECT_EQ(game->count("Dust"), 2) << "a hard hit raises dust without the blood template too";
    EXPECT_TRUE(body("spine1/leg").attack);
    EXPECT_EQ(game->count("Blood"), 0);
}

TEST_F(Bones, WithBloodOffSawsAndHardHitsSpawnNoBloodButDustStill) {
    build(/*blood=*/false);
    // At 0.2 the touch is too weak for dust, so the single dust counted below comes from the arm.
    strike(bone("spine1/leg"), {0, -0.2f}, prop("Saw"));
    strike("spine1/arm", 16);
    EXPECT_EQ(game->count("Blood"), 0);
    EXPECT_EQ(game->count("Dust"), 1);
    EXPECT_EQ(game->manager->scoreBodyParts, 1);

    build(/*blood=*/true);
    strike(bone("spine1/leg"), {0, -0.2f}, prop("Saw"));
    EXPECT_EQ(game->count("Blood"), 1) << "a saw bleeds however soft the touch";
}

// Level 7 with vehicle 17 weighs hits and fractures enough for q ≈ 100 to score on both sides.
TEST_F(Bones, FractureStartsAboveHundredSquaredSpeed) {
    struct Case {
        float q;
        int hits, fractures;
        bool fractured;
    } cases[] = {
        {100.0f, 1, 0, false}, // (338 × 0.15 + 1) × 100 / 5000 = 1.03
        {100.5f, 1, 4, true},  // 100.5 / 5000 × (17 + 200 + 1) = 4.38
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.q);
        build(true, 7, 17);
        Body& b = body("spine1/leg");
        // The sequence runs up to its first wait as soon as it is started, which is why the points
        // can be read without running a frame.
        b.startSequence(b.RedAlert(c.q));
        EXPECT_EQ(game->manager->scoreUdary, c.hits);
        EXPECT_EQ(game->manager->scorePerelomy, c.fractures);
        EXPECT_EQ(b._bone->activeSelf(), c.fractured) << "the fracture overlay shows";
        EXPECT_EQ(enemy->live, !c.fractured) << "a fracture knocks the figure out";
        EXPECT_EQ(game->manager->slowMo, c.fractured);
    }
}

TEST_F(Bones, OnlyTheFirstFractureOfAFigureStartsSlowMotion) {
    Body& leg = body("spine1/leg");
    // At level 0 with vehicle 0 this scores 6000 / 5000 × 1 = 1.2, cut to 1. The arm's fracture
    // adds another, which makes the 2 expected below.
    leg.startSequence(leg.RedAlert(6000));
    EXPECT_TRUE(game->manager->slowMo);
    seconds(2); // slow motion is over after 0.5 s of game time
    ASSERT_FALSE(game->manager->slowMo);
    Body& arm = body("spine1/arm");
    arm.startSequence(arm.RedAlert(6000));
    EXPECT_EQ(game->manager->scorePerelomy, 2);
    EXPECT_FALSE(game->manager->slowMo) << "the figure was knocked out once already";
}

// The red starts at 0.3 and climbs by 0.025 per wait to 0.625 at index 13, then falls by the same
// step to 0.275 at index 27. 28 waits of 0.05 s make the 1.4 s.
TEST_F(Bones, TheRedPulseRunsTwentyEightWaitsThroughItsColours) {
    Body& leg = body("spine1/leg");
    Sprite& sprite = *bone("spine1/leg").get<Sprite>();
    Sprite& overlay = *leg._bone->get<Sprite>();
    const Color own = sprite.color;
    // Must come before the sequence starts, as the fracture of a live figure would set off slow
    // motion.
    enemy->live = false; // a knock-out would slow the pulse down
    leg.startSequence(leg.RedAlert(400));
    EXPECT_TRUE(leg._bone->activeSelf()) << "a fracture shows the overlay";

    // Starting the sequence has already set the first pulse colour, so it is recorded before any
    // frame runs.
    std::vector<float> reds{sprite.color.r};
    float brightest = 0;
    double started = game->time().time;
    double ended = -1;
    // Runs on past the 1.4 s, so that a colour change after the pulse would be caught too.
    while (game->time().time - started < 2) {
        // Frames of 1/40 s end every wait of 0.05 s after exactly two frames.
        game->loop.runFrame(0.025f);
        if (sprite.color.r != reds.back()) reds.push_back(sprite.color.r);
        brightest = std::max(brightest, overlay.color.a);
        if (!leg.attack && ended < 0) ended = game->time().time - started;
    }
    // Stops the test if there are too few entries, because indices up to 28 are read below.
    ASSERT_GE(reds.size(), 29u);
    EXPECT_EQ(reds.size(), 29u) << "28 pulse colours, then the bone's own";
    EXPECT_FLOAT_EQ(reds[0], 0.3f);
    EXPECT_NEAR(reds[1], 0.325f, 1e-5f);
    EXPECT_NEAR(reds[13], 0.625f, 1e-5f);
    EXPECT_NEAR(reds[14], 0.6f, 1e-5f);
    EXPECT_NEAR(reds[27], 0.275f, 1e-5f);
    EXPECT_EQ(reds[28], own.r);
    EXPECT_EQ(sprite.color, own);
    EXPECT_NEAR(ended, 1.4, 1e-3) << "1.4 s of game time";
    EXPECT_NEAR(brightest, 1, 1e-5f) << "the fracture overlay fades in and out";
    EXPECT_FALSE(leg._bone->activeSelf());
    EXPECT_EQ(overlay.color.a, 0);
}

TEST_F(Bones, SlowMotionStretchesThePulse) {
    game->manager->PlaySlowMo();
    game->steps(1);
    Body& leg = body("spine1/leg");
    // A q of 50 stays under the fracture limit, so only the slow motion asked for above is at
    // work.
    leg.startSequence(leg.RedAlert(50));
    game->loop.runFrame(1.0f); // 0.3 s of game time at the default strength
    EXPECT_TRUE(leg.attack);
    EXPECT_FALSE(leg._bone->activeSelf()) << "no fracture below q = 100";
}

TEST_F(Bones, ASecondHitWhilePulsingScoresNothingAndSpawnsNoContactEffects) {
    build(true, 5, 0); // hit points of 4.75 × q / 5000
    // Strength 6 raises dust and blood, but q is only 36, so the hit points, 4.75 × 36 / 5000, are
    // cut to 0.
    strike(bone("spine1/leg"), {0, -6}, prop("Prop"), {0, 1});
    int hits = game->manager->scoreUdary;
    int blood = game->count("Blood"), dust = game->count("Dust");
    ASSERT_EQ(blood, 1);
    // The sideways speed lies across the normal, so it leaves the strength at 6 and lifts q to
    // 3600 + 36. On a bone that was not pulsing this would score 3 hit points and 18 fracture
    // points, so the unchanged counters do show that the hit was ignored.
    strike(bone("spine1/leg"), {-60, -6}, prop("Prop"), {0, 1}); // s = 6, q = 3636
    EXPECT_EQ(game->manager->scoreUdary, hits);
    EXPECT_EQ(game->manager->scorePerelomy, 0);
    EXPECT_EQ(game->count("Blood"), blood);
    EXPECT_EQ(game->count("Dust"), dust);

    strike(bone("spine1/arm"), {-60, -6}, prop("Prop"), {0, 1});
    EXPECT_EQ(game->manager->scoreUdary, hits + Body::hitPoints(5, 0, 3636))
        << "another bone of the same figure scores normally";
    EXPECT_EQ(game->manager->scorePerelomy, Body::fracturePoints(5, 0, 3636));
}

TEST_F(Bones, AnImpactAboveTwoDropsAHangingFigure) {
    auto tree = RagdollGame::figureTree({0, 0});
    // The flag and the rope are put on the loose tree, so the figure is already hanging when it
    // enters the game. figure and enemy then switch to it, and the helpers no longer reach the one
    // from SetUp.
    tree->get<Enemy>()->hang = true;
    auto& rope = tree->find("spine1")->add<DistanceJoint>();
    rope.connectedAnchor = {0, 5};
    figure = &game->add(std::move(tree));
    enemy = figure->get<Enemy>();
    game->steps(1);
    strike("spine1/arm", 1.5f);
    EXPECT_TRUE(enemy->hang);
    // Strikes the leg because the arm is still pulsing from the strike before.
    strike("spine1/leg", 2.5f);
    EXPECT_FALSE(enemy->hang);
    game->steps(1);
    EXPECT_EQ(bone("spine1").get<DistanceJoint>(), nullptr);
}

TEST_F(Bones, AFixedJointLetsGoAtTheEndOfAPulseAfterAnImpactAboveOne) {
    for (float s : {0.9f, 1.2f}) {
        SCOPED_TRACE(s);
        build();
        bone("spine1/arm").add<FixedJoint>();
        game->steps(1);
        Body& arm = body("spine1/arm");
        // Set by hand in place of a strike, so that only the strength decides whether the joint
        // goes. The q of 1 passed below is far too low for a fracture.
        arm.silaUdara = s;
        arm.startSequence(arm.RedAlert(1));
        // Outlasts the 1.4 s pulse, at whose end the joint is let go.
        seconds(2);
        EXPECT_EQ(bone("spine1/arm").get<FixedJoint>() != nullptr, s <= 1);
    }
}

TEST_F(Bones, OilSetsABoneOnFireForFiveSeconds) {
    auto& oil = game->scene().createObject("Oil");
    oil.tag = "Oil";
    auto& patch = oil.add<BoxCollider>();
    patch.isTrigger = true;
    Body& leg = body("spine1/leg");
    // The handler is called directly with the patch, so the bone does not have to be moved into
    // the oil.
    leg.onTriggerEnter(patch);
    ASSERT_TRUE(leg._fire);
    EXPECT_EQ(leg._fire->parent(), &bone("spine1/leg"));
    EXPECT_EQ(leg._fire->localPosition(), Vec3{});
    // Kept to show that a second touch leaves the same flame in place and does not swap it for a
    // new one.
    SceneObject* first = leg._fire.get();
    leg.onTriggerEnter(patch);
    EXPECT_EQ(leg._fire.get(), first) << "a burning bone does not catch fire again";
    EXPECT_EQ(game->count("StickFire"), 1);
    // Once the flame object is gone the reference reads as empty, and that is what allows the bone
    // to catch fire again.
    seconds(5.1f);
    EXPECT_FALSE(leg._fire);
    leg.onTriggerEnter(patch);
    EXPECT_TRUE(leg._fire) << "once the flame is gone it can burn again";
}

TEST_F(Bones, AFallenFigureHasItsSpinePushedUpOnce) {
    auto tree = RagdollGame::figureTree({0, 0});
    // Both flags are set before the figure is added, since the push happens as it enters the game.
    tree->get<Enemy>()->_fallen = true;
    tree->get<Enemy>()->noStatic = true;
    figure = &game->add(std::move(tree));
    game->steps(1);
    // Still moving up after a full step, so the push outweighs gravity.
    EXPECT_GT(bone("spine1").get<RigidBody>()->velocity().y, 0);
    EXPECT_FALSE(figure->get<Enemy>()->live) << "a fallen figure's first hit never counts";
}

} // namespace
