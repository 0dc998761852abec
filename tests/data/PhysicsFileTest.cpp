// A figure read from a file with the real physics components: each copy's joints hold its own bones.
#include <gtest/gtest.h>

#include "platform/data/TemplateLibrary.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"
#include "platform/runtime/EngineTypes.h"
#include "tests/support/PhysicsSandbox.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using namespace testing_support;

namespace {

// Reads one figure with rigid bodies, colliders and a hinge, puts two copies into a physics scene,
// and checks them before and after two simulated seconds. The pointer checks come first, since
// they show directly which bone a hinge holds; the distances afterwards show how the figures
// behave once they move. The sandbox is declared after the library, so the copies go before the
// template they came from.
const char* const kPhysicsFigure = R"({
  "name": "Figure", "tag": "Enemy",
  "children": [{
    "name": "spine1", "layer": 12,
    "components": [{"RigidBody": {"mass": 2}}, {"CapsuleCollider": {"size": [0.3, 1]}}],
    "children": [{
      "name": "arm", "position": [0, -0.8],
      "components": [{"RigidBody": {"mass": 0.5, "bodyType": "Dynamic"}}, {"CapsuleCollider": {"size": [0.2, 0.6]}},
                     {"HingeJoint": {"connectedBody": "..", "anchor": [0, 0.3], "useLimits": true,
                                     "lowerAngle": -10, "upperAngle": 10}}]
    }]
  }]
})";

TEST(PhysicsFiles, EachCopysJointHoldsItsOwnBones) {
    TempAssets assets;
    ComponentRegistry registry;
    registerEngineTypes(registry);
    TemplateLibrary library(registry, assets.path() / "templates");
    const SceneObject* figure = library.addFromText("figures/test", kPhysicsFigure);
    ASSERT_NE(figure, nullptr) << describeAll(library.problems());

    PhysicsSandbox game;
    game.ground(0);
    SceneObject& left = game.scene().instantiate(*figure, {-3, 3, 0});
    SceneObject& right = game.scene().instantiate(*figure, {3, 3, 0});
    for (SceneObject* copy : {&left, &right}) {
        auto* hinge = copy->find("spine1/arm")->get<HingeJoint>();
        EXPECT_EQ(hinge->connectedBody.get(), copy->find("spine1")->get<RigidBody>());
        EXPECT_EQ(hinge->lowerAngle, -10);
        EXPECT_EQ(copy->find("spine1")->get<RigidBody>()->mass, 2);
    }
    game.seconds(2);
    // Both fell to the ground and each arm stayed on its own figure's shoulder.
    for (SceneObject* copy : {&left, &right}) {
        Vec2 spine = copy->find("spine1")->position().xy();
        Vec2 arm = copy->find("spine1/arm")->position().xy();
        EXPECT_LT(spine.y, 1.5f);
        // The arm starts 0.8 from the spine, so 1.2 leaves 0.4 of slack for movement at the joint;
        // the two figures start 6 apart.
        EXPECT_LT((arm - spine).length(), 1.2f) << copy->name;
        // The accepted ranges, -4.5 to -1.5 and 1.5 to 4.5, do not overlap, so neither figure can
        // have been dragged across to the other.
        EXPECT_NEAR(spine.x, copy == &left ? -3 : 3, 1.5f);
    }
}

} // namespace
