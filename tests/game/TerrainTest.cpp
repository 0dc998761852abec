/*
 * Checks how a terrain object turns the second mesh below it into solid ground by tracing the
 * mesh's outline into a polygon collider. Most tests build small meshes by hand, place them as
 * children and let one step pass, then look at the collider's paths, the tag, layer and material,
 * and the problems logged. The last test uses a real ground curve and drops a ball on it, which
 * ties the traced outline to actual physics.
 */
#include <gtest/gtest.h>

#include "game/ground/ColliderCreator.h"
#include "game/ground/Terrain2D.h"
#include "platform/physics/PolygonCollider.h"
#include "platform/render/Mesh.h"
#include "platform/terrain/GroundCurve.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

struct Terrain : ::testing::Test {
    PhysicsSandbox game;
    std::vector<std::pair<LogLevel, std::string>> log;

    Terrain() {
        // Lines are copied into strings, because a string_view is valid only as long as the text
        // it points to.
        game.engine.log().setSink([this](LogLevel l, std::string_view line) { log.emplace_back(l, line); });
    }

    // The ground's problems are plain log lines named after the component (the game writes only one
    // error line, and it is not about the ground).
    int errors() const {
        // Counting also checks: a line that starts with one of the two component names must have
        // the Info level, or the test fails here. rfind() with position 0 can match only at the
        // start of the line, so a name further along does not count.
        return static_cast<int>(std::count_if(log.begin(), log.end(), [](auto& l) {
            bool named = l.second.rfind("Terrain2D:", 0) == 0 || l.second.rfind("ColliderCreator:", 0) == 0;
            if (named) {
                EXPECT_EQ(l.first, LogLevel::Info) << l.second;
            }
            return named;
        }));
    }

    static void addMesh(SceneObject& o, std::vector<Vec3> vertices, std::vector<int> triangles) {
        auto& mesh = o.add<Mesh>();
        mesh.vertices = std::move(vertices);
        mesh.triangles = std::move(triangles);
    }

    // A terrain object without a mesh of its own and one mesh in each of its children.
    SceneObject&
    terrainWithChildren(const std::vector<std::pair<std::vector<Vec3>, std::vector<int>>>& meshes) {
        // The children are added before the object joins the scene, so Terrain2D finds their
        // meshes when it starts.
        auto root = std::make_unique<SceneObject>("Terrain");
        auto& terrain = root->add<Terrain2D>();
        terrain._mat = {0.9f, 0.1f};
        for (std::size_t i = 0; i < meshes.size(); ++i)
            addMesh(root->createChild("piece" + std::to_string(i)), meshes[i].first, meshes[i].second);
        SceneObject& placed = game.scene().adopt(std::move(root));
        game.steps(1);
        return placed;
    }
};

// Two triangles share the diagonal from 0 to 2. Being used twice, that edge is inside the shape,
// and the four edges used once form the outline.
const std::vector<Vec3> kQuad = {{0, 0}, {4, 0}, {4, 1}, {0, 1}};
const std::vector<int> kQuadTriangles = {0, 1, 2, 0, 2, 3};

TEST_F(Terrain, TheSecondChildsMeshBecomesSolidConcreteGround) {
    // The three meshes are identical, so nothing but its place in the list can single out the
    // second.
    SceneObject& terrain =
        terrainWithChildren({{kQuad, kQuadTriangles}, {kQuad, kQuadTriangles}, {kQuad, kQuadTriangles}});
    SceneObject& ground = terrain.child(1);
    EXPECT_NE(ground.get<ColliderCreator>(), nullptr);
    EXPECT_EQ(ground.tag, "Concrete");
    EXPECT_EQ(ground.layer, 11);
    auto* collider = ground.get<PolygonCollider>();
    ASSERT_NE(collider, nullptr);
    ASSERT_EQ(collider->pathCount(), 1);
    auto path = collider->path(0);
    // The path starts at vertex 0 and keeps the winding of the triangles, without repeating the
    // first point at the end.
    EXPECT_EQ(std::vector<Vec2>(path.begin(), path.end()),
              (std::vector<Vec2>{{0, 0}, {4, 0}, {4, 1}, {0, 1}}));
    EXPECT_EQ(collider->material, (PhysicsMaterial{0.9f, 0.1f}));
    for (SceneObject* other : {&terrain, &terrain.child(0), &terrain.child(2)}) {
        EXPECT_EQ(other->get<PolygonCollider>(), nullptr) << other->name;
        EXPECT_EQ(other->tag, "Untagged") << other->name;
        EXPECT_EQ(other->layer, 0) << other->name;
    }
    EXPECT_EQ(errors(), 0);
}

TEST_F(Terrain, FewerThanTwoMeshesLeaveTheGroundWithoutCollider) {
    // With one mesh there is no second to choose, so the child stays as it was and one line is
    // logged.
    SceneObject& terrain = terrainWithChildren({{kQuad, kQuadTriangles}});
    EXPECT_EQ(terrain.child(0).get<ColliderCreator>(), nullptr);
    EXPECT_EQ(terrain.child(0).tag, "Untagged");
    EXPECT_EQ(errors(), 1);
}

// Each mesh as the ground body: the paths the collider gets, and whether the set-up stops with an
// error (the paths traced before it stay, and the ground material is not given).
TEST_F(Terrain, TheGroundColliderHasThePathsTracedFromItsMesh) {
    struct Case {
        const char* name;
        std::vector<Vec3> vertices;
        std::vector<int> triangles;
        int paths;
        bool error;
    };
    // Repeats the quad's triangles with shifted indices: a base of 4 adds 4, 5, 6 and 4, 6, 7.
    auto two = [](int secondBase) {
        std::vector<int> t = kQuadTriangles;
        for (int i : kQuadTriangles)
            t.push_back(i + secondBase);
        return t;
    };
    // The second quad starts at x = 6, two units clear of the first, so the outlines share no
    // vertex. In `nine` a point that no triangle uses sits at index 4 between the quads; tracing
    // ends there, and the second quad gets no path and no error.
    std::vector<Vec3> eight = kQuad, nine = kQuad;
    for (auto& p : kQuad)
        eight.push_back({p.x + 6, p.y});
    nine.push_back({50, 50});
    for (auto& p : kQuad)
        nine.push_back({p.x + 6, p.y});
    // Vertices 0 to 3 are the outer corners and 4 to 7 the inner ones. The eight triangles leave
    // the middle square open, which gives one outline outside and one around the hole.
    std::vector<Vec3> ring = {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}};
    std::vector<int> ringTriangles = {0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    // Two triangles that meet only in vertex 0. Four outline edges end there, so the way on is
    // ambiguous: one path is made before the set-up stops.
    std::vector<Vec3> bow = {{0, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

    // Tracing begins at vertex 0, so the triangle 1, 2, 3, which leaves that vertex unused, fails
    // before any path exists.
    const Case cases[] = {
        {"quad", kQuad, kQuadTriangles, 1, false},
        {"two quads", eight, two(4), 2, false},
        {"gap in numbering", nine, two(5), 1, false},
        {"hole", ring, ringTriangles, 2, false},
        {"vertex 0 off the outline", kQuad, {1, 2, 3}, 0, true},
        {"outlines that touch", bow, {0, 1, 2, 0, 4, 3}, 1, true},
    };
    for (const Case& c : cases) {
        // The log is shared by the whole test, so it is emptied for errors() to count this case
        // alone.
        log.clear();
        SceneObject& terrain = terrainWithChildren({{kQuad, kQuadTriangles}, {c.vertices, c.triangles}});
        auto* collider = terrain.child(1).get<PolygonCollider>();
        ASSERT_NE(collider, nullptr) << c.name;
        EXPECT_EQ(collider->pathCount(), c.paths) << c.name;
        EXPECT_EQ(errors(), c.error ? 1 : 0) << c.name;
        EXPECT_EQ(collider->material == (PhysicsMaterial{0.9f, 0.1f}), !c.error) << c.name;
        // The step lets the removal take effect, so that the next case starts without the old
        // ground.
        game.scene().destroy(terrain);
        game.steps(1);
    }
}

// The terrain package's curve: its three meshes sit under the terrain object with the body second,
// and what falls on the traced ground comes to rest on the surface.
TEST_F(Terrain, AGroundCurveBecomesGroundThatHoldsABall) {
    auto root = std::make_unique<SceneObject>("Terrain");
    auto& curve = root->add<GroundCurve>();
    curve.points = {{-20, 0}, {0, 0}, {10, 2}, {20, 2}};
    root->add<Terrain2D>();
    game.scene().adopt(std::move(root));
    SceneObject& ball = game.ball({2, 6}, 0.5f);
    // Three seconds are enough for the ball to fall from y = 6 and settle.
    game.seconds(3);

    SceneObject* terrain = game.scene().findByName("Terrain");
    ASSERT_EQ(terrain->childCount(), 3u);
    EXPECT_EQ(terrain->child(0).name, GroundCurve::kStripe);
    EXPECT_EQ(terrain->child(1).name, GroundCurve::kBody);
    EXPECT_EQ(terrain->child(2).name, GroundCurve::kGrass);
    EXPECT_EQ(terrain->child(1).tag, "Concrete");
    auto* collider = terrain->child(1).get<PolygonCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_EQ(collider->pathCount(), 1);
    // Takes the height of the last surface point at or before x = 2, which relies on the points
    // running from left to right. The ball's centre rests its radius, 0.5, above that; the
    // tolerance covers the slope and the spacing of the points.
    float surface = 0;
    for (auto& p : smoothSurface(curve.shape()))
        if (p.x <= 2) surface = p.y;
    EXPECT_NEAR(ball.position().y, surface + 0.5f, 0.15f);
    EXPECT_EQ(errors(), 0);
}

} // namespace
