// Bodies on screen: drawn between physics steps, and the physics debug view.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/runtime/PhysicsStage.h"
#include "platform/runtime/PhysicsView.h"
#include "tests/support/PresentedGame.h"

using namespace platform;
using namespace testing_support;

namespace {

// world is declared before view because view is built on it. The engine and the renderer belong to
// the base, which is constructed first and destroyed last.
struct PhysicsOnScreen : PresentedGame {
    PhysicsWorld world;
    PhysicsView view{world};
    PhysicsOnScreen() {
        attachPhysics(engine, loop, world);
        view.attach(renderer());
    }
    // Detaching and shutting down happen here because world and view are destroyed before the
    // base: left to the base's destructor, the engine would shut down after they are gone.
    ~PhysicsOnScreen() {
        PhysicsView::detach(renderer());
        engine.shutdown();
    }
};

// The mean x of the red pixels in a row.
float redCentre(const Pixels& px, int row) {
    float sum = 0;
    int n = 0;
    for (int x = 0; x < px.width; ++x) {
        if (px.distance(x, row, {1, 0, 0, 1}) < 0.1f) sum += static_cast<float>(x), ++n;
    }
    // No column has the number -1, so a box missing from the picture does not pass for one drawn
    // at the left edge.
    return n ? sum / static_cast<float>(n) : -1;
}

TEST(PhysicsView, BodiesAreDrawnBetweenTheirLastTwoStepsAndLogicSeesTheLast) {
    PhysicsOnScreen game;
    game.world.setGravity({0, 0});
    auto& cam = game.scene().createObject("Camera");
    cam.setPosition({0, 0, -10});
    cam.add<Camera>().halfHeight = 5; // 36 pixels per unit on the 640 x 360 frame
    auto& box = game.scene().createObject("Box");
    // The box is inactive while it is put together and switched on once sprite, collider and body
    // are all there.
    box.setActive(false);
    box.add<Sprite>().color = {1, 0, 0, 1};
    box.add<BoxCollider>();
    auto& body = box.add<RigidBody>();
    box.setActive(true);
    body.setVelocity({10, 0}); // 0.2 units, 7.2 pixels, per 0.02 s step
    // With frames of 1/60 s, seven make 0.1167 s: five steps of 0.02 s and about 0.83 of a sixth,
    // well inside the limits below.
    game.frames(7);
    ASSERT_GT(game.time().interpolation(), 0.1f);
    ASSERT_LT(game.time().interpolation(), 0.9f);

    float logicX = box.position().x;
    // An alpha of 0 draws the step before the last and 1 the last. Row 180 is the middle of the
    // picture, where the box stays because gravity is off.
    auto drawnAt = [&](float alpha) {
        game.renderer().draw(game.scene(), alpha);
        return redCentre(Pixels{640, 360, game.renderer().canvas().readPixels()}, 180);
    };
    float previous = drawnAt(0), halfway = drawnAt(0.5f), last = drawnAt(1);
    EXPECT_NEAR(last - previous, 7.2f, 0.6f);
    EXPECT_NEAR(halfway, (previous + last) / 2, 0.6f);
    // The camera looks at x = 0 in column 320, so a body at x = 1 belongs in column 356.
    EXPECT_NEAR(last, 320 + logicX * 36, 1.2f) << "the last step is where the game has the body";
    EXPECT_EQ(box.position().x, logicX) << "drawing leaves the game's transform alone";
}

TEST(PhysicsView, TheDebugViewDrawsTheCollidersWhenShown) {
    PhysicsOnScreen game;
    auto& cam = game.scene().createObject("Camera");
    cam.add<Camera>().halfHeight = 5;
    // Both colours are black so that an empty picture counts no bright pixel.
    cam.get<Camera>()->background = cam.get<Camera>()->horizon = {0, 0, 0, 1};
    auto& ground = game.scene().createObject("Ground");
    ground.setActive(false);
    // At 36 pixels per unit this covers 144 x 36 pixels, columns 248 to 392 and rows 162 to 198,
    // inside the area counted below.
    ground.add<BoxCollider>().size = {4, 1};
    ground.setActive(true);
    game.frames(1);
    auto bright = [](const Pixels& px) {
        int n = 0;
        for (int y = 150; y < 210; ++y)
            for (int x = 240; x < 400; ++x)
                n += px.at(x, y).r + px.at(x, y).g + px.at(x, y).b > 0.3f;
        return n;
    };
    EXPECT_EQ(bright(game.draw()), 0);
    game.renderer().showDebug = true;
    // Even an outline one pixel wide would have about 360 pixels, so the limit does not depend on
    // the shape being filled.
    EXPECT_GT(bright(game.draw()), 200);
}

} // namespace
