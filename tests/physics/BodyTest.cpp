#include <gtest/gtest.h>

#include "platform/physics/CapsuleCollider.h"
#include "tests/support/ContactProbe.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace testing_support;

namespace {

struct Bodies : ::testing::Test {
    PhysicsSandbox game;
};

TEST_F(Bodies, ABoxComesToRestOnAChainGroundAndSleeps) {
    game.ground();
    SceneObject& box = game.box({0, 3});
    auto& body = *box.get<RigidBody>();
    game.seconds(4);
    EXPECT_NEAR(box.position().y, 0.5f, 0.02f);
    EXPECT_NEAR(box.position().x, 0, 1e-3f);
    EXPECT_NEAR(box.rotation(), 0, 0.1f);
    EXPECT_LT(body.velocity().length(), 1e-3f);
    EXPECT_FALSE(body.isAwake());
}

} // namespace
