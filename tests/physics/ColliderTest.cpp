#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/IgnoreCollisions.h"
#include "platform/physics/internal/WorldCore.h"
#include "tests/support/ContactProbe.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace testing_support;

namespace {

struct Colliders : ::testing::Test {
    PhysicsSandbox game;
    std::vector<std::string> log;

    Colliders() {
        game.engine.log().setSink([this](LogLevel, std::string_view line) { log.emplace_back(line); });
    }

    SceneObject& dropped(Vec2 at) {
        auto& o = game.scene().createObject("Dropped");
        o.setPosition({at, 0});
        o.add<RigidBody>();
        return o;
    }
};

TEST_F(Colliders, AVerticalCapsuleRestsOnItsRoundEnd) {
    game.ground();
    SceneObject& o = dropped({0, 3});
    auto& capsule = o.add<CapsuleCollider>();
    capsule.setSize({0.5f, 2});
    game.seconds(3);
    EXPECT_NEAR(o.position().y, 1.0f, 0.02f);
    EXPECT_NEAR(o.rotation(), 0, 0.5f);

    // Its auto mass is the capsule's true area: a 0.5 × 1.5 box and a circle of radius 0.25.
    auto& body = *o.get<RigidBody>();
    body.setUseAutoMass(true);
    EXPECT_NEAR(body.getMass(), 0.5f * 1.5f + kPi * 0.25f * 0.25f, 1e-3f);

    // On its side it is as wide as it is long.
    capsule.setDirection(CapsuleDirection::Horizontal);
    capsule.setSize({2, 0.5f});
    game.seconds(1);
    EXPECT_NEAR(o.position().y, 0.25f, 0.02f);
}

TEST_F(Colliders, AConcaveMovingPolygonIsFilledWithConvexPieces) {
    game.ground();
    SceneObject& o = dropped({0, 2});
    auto& poly = o.add<PolygonCollider>();
    // An L: 3 × 1 foot and a 1 × 2 upright, area 5, counter-clockwise and clockwise alike.
    std::vector<Vec2> l{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
    for (bool reversed : {false, true}) {
        auto points = l;
        if (reversed) std::reverse(points.begin(), points.end());
        poly.setPaths({points});
        o.get<RigidBody>()->setUseAutoMass(true);
        EXPECT_NEAR(o.get<RigidBody>()->getMass(), 5, 1e-3f)
            << (reversed ? "clockwise" : "counter-clockwise");
    }
    // The inner corner is empty: a point there is outside every piece.
    EXPECT_TRUE(game.world.overlapCircle(o.transformPoint({2, 2}), 0.1f).empty());
    EXPECT_FALSE(game.world.overlapCircle(o.transformPoint({0.5f, 2.5f}), 0.1f).empty());
    game.seconds(3);
    EXPECT_NEAR(o.position().y, 0, 0.03f) << "it lands on its foot";
}

TEST_F(Colliders, AStaticOutlineHoldsFromOutsideWhateverItsWinding) {
    for (bool clockwise : {false, true}) {
        PhysicsSandbox g;
        auto& ground = g.scene().createObject("Ground");
        std::vector<Vec2> outline{{-20, -5}, {20, -5}, {20, 0}, {-20, 0}};
        if (clockwise) std::reverse(outline.begin(), outline.end());
        // A hole inside the slab, given with the same winding as the outline.
        std::vector<Vec2> hole{{-1, -4}, {1, -4}, {1, -1}, {-1, -1}};
        if (clockwise) std::reverse(hole.begin(), hole.end());
        ground.add<PolygonCollider>().setPaths({outline, hole});
        SceneObject& box = g.box({5, 2});
        SceneObject& trapped = g.box({0, -2.5f}, {0.5f, 0.5f});
        g.seconds(3);
        EXPECT_NEAR(box.position().y, 0.5f, 0.02f) << (clockwise ? "clockwise" : "counter-clockwise");
        EXPECT_NEAR(trapped.position().y, -3.75f, 0.02f) << "the hole's floor holds from inside the hole";
    }
}

TEST_F(Colliders, DegenerateShapesAreSkippedWithALogLine) {
    SceneObject& o = game.scene().createObject("Broken");
    auto& poly = o.add<PolygonCollider>();
    poly.setPaths({{{0, 0}, {1, 0}},                           // two points
                   {{0, 0}, {0, 0}, {1, 1}, {1, 1}},           // repeated points
                   {{0, 0}, {1, 1}, {2, 2}, {3, 3}},           // no area
                   {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}}); // closed by repeating its start: fine
    EXPECT_EQ(
        std::count_if(log.begin(), log.end(),
                      [](auto& l) { return l.find("PolygonCollider on Broken: path") != std::string::npos; }),
        3);
    EXPECT_TRUE(poly.isInWorld()) << "the good path is there";
    game.steps(2);

    SceneObject& bad = dropped({0, 0});
    auto& box = bad.add<BoxCollider>();
    box.setSize({0, 1});
    bad.add<CircleCollider>().setRadius(-1);
    poly.setPaths({{{0, 0}, {1, 0}, {0.5f, 0}}});
    EXPECT_FALSE(box.isInWorld());
    EXPECT_FALSE(poly.isInWorld());
    game.steps(5);
    EXPECT_TRUE(std::isfinite(bad.position().y));
    // A self-crossing outline on a moving body stands in as its hull rather than crash.
    SceneObject& bow = dropped({5, 5});
    bow.add<PolygonCollider>().setPaths({{{0, 0}, {4, 0}, {4, 3}, {2, -1}, {0, 3}}});
    EXPECT_TRUE(bow.get<PolygonCollider>()->isInWorld());
}

// The polygon pieces a collider's fixtures are made of, point by point, as raw bits.
std::string pieceBits(const PolygonCollider& collider) {
    std::string out;
    for (b2Fixture* f : collider.state()->fixtures) {
        const auto& shape = *static_cast<const b2PolygonShape*>(f->GetShape());
        out.append(reinterpret_cast<const char*>(shape.m_vertices), sizeof(b2Vec2) * shape.m_count);
        out += '|';
    }
    return out;
}

// Cutting reuses the fixture builder's kept lists: whatever was cut in between, a vehicle put back
// on its wheels gets exactly the fixtures the one before it had, so that runs replay the same.
TEST_F(Colliders, ARespawnedPolygonHasExactlyTheFixturesOfTheFirst) {
    game.ground();
    SceneObject tmpl("Panel");
    tmpl.add<RigidBody>();
    std::vector<Vec2> comb{{0, 0}, {6, 0}};
    for (int t = 2; t >= 0; --t)
        comb.insert(comb.end(),
                    {{t * 2.0f + 2, 1}, {t * 2.0f + 1.5f, 2.5f}, {t * 2.0f + 0.5f, 2.5f}, {t * 2.0f, 1}});
    tmpl.add<PolygonCollider>().setPaths({comb, {{8, 0}, {9, 0}, {9, 1}, {8.5f, 0.4f}, {8, 1}}});
    tmpl.setLocalScale({1.5f, 0.75f, 1});

    auto spawned = [&] {
        SceneObject& copy = game.scene().instantiate(tmpl, {3, 4, 0}, 20);
        std::string bits = pieceBits(*copy.get<PolygonCollider>());
        game.scene().destroy(copy);
        game.scene().flushDestroys();
        return bits;
    };
    std::string first = spawned();
    EXPECT_GT(std::count(first.begin(), first.end(), '|'), 4) << "concave: cut into several pieces";
    // Cut in between: a static outline with a hole, a self-crossing outline, a shape with more points.
    auto& slab = game.scene().createObject("Slab").add<PolygonCollider>();
    slab.setPaths({{{-9, -9}, {9, -9}, {9, -5}, {-9, -5}}, {{-1, -8}, {1, -8}, {1, -6}, {-1, -6}}});
    dropped({20, 5}).add<PolygonCollider>().setPaths({{{0, 0}, {4, 0}, {4, 3}, {2, -1}, {0, 3}}});
    std::vector<Vec2> round;
    for (int i = 0; i < 30; ++i)
        round.push_back({std::cos(i * 12 * kDegToRad), std::sin(i * 12 * kDegToRad)});
    dropped({-20, 5}).add<PolygonCollider>().setPaths({round, comb});
    EXPECT_EQ(spawned(), first);
    EXPECT_EQ(spawned(), first);
}

TEST_F(Colliders, ATriggerReportsEnterAndExitOnceToBothSides) {
    auto& zone = game.scene().createObject("Zone");
    zone.tag = "Finish";
    auto& field = zone.add<BoxCollider>();
    field.setSize({4, 1});
    field.setTrigger(true);
    auto& zoneProbe = zone.add<ContactProbe>();
    SceneObject& ball = game.ball({0, 3}, 0.3f);
    auto& ballProbe = ball.add<ContactProbe>();
    game.seconds(2);
    ASSERT_EQ(ballProbe.enters.size(), 1u);
    ASSERT_EQ(ballProbe.exits.size(), 1u);
    EXPECT_EQ(ballProbe.enters[0], &field);
    EXPECT_EQ(ballProbe.enters[0]->object().tag, "Finish");
    ASSERT_EQ(zoneProbe.enters.size(), 1u);
    EXPECT_EQ(zoneProbe.exits.size(), 1u);
    EXPECT_EQ(zoneProbe.enters[0], ball.get<CircleCollider>());
    EXPECT_TRUE(ballProbe.begins.empty()) << "a trigger does not collide";
}

TEST_F(Colliders, AnIgnoredPairPassesThroughBothWaysUntilItIsCollidingAgain) {
    game.ground();
    SceneObject& shelf = game.box({0, 2}, {4, 0.2f}, BodyType::Static, "Shelf");
    SceneObject& box = game.box({0, 3}, {0.5f, 0.5f});
    auto& a = *box.get<BoxCollider>();
    auto& b = *shelf.get<BoxCollider>();
    game.seconds(1);
    EXPECT_NEAR(box.position().y, 2.35f, 0.02f) << "resting on the shelf";

    game.world.ignoreCollision(b, a); // the other way round from the arguments below
    EXPECT_TRUE(game.world.isIgnoringCollision(a, b));
    game.seconds(1.5f);
    EXPECT_NEAR(box.position().y, 0.25f, 0.02f) << "fell through the shelf onto the ground";

    game.world.ignoreCollision(a, b, false);
    box.setPosition({0, 3, 0});
    game.seconds(1.5f);
    EXPECT_NEAR(box.position().y, 2.35f, 0.02f);

    // The pair goes with the shelf: a new shelf, which may well reuse the old one's memory, is solid.
    game.world.ignoreCollision(a, b);
    game.scene().destroy(shelf);
    game.steps(1);
    SceneObject& again = game.box({0, 2}, {4, 0.2f}, BodyType::Static, "Shelf");
    EXPECT_FALSE(game.world.isIgnoringCollision(a, *again.get<BoxCollider>()));
    box.setPosition({0, 3, 0});
    game.seconds(1.5f);
    EXPECT_NEAR(box.position().y, 2.35f, 0.02f);
}

// The filter tells ignored pairs apart by collider id, with a shortcut for ids close together: a box
// between two shelves made just before and just after it, and above one made dozens of colliders
// later, must pass through exactly the shelves it ignores, in whatever order the pairs come and go.
TEST_F(Colliders, IgnoredPairsHoldWhateverTheIdsBetweenThem) {
    game.ground();
    SceneObject& top = game.box({0, 4}, {4, 0.2f}, BodyType::Static, "Top");
    SceneObject& box = game.box({0, 6}, {0.5f, 0.5f});
    SceneObject& middle = game.box({0, 2.8f}, {4, 0.2f}, BodyType::Static, "Middle");
    for (int i = 0; i < 80; ++i)
        game.box({100 + 2.0f * static_cast<float>(i), 1}, {0.5f, 0.5f}, BodyType::Static, "Filler");
    SceneObject& bottom = game.box({0, 1.6f}, {4, 0.2f}, BodyType::Static, "Bottom");
    auto& a = *box.get<BoxCollider>();
    auto drop = [&](float from) {
        box.setPosition({0, from, 0});
        box.get<RigidBody>()->setVelocity({0, 0});
        game.seconds(2);
        return box.position().y;
    };

    struct Case {
        bool top, middle, bottom;
        float from, restsAt;
    };
    const Case cases[] = {
        {true, true, true, 6, 0.25f},  {true, true, false, 6, 1.95f},    {false, false, false, 6, 4.35f},
        {true, true, false, 6, 1.95f}, {false, true, true, 3.5f, 0.25f}, {true, false, false, 6, 3.15f},
    };
    for (const Case& c : cases) {
        game.world.ignoreCollision(a, *middle.get<BoxCollider>(), c.middle);
        game.world.ignoreCollision(a, *top.get<BoxCollider>(), c.top);
        game.world.ignoreCollision(*bottom.get<BoxCollider>(), a, c.bottom);
        EXPECT_NEAR(drop(c.from), c.restsAt, 0.05f)
            << "ignoring top " << c.top << ", middle " << c.middle << ", bottom " << c.bottom;
    }

    // A shelf that goes takes its pair along; the pair left is still passed through.
    game.world.ignoreCollision(*bottom.get<BoxCollider>(), a);
    game.scene().destroy(top);
    EXPECT_NEAR(drop(2.5f), 0.25f, 0.05f);
}

// Colliders that ignore dozens of others (a vehicle's parts against its riders, a rule between big
// groups) are told apart by a table of pairs, the rest from their own lists: whatever is switched on
// and off and whichever collider goes, every pair must answer as a plain set of the pairs would, and
// a box must fall through a shelf when both have long lists.
TEST_F(Colliders, IgnoredPairsOfCollidersWithLongListsHoldAsTheyComeAndGo) {
    game.ground();
    SceneObject& shelf = game.box({0, 2}, {4, 0.2f}, BodyType::Static, "Shelf");
    SceneObject& box = game.box({0, 3}, {0.5f, 0.5f});
    std::vector<Collider*> all{box.get<BoxCollider>(), shelf.get<BoxCollider>()};
    for (int i = 0; i < 120; ++i) {
        all.push_back(
            game.box({100 + 2.0f * static_cast<float>(i), 1}, {0.5f, 0.5f}, BodyType::Static, "Filler")
                .get<BoxCollider>());
    }
    std::set<std::pair<Collider*, Collider*>> model;
    auto key = [](Collider* a, Collider* b) { return a < b ? std::pair(a, b) : std::pair(b, a); };
    auto set = [&](Collider* a, Collider* b, bool on) {
        game.world.ignoreCollision(*a, *b, on);
        if (on)
            model.insert(key(a, b));
        else
            model.erase(key(a, b));
    };
    auto agrees = [&] {
        for (std::size_t i = 0; i < all.size(); ++i) {
            for (std::size_t k = 0; k < all.size(); ++k) {
                bool expected = i != k && model.count(key(all[i], all[k]));
                if (game.world.isIgnoringCollision(*all[i], *all[k]) != expected) return false;
            }
        }
        return true;
    };

    // The box and the shelf ignore each other before their lists grow long, and then some fillers far
    // apart in id from them and from each other: the box's list and the shelf's pass the scan's limit.
    set(all[0], all[1], true);
    for (std::size_t i = 2; i < all.size(); i += 3) {
        set(all[0], all[i], true);
        set(all[1], all[i + 1], true);
        set(all[i], all[i + 2], true);
    }
    ASSERT_TRUE(agrees());
    EXPECT_NEAR(box.position().y, 3, 0.01f);
    game.seconds(1.5f);
    EXPECT_NEAR(box.position().y, 0.25f, 0.02f) << "through the shelf onto the ground";

    // Switched on and off at random between three hubs (the first filler's list grows long on the
    // way) and the rest, twice over the same pair too.
    std::mt19937 random(7);
    std::uniform_int_distribution<std::size_t> pick(0, all.size() - 1);
    for (int n = 0; n < 400; ++n) {
        Collider* a = all[n % 3];
        Collider* b = all[n % 7 == 0 ? (n + 1) % 3 : pick(random)];
        if (a != b) set(a, b, random() % 3 != 0);
        if (n % 50 == 49) {
            ASSERT_TRUE(agrees()) << "after " << n + 1;
        }
    }
    set(all[2], all[0], true);
    set(all[1], all[2], true);
    ASSERT_TRUE(agrees());

    // Colliders that go (the third hub among them) take their pairs along; the pairs left hold.
    for (std::size_t i = 2; i < all.size(); i += 5) {
        Collider* gone = all[i];
        std::erase_if(model, [&](auto& pair) { return pair.first == gone || pair.second == gone; });
        game.scene().destroy(gone->object());
        all[i] = nullptr;
    }
    game.steps(1);
    std::erase(all, nullptr);
    EXPECT_TRUE(agrees());

    set(all[0], all[1], false);
    box.setPosition({0, 3, 0});
    game.seconds(1.5f);
    EXPECT_NEAR(box.position().y, 2.35f, 0.02f) << "rests on the shelf again";
    set(all[1], all[0], true);
    box.setPosition({0, 3, 0});
    game.seconds(1.5f);
    EXPECT_NEAR(box.position().y, 0.25f, 0.02f);
}

TEST_F(Colliders, GroupsThatIgnoreEachOtherPassThroughWhileEachGroupStillCollidesWithinItself) {
    game.ground();
    SceneObject& shelf = game.box({0, 2}, {4, 0.2f}, BodyType::Static, "Shelf");
    SceneObject& crate = game.box({0, 3}, {1, 1}, BodyType::Dynamic, "Crate");
    SceneObject& lid = game.scene().createObject("Lid", &crate); // a collider on a child counts too
    lid.setLocalPosition({0, 0.6f, 0});
    lid.add<BoxCollider>().setSize({1, 0.2f});
    SceneObject& ball = game.ball({0, 5}, 0.3f);
    SceneObject& loose = game.box({1.6f, 3}, {0.5f, 0.5f}, BodyType::Dynamic, "Loose"); // in no group

    auto& groups = game.scene().createObject("Rules").add<IgnoreCollisions>();
    groups.groups = {{Ref<SceneObject>(&shelf)}, {Ref<SceneObject>(&crate), Ref<SceneObject>(&ball)}};
    game.seconds(2.5f);
    EXPECT_EQ(groups.pairs(), 3) << "the shelf against the crate, its lid and the ball";
    EXPECT_NEAR(crate.position().y, 0.5f, 0.05f) << "through the shelf onto the ground";
    EXPECT_GT(ball.position().y, crate.position().y + 0.8f) << "the ball rests on the crate of its own group";
    EXPECT_NEAR(loose.position().y, 2.35f, 0.05f) << "what is in no group still rests on the shelf";
}

TEST_F(Colliders, ACastFindsWhatAMovingCircleTouchesNearestFirst) {
    game.ground(0, 50);
    SceneObject& near = game.box({4, 1}, {1, 2}, BodyType::Dynamic, "Near");
    SceneObject& far = game.box({9, 1}, {1, 2}, BodyType::Static, "Far");
    auto& zone = game.scene().createObject("Zone");
    zone.setPosition({6.5f, 1, 0});
    zone.add<CircleCollider>().setTrigger(true);
    game.steps(1);

    auto hits = game.world.castCircle({0, 1}, {20, 1}, 0);
    ASSERT_EQ(hits.size(), 3u) << "a ray along the ground's top meets the two boxes and the zone";
    EXPECT_EQ(&hits[0].collider->object(), &near);
    EXPECT_NEAR(hits[0].distance, 3.5f, 0.02f);
    EXPECT_NEAR(hits[0].point.x, 3.5f, 0.02f);
    EXPECT_NEAR(hits[0].normal.x, -1, 1e-3f) << "facing the cast";
    EXPECT_EQ(&hits[1].collider->object(), &zone) << "triggers count";
    EXPECT_NEAR(hits[1].distance, 6, 0.02f);
    EXPECT_EQ(&hits[2].collider->object(), &far);

    // A ray above the near box misses it; a circle as wide as the gap touches it.
    EXPECT_TRUE(game.world.castCircle({0, 2.3f}, {6, 2.3f}, 0).empty());
    auto wide = game.world.castCircle({0, 2.3f}, {6, 2.3f}, 0.5f);
    ASSERT_EQ(wide.size(), 1u);
    EXPECT_EQ(&wide[0].collider->object(), &near);

    // Down onto the ground's chain, and from inside a box: touched at once.
    auto down = game.world.castCircle({-5, 3}, {-5, -3}, 0.25f);
    ASSERT_FALSE(down.empty());
    EXPECT_NEAR(down[0].distance, 2.75f, 0.02f);
    EXPECT_NEAR(down[0].normal.y, 1, 1e-3f);
    auto inside = game.world.castCircle({9, 1}, {20, 1}, 0.1f);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].distance, 0);
}

TEST_F(Colliders, TheCircleQueryFindsEnabledCollidersOnlyEachOnce) {
    game.ground(0, 50);
    SceneObject& capsule = dropped({0, 3});
    auto& c = capsule.add<CapsuleCollider>();
    c.setSize({0.5f, 2}); // three fixtures, one collider
    SceneObject& off = game.box({1, 3}, {1, 1}, BodyType::Static, "Off");
    off.get<BoxCollider>()->setEnabled(false);
    auto& zone = game.scene().createObject("Zone");
    zone.setPosition({-1, 3, 0});
    zone.add<CircleCollider>().setTrigger(true);
    SceneObject& far = game.box({20, 3}, {1, 1}, BodyType::Static, "Far");
    (void)far;

    auto found = game.world.overlapCircle({0, 3}, 2);
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(std::count(found.begin(), found.end(), &c), 1);
    EXPECT_EQ(std::count(found.begin(), found.end(), zone.get<CircleCollider>()), 1) << "triggers count";
    EXPECT_EQ(std::count(found.begin(), found.end(), off.get<BoxCollider>()), 0);

    auto withGround = game.world.overlapCircle({0, 3}, 3.1f);
    EXPECT_EQ(withGround.size(), 3u) << "the ground's chain edge is within reach";
}

TEST_F(Colliders, ColliderOnAChildShapesTheParentsBodyAndMovesWithIt) {
    game.ground();
    SceneObject& cart = dropped({0, 3});
    SceneObject& side = game.scene().createObject("Side", &cart);
    side.setLocalPosition({2, 0, 0});
    auto& box = side.add<BoxCollider>();
    EXPECT_EQ(box.attachedBody(), cart.get<RigidBody>());
    cart.add<BoxCollider>();
    game.seconds(3);
    // Two boxes two units apart: it lands level, and the child's collider went with the body.
    EXPECT_NEAR(cart.position().y, 0.5f, 0.03f);
    EXPECT_NEAR(side.position().x, cart.position().x + 2, 1e-3f);
    Vec2 lo, hi;
    box.bounds(lo, hi);
    EXPECT_NEAR((lo.x + hi.x) / 2, side.position().x, 1e-3f);
}

TEST_F(Colliders, RemovingTheBodyLeavesItsCollidersStaticWhereTheyAre) {
    SceneObject& root = dropped({0, 5});
    auto& trigger = root.add<CapsuleCollider>();
    trigger.setTrigger(true);
    game.steps(5);
    game.scene().destroy(*root.get<RigidBody>());
    game.steps(1);
    float y = root.position().y;
    EXPECT_EQ(trigger.attachedBody(), nullptr);
    EXPECT_TRUE(trigger.isInWorld());
    game.steps(10);
    EXPECT_FLOAT_EQ(root.position().y, y);
    // A ball dropped through it still triggers.
    SceneObject& ball = game.ball({0, y + 2}, 0.2f);
    auto& probe = ball.add<ContactProbe>();
    game.seconds(1);
    EXPECT_EQ(probe.enters.size(), 1u);
}

TEST_F(Colliders, ARigidBodyAddedLaterTakesTheCollidersUnderIt) {
    SceneObject& crate = game.scene().createObject("Crate");
    crate.setPosition({0, 5, 0});
    auto& box = crate.add<BoxCollider>();
    EXPECT_EQ(box.attachedBody(), nullptr);
    auto& body = crate.add<RigidBody>();
    EXPECT_EQ(box.attachedBody(), &body);
    body.setUseAutoMass(true);
    EXPECT_NEAR(body.getMass(), 1, 1e-5f);
    game.steps(10);
    EXPECT_LT(crate.position().y, 5);
}

} // namespace
