/*
 * Checks a tank gun and its bullets: firing and reloading, the fill of the fire button, flight,
 * and what a bullet hits or passes through. A test places a gun and obstacles along the x axis,
 * taps the fire input and advances a counted number of physics steps. With steps of 0.02 s and a
 * bullet speed of 500 units/s a bullet covers 10 units per step, and the step counts and positions
 * below rest on that.
 */
#include <gtest/gtest.h>

#include "game/vehicles/Bullet.h"
#include "game/vehicles/Panzer.h"
#include "platform/ui/Image.h"
#include "tests/support/HazardGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// A gun on an open range with the HUD's fire button.
struct Range {
    // Kept apart from the gtest fixture so that a test can also create extra ranges of its own,
    // one per case.
    HazardGame game;
    Image* fill = nullptr;

    Range() {
        // The HUD's fire button, hidden before the start, its picture on a child.
        SceneObject& button = game.scene().createObject("Fire");
        fill = &button.createChild("Picture").add<Image>();
        button.setActive(false);
        game.manager->_btnFire = &button;
    }

    Panzer& gun(Vec2 at, float rotation = 0) {
        SceneObject& o = game.scene().createObject("Gun");
        o.setPosition({at, 0});
        o.setRotation(rotation);
        auto& audio = o.add<AudioSource>();
        audio.clip = "shot";
        // The sound must wait for a shot instead of playing as soon as the gun is created.
        audio.playOnCreate = false;
        return o.add<Panzer>();
    }

    SceneObject& wall(float x, float width = 0.2f, BodyType type = BodyType::Static) {
        return game.box({x, 0}, {width, 6}, type, "Wall");
    }

    SceneObject* bullet() { return game.scene().findByName("Bullet"); }

    // Where the explosion of the first burst was made.
    Vec2 burstAt() {
        SceneObject* e = game.scene().findByName("Explosion");
        // With no explosion the far-off point makes the caller's distance check fail, without
        // reading a null object.
        return e ? e->position().xy() : Vec2{1e9f, 1e9f};
    }
};

struct TankGun : Range, ::testing::Test {};

TEST_F(TankGun, TheGunStartsReadyAndDropsPressesWhileItReloads) {
    Panzer& g = gun({0, 0});
    game.script.tap("Boom");
    game.steps(1);
    EXPECT_EQ(game.count("Bullet"), 1) << "a press in the first frame fires";
    EXPECT_EQ(game.count("MuzzleFlash"), 1);
    game.seconds(0.5f);
    game.script.tap("Boom");
    game.steps(1);
    EXPECT_EQ(game.count("Bullet"), 1) << "0.5 s later the gun is still reloading";
    game.seconds(0.6f);
    game.script.tap("Boom");
    game.steps(1);
    EXPECT_EQ(game.count("Bullet"), 2) << "1.1 s after the first shot it fires again";
    // A timer near zero shows that this very press fired. Had the press at 0.5 s been kept, the
    // gun would have shot at 1 s and the timer would already stand above 0.1.
    EXPECT_LT(g.timer, 0.05f);
    game.seconds(1.6f);
    EXPECT_EQ(game.count("MuzzleFlash"), 0) << "flashes last 1.5 s";
}

TEST_F(TankGun, TheFireButtonFillsWithTheTimeSinceTheShotThenStaysFull) {
    Panzer& g = gun({0, 0});
    game.steps(1);
    EXPECT_EQ(g._img_fire.get(), fill) << "found under the hidden button";
    game.script.tap("Boom");
    game.steps(1);
    game.seconds(0.24f);
    // Twelve steps after the shot's own step put the fill at 0.24 or 0.26, depending on whether
    // that first step counts, and the tolerance takes in both.
    EXPECT_NEAR(fill->fillAmount, 0.25f, 0.011f);
    game.seconds(2);
    // The timer grows by 0.02 a step and halts once it has passed 1, so it may end slightly above
    // 1 but must not grow further.
    float full = fill->fillAmount;
    EXPECT_GT(full, 1);
    EXPECT_LT(full, 1.03f) << "the timer stops just past 1";
    game.seconds(1);
    EXPECT_EQ(fill->fillAmount, full);
}

TEST_F(TankGun, InHalfSpeedSlowMotionReloadingTakesTwoRealSeconds) {
    game.manager->slowMo = true;
    // Strength 1.5 gives a time scale of 2 - 1.5 = 0.5.
    game.manager->_slowMo = 1.5f;
    gun({0, 0});
    game.steps(1);
    ASSERT_FLOAT_EQ(game.time().timeScale, 0.5f);
    // A step stands for 0.02 s of real time whatever the scale. At half speed 1.8 s count as 0.9 s
    // of reloading, too little for a shot, and another 0.4 s bring it to about 1.1 s.
    auto realSeconds = [&](float s) { game.steps(static_cast<int>(s / 0.02f)); };
    game.script.tap("Boom");
    game.steps(1);
    realSeconds(1.8f);
    game.script.tap("Boom");
    game.steps(1);
    EXPECT_EQ(game.count("Bullet"), 1);
    realSeconds(0.4f);
    game.script.tap("Boom");
    game.steps(1);
    EXPECT_EQ(game.count("Bullet"), 2);
}

TEST_F(TankGun, TheBulletFliesAtItsRealSpeedAlongTheGunsFacing) {
    struct Case {
        float rotation;
        Vec2 direction;
    } cases[] = {{0, {1, 0}}, {90, {0, 1}}};
    for (auto c : cases) {
        // A new range per case means that bullet() cannot pick up the bullet of the case before.
        Range rig;
        rig.gun({0, 0}, c.rotation);
        rig.game.script.tap("Boom");
        rig.game.steps(2);
        SceneObject* b = rig.bullet();
        ASSERT_NE(b, nullptr);
        Vec2 from = b->position().xy();
        rig.game.steps(5);
        Vec2 moved = b->position().xy() - from;
        // Five steps of 0.02 s at 500 units/s.
        EXPECT_NEAR(moved.x, 50 * c.direction.x, 0.01f) << c.rotation;
        EXPECT_NEAR(moved.y, 50 * c.direction.y, 0.01f) << c.rotation;
    }
}

TEST_F(TankGun, ABulletThatMeetsNothingIsDroppedOnceItIsFartherThanAnyLevelIsLong) {
    gun({0, 0}, 30);
    game.script.tap("Boom");
    game.steps(2);
    ASSERT_NE(bullet(), nullptr);
    game.steps(190); // 3.8 s: 1900 units
    EXPECT_NE(bullet(), nullptr) << "still on its way";
    // 15 more steps are 150 units, so the distance limit lies between roughly 1900 and 2050 units.
    game.steps(15);
    EXPECT_EQ(bullet(), nullptr);
    EXPECT_EQ(game.count("Explosion"), 0) << "dropped out there, not burst";
}

TEST_F(TankGun, TheBulletBurstsAtTheFirstSolidThingAndPushesIt) {
    SceneObject& plank = wall(37, 0.2f, BodyType::Dynamic);
    // Without this the plank would start to fall out of the line of fire.
    plank.get<RigidBody>()->setGravityScale(0);
    wall(60);
    gun({0, 0});
    game.script.tap("Boom");
    // Twelve steps would carry the bullet about 120 units, past both walls. One step of 10 units
    // is also far longer than the plank is thick, so a check of the bullet's end positions alone
    // would miss it.
    game.steps(12);
    EXPECT_EQ(bullet(), nullptr);
    EXPECT_EQ(game.count("Explosion"), 1);
    EXPECT_NEAR(burstAt().x, 37, 0.5f) << "at the plank, not beyond it";
    EXPECT_GT(plank.get<RigidBody>()->velocity().x, 1) << "the plank felt the hit";
}

TEST_F(TankGun, TheBulletPassesThePlayersVehicleAndOtherTriggersButNotACharacter) {
    SceneObject& vehicle = wall(15, 2, BodyType::Kinematic);
    // Layer 9 is what marks the player's vehicle. Its shape spans x 14 to 16, right in front of
    // the gun at 12.
    vehicle.layer = 9;
    SceneObject& finish = wall(25, 2);
    finish.get<BoxCollider>()->setTrigger(true);
    SceneObject& figure = wall(50, 3);
    figure.tag = "Character";
    figure.get<BoxCollider>()->setTrigger(true);
    // Stops a bullet that wrongly ignored the character; the burst would then be near 80 and the
    // position check would fail.
    wall(80);
    gun({12, 0});
    game.script.tap("Boom");
    game.steps(12);
    EXPECT_EQ(bullet(), nullptr);
    EXPECT_EQ(game.count("Explosion"), 1);
    // The character's area reaches from 48.5 to 51.5, which is where the tolerance of 1.6 comes
    // from.
    EXPECT_NEAR(burstAt().x, 50, 1.6f) << "inside the character's area";

    // Fired from inside the vehicle's own shape, the bullet still flies out.
    gun({15, 0}).timer = 1;
    game.steps(1);
    // The first gun hears this press too, but it fired only about 0.26 s ago and is still
    // reloading, so the bullet found below belongs to the new gun.
    game.script.tap("Boom");
    game.steps(2);
    ASSERT_NE(bullet(), nullptr);
    EXPECT_GT(bullet()->position().x, 20);
}

} // namespace
