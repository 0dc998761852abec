/*
 * Moves a follow camera through simulated frames and checks its zoom, its resting place and its
 * look-ahead, then checks the smoothing function by itself. The Follow fixture starts with null
 * pointers, so a test must call build() before it touches target or follow. After that a test
 * moves the target, runs frames and reads the camera's position and look-ahead. Tests that compare
 * settings or frame rates make a new GameFixture for each run, so no state passes from one run to
 * the next.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/Prefs.h"
#include "game/camera/Camera2DFollow.h"
#include "game/camera/SmoothDamp.h"
#include "platform/render/Camera.h"
#include "tests/support/GameFixture.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

struct Follow : ::testing::Test {
    GameFixture game;
    SceneObject* target = nullptr;
    Camera2DFollow* follow = nullptr;

    // The camera starts as a child of a rig, so that its detaching can be observed, and the single
    // frame at the end completes set-up before a test reads anything.
    void build(bool menu = false) {
        target = &game.scene().createObject("vehicle");
        SceneObject& rig = game.scene().createObject("rig");
        SceneObject& cam = rig.createChild("camera");
        cam.setLocalPosition({0, 0, -10});
        cam.add<Camera>();
        follow = &cam.add<Camera2DFollow>();
        follow->target = target;
        follow->isMainMenu = menu;
        game.frames(1);
    }
    float halfHeight() const { return follow->object().get<Camera>()->halfHeight; }
};

TEST_F(Follow, ZoomComesFromTheStoredSetting) {
    struct Case {
        bool stored;
        float slider, size;
    };
    // A stored slider value gives the size 34 - slider: 9 becomes 25, 25 becomes 9 and 17 stays
    // 17. With nothing stored the size is 17.
    for (Case c : {Case{false, 0, 17}, Case{true, 9, 25}, Case{true, 25, 9}, Case{true, 17, 17}}) {
        GameFixture fresh;
        if (c.stored) fresh.prefs.setFloat(keys::cameraZoom, c.slider);
        auto& cam = fresh.scene().createObject("cam");
        cam.add<Camera>();
        cam.add<Camera2DFollow>();
        fresh.frames(1);
        EXPECT_EQ(cam.get<Camera>()->halfHeight, c.size);
        // The key may exist in a case that stored it itself; in the first case it must still be
        // missing after the frame.
        EXPECT_FALSE(fresh.prefs.hasKey(keys::cameraZoom) && !c.stored) << "the camera never stores the zoom";
    }
}

TEST_F(Follow, SetUpDetachesTheCameraAndKeepsItsDepthOffset) {
    build();
    EXPECT_EQ(follow->object().parent(), nullptr);
    EXPECT_EQ(follow->m_OffsetZ, -10);
    EXPECT_EQ(halfHeight(), 17);
}

TEST_F(Follow, SettlesOnAStillTargetWithoutOvershoot) {
    build();
    target->setPosition({20, 5, 0});
    game.frames(1); // the jump sets a look-ahead, which then returns to zero
    float maxX = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        game.frames(1);
        maxX = std::max(maxX, follow->object().position().x);
    }
    EXPECT_NEAR(follow->object().position().x, 20, 0.05f);
    EXPECT_NEAR(follow->object().position().y, 5, 0.05f);
    // The 3 is the full look-ahead distance, the same as the -3 in the next test, so the camera
    // may briefly pass 20 but not 23.
    EXPECT_LE(maxX, 20 + 3 + 1e-3f) << "never beyond the goal plus the look-ahead";
    EXPECT_EQ(follow->m_LookAheadPos, Vec3(0, 0, 0));
}

TEST_F(Follow, LooksAheadOnlyBeyondTheThreshold) {
    build();
    for (int i = 0; i < 5; ++i) {
        target->setPosition(target->position() + Vec3{-0.5f, 0, 0});
        game.frames(1);
    }
    EXPECT_EQ(follow->m_LookAheadPos, Vec3(-3, 0, 0));
    Vec3 before = follow->m_LookAheadPos;
    // The comparison with the threshold is strict. The look-ahead therefore starts back from -3
    // towards 0, which shows as a larger x.
    target->setPosition(target->position() + Vec3{follow->lookAheadMoveThreshold, 0, 0});
    game.frames(1);
    EXPECT_GT(follow->m_LookAheadPos.x, before.x) << "exactly the threshold sets nothing new and shrinks";
}

TEST(SmoothDamp, ApproachesMonotonicallyAtAnyFrameTime) {
    for (float dt : {1 / 240.0f, 1 / 60.0f, 0.1f, 0.5f}) {
        float x = 0, v = 0, last = 0;
        // At the shortest frame time, 2000 steps are about 8.3 s, enough to come within 0.001 of
        // 10.
        for (int i = 0; i < 2000; ++i) {
            x = smoothDamp(x, 10, v, 1.0f, dt);
            ASSERT_GE(x, last);
            ASSERT_LE(x, 10.0f);
            last = x;
        }
        EXPECT_NEAR(x, 10, 1e-3f) << dt;
    }
}

TEST(MenuCamera, SettlesOffItsTargetAtTheSamePlaceWhateverTheFrameRate) {
    auto settle = [](float frameTime) {
        GameFixture game;
        SceneObject& target = game.scene().createObject("target");
        SceneObject& cam = game.scene().createObject("camera");
        cam.add<Camera>();
        auto& follow = cam.add<Camera2DFollow>();
        follow.target = &target;
        follow.isMainMenu = true;
        follow.damping = 0.1f;
        // Each rate runs for 20 s: 600, 1200 or 2880 frames. Rounding matters because a plain cast
        // could drop a frame when the quotient lands just below a whole number.
        game.frames(static_cast<int>(std::lround(20 / frameTime)), frameTime);
        return cam.position() - target.position();
    };
    Vec3 at60 = settle(1 / 60.0f), at144 = settle(1 / 144.0f), at30 = settle(1 / 30.0f);
    EXPECT_EQ(at60.z, 0);
    EXPECT_GT(at60.x, 10) << "off the target by more than one frame's (10, 5)";
    EXPECT_NEAR(at60.y, at60.x / 2, 0.5f);
    for (Vec3 other : {at144, at30}) {
        EXPECT_NEAR(other.x, at60.x, 0.2f * at60.x) << "a faster or slower display frames the menu alike";
        EXPECT_NEAR(other.y, at60.y, 0.2f * at60.y);
    }
}

} // namespace
