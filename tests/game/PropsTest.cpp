/*
 * Checks when a prop reacts to what touches it: oil sets it alight for a limited time, and a fast
 * enough hit frees it from its fixed joint. The pinned cases go through one helper template that
 * builds a new world per hit, throws a ball at the prop and reports whether the joint still holds,
 * so no table row affects the next. Gravity is off in these worlds, which leaves the ball's speed
 * as what decides the outcome.
 */
#include <gtest/gtest.h>

#include "game/hazards/Flammable.h"
#include "game/hazards/Furniture.h"
#include "game/hazards/ItemsUp.h"
#include "platform/physics/FixedJoint.h"
#include "tests/support/HazardGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

TEST(Props, OilLightsOneFireAtATimeThatMovesWithTheProp) {
    HazardGame game;
    game.world.setGravity({0, 0});
    SceneObject& oil = game.scene().createObject("Oil");
    oil.tag = "Oil";
    auto& patch = oil.add<BoxCollider>();
    patch.setTrigger(true);
    patch.setSize({2, 2});
    SceneObject& crate = game.box({10, 0}, {1, 1}, BodyType::Dynamic, "Crate");
    auto& flammable = crate.add<Flammable>();
    game.steps(2);

    // Two steps on each side give the trigger contact time to be noticed and then to end, so the
    // next dip counts as a new entry.
    auto dip = [&] {
        crate.setPosition({0, 0, 0});
        game.steps(2);
        crate.setPosition({10, 0, 0});
        game.steps(2);
    };
    dip();
    ASSERT_TRUE(flammable._fire);
    EXPECT_EQ(flammable._fire->parent(), &crate);
    EXPECT_EQ(flammable._fire->localPosition(), Vec3{});
    dip();
    EXPECT_EQ(game.count("VehicleFire"), 1) << "oil on a burning prop changes nothing";
    game.seconds(5);
    EXPECT_EQ(game.count("VehicleFire"), 0) << "burnt out after 5 s";
    dip();
    EXPECT_EQ(game.count("VehicleFire"), 1) << "and lit again by the next oil";
}

// A pinned prop in an empty world, hit head-on by a ball of `tag` at `speed`.
struct PinnedHit {
    const char* tag;
    float speed;
    bool presetLoose; // `disconnect` set in the scene
    bool loose;
};

template <class Prop>
bool hitPinned(const PinnedHit& h, const char* propTag) {
    HazardGame game;
    game.world.setGravity({0, 0});
    SceneObject& prop = game.box({0, 0}, {1, 1}, BodyType::Dynamic, "Prop");
    prop.tag = propTag;
    prop.add<FixedJoint>();
    auto& component = prop.add<Prop>();
    if constexpr (std::is_same_v<Prop, Furniture>) component.disconnect = h.presetLoose;
    SceneObject& ball = game.ball({-3, 0}, 0.4f);
    ball.tag = h.tag;
    game.steps(2);
    ball.get<RigidBody>()->setVelocity({h.speed, 0});
    // The ball covers about 2.1 units before contact (3 less its radius 0.4 and half the box), so
    // even at 2.2 units/s it arrives after about 0.95 s.
    game.seconds(1);
    auto* joint = prop.get<FixedJoint>();
    // A joint that was removed and one that was merely switched off both count as loose.
    return !joint || !joint->isActive();
}

TEST(Props, FurnitureBreaksLooseAboveTheSquaredSpeedOfFiveFromAnythingButFurniture) {
    // The limit lies between 2.2² = 4.84 and 2.3² = 5.29. In the last row `disconnect` is already
    // set, so even a hit at 20 leaves the joint holding.
    PinnedHit hits[] = {
        {"Untagged", 2.2f, false, false},
        {"Untagged", 2.3f, false, true},
        {"Furniture", 20, false, false},
        {"Untagged", 20, true, false},
    };
    for (auto h : hits)
        EXPECT_EQ(hitPinned<Furniture>(h, "Furniture"), h.loose) << h.tag << " at " << h.speed;

    // Once loose it stays loose, and the joint is only switched off.
    HazardGame game;
    game.world.setGravity({0, 0});
    SceneObject& prop = game.box({0, 0});
    prop.add<FixedJoint>();
    auto& furniture = prop.add<Furniture>();
    SceneObject& ball = game.ball({-3, 0}, 0.4f);
    game.steps(2);
    ball.get<RigidBody>()->setVelocity({5, 0});
    game.seconds(1);
    EXPECT_TRUE(furniture.disconnect);
    ASSERT_NE(prop.get<FixedJoint>(), nullptr);
    EXPECT_FALSE(prop.get<FixedJoint>()->enabled());
}

TEST(Props, AHeldItemComesLooseAboveSixFromAnythingButTheVehicle) {
    // Exactly 6 must not free the item, so the comparison is strict.
    PinnedHit hits[] = {
        {"Vechicle", 20, false, false},
        {"Untagged", 6, false, false},
        {"Untagged", 6.1f, false, true},
    };
    for (auto h : hits)
        EXPECT_EQ(hitPinned<Items::Up>(h, "Untagged"), h.loose) << h.tag << " at " << h.speed;
}

} // namespace
