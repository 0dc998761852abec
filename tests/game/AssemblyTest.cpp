/*
 * Checks what a figure or an Ignore2D table changes when it enters a game: the hinge limits of
 * foot bones, and which pairs of colliders stop colliding. The trees are built loose, with limits,
 * flags and tables filled in, and only then handed over with game.add, so that set-up finds the
 * finished data. Joints and ignored pairs are then read back after the game has stepped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "game/ragdoll/Hero.h"
#include "game/ragdoll/Ignore2D.h"
#include "tests/support/RagdollGame.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

// A figure root with one hinged bone per name, each with the given limits.
std::unique_ptr<SceneObject> feet(bool enemy, const std::vector<std::string>& names, float lower,
                                  float upper) {
    auto root = std::make_unique<SceneObject>("Figure");
    if (enemy) {
        root->add<Enemy>().noStatic = true;
    } else {
        root->add<Hero>();
    }
    auto& spine = RagdollGame::bone(*root, "spine1", {0, 2});
    float y = 0;
    for (const auto& name : names) {
        // The position moves down as the argument is evaluated: the first bone gets y = -0.5, the
        // second -1, and so on. Every bone is hinged to the spine, not to the bone before it.
        auto& b = RagdollGame::bone(spine, name, {0.3f, y -= 0.5f}, {0.2f, 0.4f}, &spine);
        b.get<HingeJoint>()->lowerAngle = lower;
        b.get<HingeJoint>()->upperAngle = upper;
    }
    return root;
}

// The plain feet are shifted by 90 degrees, down under a Hero and up under an Enemy: -10 and 20
// become -100 and -70, or 80 and 110. foot_low gets fixed limits instead, since no single shift
// turns -30 into 90 and 45 into 0. foot_low2 shifts like the plain feet, so whole names are
// compared and not their beginnings.
TEST(Assembly, FootJointsAreCorrectedByBoneNameInEachColumn) {
    struct Case {
        const char* bone;
        float lower, upper;
        float heroLower, heroUpper, enemyLower, enemyUpper;
    } cases[] = {
        {"foot_l", -10, 20, -100, -70, 80, 110},
        {"foot_r", -10, 20, -100, -70, 80, 110},
        {"foot_low2", -10, 20, -100, -70, 80, 110},
        {"foot_low", -30, 45, 90, 0, 0, -90},  // written lower above upper, as listed
        {"Foot_l", -10, 20, -10, 20, -10, 20}, // names compare exactly
        {"shin_l", -10, 20, -10, 20, -10, 20},
    };
    for (const auto& c : cases) {
        for (bool enemy : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.bone << (enemy ? " under Enemy" : " under Hero"));
            RagdollGame game;
            SceneObject& f = game.add(feet(enemy, {c.bone}, c.lower, c.upper));
            game.steps(1);
            auto* hinge = f.find(std::string("spine1/") + c.bone)->get<HingeJoint>();
            EXPECT_FLOAT_EQ(hinge->lowerAngle, enemy ? c.enemyLower : c.heroLower);
            EXPECT_FLOAT_EQ(hinge->upperAngle, enemy ? c.enemyUpper : c.heroUpper);
            auto& hinges = enemy ? f.get<Enemy>()->hinges : f.get<Hero>()->hinges;
            // The spine is made without a body to hang from, so the one foot supplies the only
            // hinge in the list.
            ASSERT_EQ(hinges.size(), 1u);
            EXPECT_EQ(hinges[0].get(), hinge);
        }
    }
}

// As the case table above shows, an Enemy's foot_low ends up with lower 0 and upper -90. A joint
// that fought over such limits would fling the bone away or give positions that are not finite,
// and both are checked.
TEST(Assembly, AFootLowJointWithCrossedLimitsHoldsWithoutBlowingUp) {
    RagdollGame game;
    game.ground();
    SceneObject& f = game.add(feet(true, {"foot_low"}, -30, 45));
    game.seconds(2);
    Vec3 at = f.find("spine1/foot_low")->position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y));
    EXPECT_LT((at - f.find("spine1")->position()).length(), 3) << "the bone stays on its hinge";
}

TEST(Assembly, AFigureStopsCollidingWithItselfOnly) {
    RagdollGame game;
    // Eleven bones and the spine make 12 colliders, hence 12 × 11 / 2 = 66 pairs.
    auto root = feet(true, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"}, -10, 10);
    auto& late = root->find("spine1")->createChild("late");
    late.setActive(false);
    auto& lateCollider = late.add<CircleCollider>();
    // Moving the pointer hands over ownership but leaves the objects where they are, so late and
    // lateCollider remain valid.
    SceneObject& f = game.add(std::move(root));
    game.steps(1);
    auto colliders = f.componentsInChildren<Collider>();
    // The inactive collider is not among these; with it there would be 13.
    ASSERT_EQ(colliders.size(), 12u);
    int ignored = 0;
    for (std::size_t i = 0; i < colliders.size(); ++i)
        for (std::size_t k = i + 1; k < colliders.size(); ++k)
            ignored += game.world.isIgnoringCollision(*colliders[i], *colliders[k]);
    EXPECT_EQ(ignored, 66) << "12 colliders, 66 pairs";

    SceneObject& other = game.box({5, 5});
    EXPECT_FALSE(game.world.isIgnoringCollision(*colliders[0], *other.get<Collider>()));
    late.setActive(true);
    game.steps(1);
    EXPECT_FALSE(game.world.isIgnoringCollision(*colliders[0], lateCollider))
        << "a collider that was inactive at creation keeps colliding with the figure";

    // With a single collider there is no pair to ignore; creation only has to get through.
    RagdollGame lone;
    auto single = std::make_unique<SceneObject>("Single");
    single->add<Enemy>();
    RagdollGame::bone(*single, "spine1", {0, 0});
    EXPECT_EQ(lone.add(std::move(single)).componentsInChildren<Collider>().size(), 1u);
}

TEST(Assembly, IgnoreTwoDimensionalPairsFollowTheirTable) {
    struct Case {
        int boxes, circles, polys;
        std::vector<std::pair<std::string, std::string>> ignored;
    } cases[] = {
        // Circle i meets the circles after it only in the pass of box i.
        {1, 3, 0, {{"b0", "c0"}, {"b0", "c1"}, {"b0", "c2"}, {"c0", "c1"}, {"c0", "c2"}}},
        {0, 3, 1, {{"c0", "p0"}, {"c1", "p0"}, {"c2", "p0"}}},
        {2, 0, 2, {{"b0", "p0"}, {"b0", "p1"}, {"b1", "p0"}, {"b1", "p1"}}},
        {2, 1, 0, {{"b0", "c0"}, {"b1", "c0"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.boxes << " boxes, " << c.circles << " circles, " << c.polys << " polygons");
        RagdollGame game;
        auto root = std::make_unique<SceneObject>("Machine");
        auto& table = root->add<Ignore2D>();
        // The map sorts by name, so every pair below comes out as b, then c, then p, lower number
        // first. The table must list its pairs in that order, or the lookup in want misses them.
        std::map<std::string, Collider*> all;
        auto part = [&](const std::string& name) -> SceneObject& {
            auto& o = root->createChild(name);
            // Each part has a body of its own, and a kinematic one is not moved by gravity or by
            // contacts.
            o.add<RigidBody>().bodyType = BodyType::Kinematic;
            return o;
        };
        for (int i = 0; i < c.boxes; ++i) {
            auto& b = part("b" + std::to_string(i)).add<BoxCollider>();
            table._box.emplace_back(&b);
            all["b" + std::to_string(i)] = &b;
        }
        for (int i = 0; i < c.circles; ++i) {
            auto& b = part("c" + std::to_string(i)).add<CircleCollider>();
            table._circle.emplace_back(&b);
            all["c" + std::to_string(i)] = &b;
        }
        for (int i = 0; i < c.polys; ++i) {
            auto& b = part("p" + std::to_string(i)).add<PolygonCollider>();
            b.paths = {{{0, 0}, {1, 0}, {0, 1}}};
            table._poly.emplace_back(&b);
            all["p" + std::to_string(i)] = &b;
        }
        game.add(std::move(root));
        game.steps(1);
        std::set<std::pair<std::string, std::string>> want(c.ignored.begin(), c.ignored.end());
        for (auto a = all.begin(); a != all.end(); ++a) {
            for (auto b = std::next(a); b != all.end(); ++b) {
                // Compared in both directions: a listed pair must be ignored, and a pair that is
                // not listed must still collide.
                EXPECT_EQ(game.world.isIgnoringCollision(*a->second, *b->second),
                          want.count({a->first, b->first}) > 0)
                    << a->first << " / " << b->first;
            }
        }
    }
}

} // namespace
