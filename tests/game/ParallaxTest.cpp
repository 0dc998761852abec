// Background layers that follow the camera at their own depth, the lantern pin, and the frame-rate
// overlays' measuring windows.
#include <gtest/gtest.h>

#include "game/ui/FrameRateGui.h"
#include "game/ui/LanternFixer.h"
#include "game/ui/NewParallax.h"
#include "game/ui/Paralax.h"
#include "platform/render/Camera.h"
#include "tests/support/TestGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

struct Background : ::testing::Test {
    TestGame game;
    SceneObject* camera = nullptr;

    void SetUp() override {
        camera = &game.scene().createObject("Main Camera");
        camera->tag = "MainCamera";
        camera->add<Camera>();
        camera->setPosition({22, 7, -10});
    }
};

TEST_F(Background, EachLayerMovesByItsFactorAndSitsAtTheOriginWhileTheCameraIsAtItsStart) {
    auto& holder = game.scene().createObject("Layers");
    auto& paralax = holder.add<Paralax>();
    std::vector<SceneObject*> layers;
    for (int i = 0; i < 5; ++i) {
        layers.push_back(&game.scene().createObject("Layer" + std::to_string(i)));
        layers.back()->setPosition({3, 4, 0});
        paralax.layers.emplace_back(layers.back());
    }
    game.frames(1);
    EXPECT_EQ(paralax._cam.get(), camera) << "the main camera when none is given";
    EXPECT_EQ(paralax._camStartPos, Vec3(22, 7, -10));
    for (SceneObject* layer : layers)
        EXPECT_EQ(layer->position(), Vec3(0, 0, 0)) << layer->name;

    camera->setPosition({62, 3, -10});
    game.frames(1);
    const float factors[] = {0.025f, 0.075f, 0.275f, 0.775f, 1.725f};
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(layers[i]->position().x, -40 * factors[i], 1e-4f) << i;
        EXPECT_NEAR(layers[i]->position().y, 4 * factors[i], 1e-4f) << i;
    }
    camera->setPosition({22, 7, -10});
    game.frames(1);
    for (SceneObject* layer : layers)
        EXPECT_EQ(layer->position(), Vec3(0, 0, 0)) << "back at the start, back at the origin";
}

TEST_F(Background, UnderAFollowingBackgroundAFarLayerKeepsItsPlaceOnScreenAndANearOneAlmostTheGrounds) {
    // The level's arrangement: the background travels with the camera and places its layers.
    auto& back = game.scene().createObject("Background");
    auto& follow = back.add<NewParallax>();
    auto& paralax = back.add<Paralax>();
    SceneObject& sky = game.scene().createObject("Sky", &back);
    SceneObject& hills = game.scene().createObject("Hills", &back);
    auto& picture = hills.add<MeshRenderer>();
    picture.sortingOrder = 3;
    follow._layers.emplace_back(&picture);
    paralax.layers = {Ref<SceneObject>(&sky), Ref<SceneObject>(), Ref<SceneObject>(),
                      Ref<SceneObject>(&hills)};
    game.frames(1);
    EXPECT_EQ(picture.sortingOrder, -50) << "drawn behind everything";
    EXPECT_EQ(back.position(), Vec3(22, 7, 0));

    camera->setPosition({122, 9, -10});
    game.frames(1);
    EXPECT_EQ(back.position(), Vec3(122, 9, 0));
    EXPECT_NEAR(picture.textureOffset.x, -0.025f * 122, 1e-4f);
    EXPECT_NEAR(picture.textureOffset.y, -0.025f * 9, 1e-4f);
    // On screen (relative to the camera) the ground moved 100 to the left; the layers by their factors.
    EXPECT_NEAR(sky.position().x - camera->position().x, -100 * 0.025f, 1e-3f);
    EXPECT_NEAR(hills.position().x - camera->position().x, -100 * 0.775f, 1e-3f);
    EXPECT_NEAR(hills.position().y - camera->position().y, -2 * 0.775f, 1e-3f);
}

TEST(LanternFixer, KeepsItsPlaceOnTheParentAndTurnsOnlyWithTheTarget) {
    TestGame game;
    auto& arm = game.scene().createObject("Arm");
    auto& target = game.scene().createObject("Target");
    target.setRotation(10);
    auto& lantern = game.scene().createObject("Lantern", &arm);
    lantern.setLocalPosition({1, -2, 3});
    lantern.setRotation(25);
    auto& fixer = lantern.add<LanternFixer>();
    fixer.DirectionTarget = &target;
    game.frames(1);
    EXPECT_EQ(fixer.mInitZ, 3);
    EXPECT_NEAR(fixer.mInitAngleDelta.z, 15, 1e-4f);

    lantern.setLocalPosition({5, 5, 9}); // knocked about
    lantern.setRotation(-70);
    arm.setPosition({10, 0, 0});
    arm.setRotation(40); // the parent turns: the lantern must not
    target.setRotation(30);
    game.frames(1);
    EXPECT_NEAR(lantern.localPosition().x, 1, 1e-4f);
    EXPECT_NEAR(lantern.localPosition().y, -2, 1e-4f);
    EXPECT_NEAR(lantern.position().z, 3, 1e-4f);
    EXPECT_NEAR(lantern.rotation(), 45, 1e-3f) << "the target's 30 and the 15 it was ahead";
}

TEST(FrameRate, TheLabelHoldsForHalfASecondThenShowsTheWindowsMean) {
    TestGame game;
    auto& gui = game.scene().createObject("FrameRate").add<CarGUI>();
    game.frames(1, 0.1f); // set-up frame
    gui.fpsTimeLeft = 0.5f;
    gui.fpsAccum = 0;
    gui.fpsFrames = 0;
    gui.fps = 0;
    // Three frames of 0.1 s (10 per second), then two of 0.2 s (5): the window ends on the fifth.
    for (float dt : {0.1f, 0.1f, 0.1f, 0.1f}) {
        game.frames(1, dt);
        EXPECT_EQ(gui.fpsLabel(), "FPS: 0.0") << "held until the window is over";
    }
    game.frames(1, 0.2f);
    EXPECT_NEAR(gui.fps, (4 * 10 + 5) / 5.0f, 1e-3f) << "the mean of the per-frame rates";
    EXPECT_EQ(gui.fpsLabel(), "FPS: 9.0");
    EXPECT_EQ(gui.fpsFrames, 0);
    EXPECT_FLOAT_EQ(gui.fpsTimeLeft, 0.5f) << "a fresh window, not 0.5 added to what was left";

    // Slow motion does not slow the readout's rate: the real frames still come 30 a second.
    game.time().setTimeScale(0.5f);
    for (int i = 0; i < 40; ++i)
        game.frames(1, 1.0f / 30);
    EXPECT_NEAR(gui.fps, 30, 0.01f);

    // Paused: frames of no game time neither count nor end the window, and the last value stays.
    game.time().setTimeScale(0);
    float shown = gui.fps;
    int counted = gui.fpsFrames;
    for (int i = 0; i < 100; ++i)
        game.frames(1, 1.0f / 60);
    EXPECT_EQ(gui.fps, shown);
    EXPECT_EQ(gui.fpsFrames, counted);
    EXPECT_TRUE(std::isfinite(gui.fps));
}

} // namespace
