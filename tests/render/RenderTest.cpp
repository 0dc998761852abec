// Frames drawn off-screen with the software renderer, checked pixel by pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/core/ImmediateGui.h"
#include "platform/render/Camera.h"
#include "platform/render/Greyscale.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/PoseSource.h"
#include "platform/render/Sprite.h"
#include "platform/render/Vignette.h"
#include "tests/support/PresentedGame.h"

using namespace platform;
using namespace testing_support;

namespace {

// Builds small scenes, draws them and probes single pixels whose colours follow from the camera's
// mapping. Most tests make a PresentedGame, place addCamera's fixed view and some objects, draw,
// and measure how far a pixel is from an expected colour. With that camera a world point lands at
// x = 320 + (x - 10) * 36 and y = 180 - (y - 5) * 36, so world y goes up while pixel y goes down.
// The probe positions are worked out from this by hand, so changing the camera or the frame size
// means working them out again.
const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

// A camera at (10, 5) seeing 5 units up and down: on the 640 x 360 test frame one unit is 36 pixels
// and the world point (10, 5) is the pixel (320, 180).
Camera& addCamera(Scene& scene) {
    auto& o = scene.createObject("Camera");
    o.tag = "MainCamera";
    o.setPosition({10, 5, -10});
    auto& cam = o.add<Camera>();
    cam.halfHeight = 5;
    // Both colours are the same grey, so the empty view is uniform and a probe anywhere can be
    // compared with it.
    cam.background = cam.horizon = Color::rgb(0x808080);
    return cam;
}

// Returns the component rather than its object, so callers can go on to set the colour or reach
// the object through object().
Sprite& addSprite(Scene& scene, SpriteShape shape, Vec2 at, Vec2 size, Color color, int order = 0) {
    auto& o = scene.createObject("s");
    o.setPosition({at.x, at.y, 0});
    auto& s = o.add<Sprite>();
    s.shape = shape;
    s.size = size;
    s.color = color;
    s.sortingOrder = order;
    return s;
}

TEST(Render, SpritesLandOnThePixelsTheCameraMapsThemTo) {
    struct Probe {
        SpriteShape shape;
        Vec2 size;
        float rotation;
        std::vector<std::pair<int, int>> inside, outside;
    };
    // Each sprite sits at world (12, 5): pixel (392, 180).
    std::vector<Probe> cases = {
        {SpriteShape::Box,
         {2, 2},
         0,
         {{392, 180}, {358, 146}, {426, 214}},
         {{352, 180}, {392, 140}, {432, 220}}},
        {SpriteShape::Box, {4, 1}, 90, {{392, 110}, {392, 250}}, {{340, 180}, {444, 180}}},
        {SpriteShape::Circle, {2, 2}, 0, {{392, 180}, {392, 147}}, {{360, 148}, {424, 212}}},
        {SpriteShape::Capsule, {1, 3}, 0, {{392, 130}, {392, 230}}, {{374, 128}, {410, 232}}},
    };
    for (const Probe& c : cases) {
        PresentedGame game;
        addCamera(game.scene());
        addSprite(game.scene(), c.shape, {12, 5}, c.size, kRed).object().setRotation(c.rotation);
        Pixels px = game.draw();
        for (auto [x, y] : c.inside)
            EXPECT_LT(px.distance(x, y, kRed), 0.05f) << static_cast<int>(c.shape) << " at " << x << "," << y;
        for (auto [x, y] : c.outside)
            EXPECT_GT(px.distance(x, y, kRed), 0.4f) << static_cast<int>(c.shape) << " at " << x << "," << y;
    }
}

TEST(Render, SortingOrderBeatsHierarchyAndChildrenFollowTheirParent) {
    PresentedGame game;
    addCamera(game.scene());
    // Red comes first in the hierarchy but has the higher order, so hierarchy order alone would
    // leave blue on top at the shared place.
    addSprite(game.scene(), SpriteShape::Box, {10, 5}, {2, 2}, kRed, 5);
    auto& blue = addSprite(game.scene(), SpriteShape::Box, {10, 5}, {2, 2}, kBlue, 1);
    auto& child = game.scene().createObject("child", &blue.object());
    child.setLocalPosition({3, 0, 0});
    blue.object().setRotation(90); // the child swings up to (10, 8)
    child.add<Sprite>().color = kBlue;
    Pixels px = game.draw();
    EXPECT_LT(px.distance(320, 180, kRed), 0.05f) << "order 5 draws over order 1 added later";
    // World (10, 8) is pixel (320, 180 - 3 * 36) = (320, 72), well outside the blue parent's own
    // box. Had the child not turned with its parent, it would be at (428, 180).
    EXPECT_LT(px.distance(320, 72, kBlue), 0.05f);
}

TEST(Render, NoCameraStillDrawsAndSpritesOffScreenAreSkipped) {
    PresentedGame game;
    addSprite(game.scene(), SpriteShape::Box, {0, 0}, {1, 1}, kRed);
    Pixels px = game.draw();
    // Without a camera the test asks only that drawing works and that the middle is not red.
    EXPECT_GT(px.distance(320, 180, kRed), 0.4f);
    addCamera(game.scene());
    // World x 500 maps to pixel 17960. The first sprite, at the origin, is now out of view as
    // well, with its centre at (-40, 360), so only the background may show.
    addSprite(game.scene(), SpriteShape::Box, {500, 5}, {1, 1}, kRed);
    px = game.draw();
    EXPECT_LT(px.distance(320, 180, Color::rgb(0x808080)), 0.02f);
}

TEST(Render, LinesAndMeshes) {
    PresentedGame game;
    addCamera(game.scene());
    auto& rope = game.scene().createObject("rope").add<LineRenderer>();
    rope.useWorldSpace = true;
    // At y 7 and 0.5 wide, the line covers pixel rows 99 to 117, so the probe at 108 hits its
    // middle and the one at 120 just misses it.
    rope.points = {{8, 7}, {12, 7}};
    rope.width = 0.5f;
    rope.color = kBlue;
    auto& ground = game.scene().createObject("ground");
    ground.setPosition({0, 0, 0});
    auto& mesh = ground.add<Mesh>();
    mesh.vertices = {{0, 0}, {20, 0}, {20, 4}, {0, 4}};
    // The last triple points past the vertices: it is dropped, the rest is drawn.
    mesh.triangles = {0, 1, 2, 0, 2, 3, 0, 2, 9};
    ground.add<MeshRenderer>().color = kRed;
    // The index 9 is out of range for four vertices, so check() reports a complaint, yet drawing
    // goes on with the valid triangles.
    EXPECT_NE(mesh.check(), "");
    Pixels px = game.draw();
    EXPECT_LT(px.distance(320, 108, kBlue), 0.05f);
    EXPECT_GT(px.distance(320, 120, kBlue), 0.4f);
    EXPECT_LT(px.distance(320, 250, kRed), 0.05f) << "world y 3 is inside the ground";
    EXPECT_GT(px.distance(320, 170, kRed), 0.4f) << "world y 5.3 is above it";
}

TEST(Render, ARepeatingMeshCoversTheViewAndScrollsWithItsOffset) {
    PresentedGame game;
    addCamera(game.scene());
    auto& layer = game.scene().createObject("hills");
    auto& mesh = layer.add<Mesh>();
    // A one-unit-wide tile (the last vertex sets its width) that is red on its left half only.
    mesh.vertices = {{0, 0}, {0.5f, 0}, {0.5f, 10}, {0, 10}, {1, 0}};
    // No triangle uses vertex 4, so it widens the tile without adding any colour.
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    auto& r = layer.add<MeshRenderer>();
    r.color = kRed;
    r.repeat = true;
    Pixels px = game.draw();
    // Tiles start at whole x; the view spans x 1.1 .. 18.9. World x 1.36 is red, 1.86 is not.
    EXPECT_LT(px.distance(9, 180, kRed), 0.05f);
    EXPECT_GT(px.distance(27, 180, kRed), 0.4f);
    EXPECT_LT(px.distance(621, 180, kRed), 0.05f) << "x 18.36, far from the mesh's own place";
    r.textureOffset = {0.5f, 0};
    px = game.draw();
    EXPECT_GT(px.distance(9, 180, kRed), 0.4f) << "half a tile of offset swaps the halves";
    EXPECT_LT(px.distance(27, 180, kRed), 0.05f);
}

// Two labels stacked in an area, as a frame-rate readout lays them out.
class Readout : public Behaviour<Readout> {
public:
    static constexpr const char* kTypeName = "Readout";
    static void describe(Describe<Readout>&) {}
    // Counts the calls of onGui, so a test can tell a pass that was not run from one that drew
    // nothing visible.
    int drawn = 0;
    void onGui(ImmediateGui& gui) override {
        ++drawn;
        gui.beginArea(5, 5, 500, 500);
        gui.label("Arrows: movement\nCtrl: flip car");
        gui.label("FPS: 60.0");
        gui.endArea();
    }
};

TEST(Render, TheImmediateModePassDrawsLabelsFromTheTopLeftOnlyWhileShown) {
    PresentedGame game;
    addCamera(game.scene());
    auto& readout = game.scene().createObject("Readout").add<Readout>();
    // A frame is run and then drawn with the pass still off; neither may call onGui.
    game.frames(1);
    Color grey = Color::rgb(0x808080);
    Pixels hidden = game.draw();
    EXPECT_EQ(readout.drawn, 0) << "hidden by default";
    EXPECT_LT(hidden.distance(8, 8, grey), 0.01f);

    game.renderer().showGui = true;
    Pixels shown = game.draw();
    EXPECT_EQ(readout.drawn, 1);
    EXPECT_GT(shown.distance(6, 6, grey), 0.2f) << "the labels' dark backing at the area's corner";
    // The second label sits under the two lines of the first: its backing reaches below 45 pixels.
    EXPECT_GT(shown.distance(6, 50, grey), 0.2f);
    // This point and the next lie inside the 500 x 500 area, so they show that the backing follows
    // the labels and not the area.
    EXPECT_LT(shown.distance(6, 90, grey), 0.01f) << "nothing under the last label";
    EXPECT_LT(shown.distance(300, 20, grey), 0.01f) << "the backing is as wide as the text, not the area";
    // showGui stays on, so only the component's own switch can keep the labels away.
    readout.setEnabled(false);
    EXPECT_LT(game.draw().distance(6, 6, grey), 0.01f) << "a disabled component draws nothing";
}

TEST(Render, VignetteDarkensTheCornersAndClosesTheScreenAtOne) {
    PresentedGame game;
    auto& cam = addCamera(game.scene());
    auto& v = cam.object().add<Vignette>();
    v.intensity = 0.15f;
    Pixels open = game.draw();
    Color grey = Color::rgb(0x808080);
    EXPECT_LT(open.distance(320, 180, grey), 0.01f) << "the middle stays clear when open";
    EXPECT_GT(open.distance(1, 1, grey), 0.03f) << "the corners are shaded";
    v.intensity = 1;
    Pixels closed = game.draw();
    // The background is grey, so its red channel alone tells how dark a pixel is. At full
    // intensity the middle must be black too, not just the corners.
    EXPECT_LT(closed.at(1, 1).r, 0.02f);
    EXPECT_LT(closed.at(320, 180).r, 0.02f);
    v.setEnabled(false);
    EXPECT_LT(game.draw().distance(1, 1, grey), 0.01f);
}

TEST(Render, GreyscaleRemovesColourAndItsRampOffsetDarkens) {
    PresentedGame game;
    auto& cam = addCamera(game.scene());
    addSprite(game.scene(), SpriteShape::Box, {10, 5}, {4, 4}, kRed);
    auto& g = cam.object().add<Greyscale>();
    Pixels px = game.draw();
    Color c = px.at(320, 180);
    // Equal channels mean that no colour is left; the level is the usual luma weight of red, 0.299
    // for a full red.
    EXPECT_NEAR(c.r, c.g, 0.01f);
    EXPECT_NEAR(c.g, c.b, 0.01f);
    EXPECT_NEAR(c.r, 0.299f, 0.02f) << "red's brightness";
    g.rampOffset = -1;
    px = game.draw();
    // The sum covers a pixel of the sprite and one of the background, so both have to be close to
    // black.
    EXPECT_LT(px.at(320, 180).r + px.at(5, 5).r, 0.01f);
}

// Stands in for a source of poses between steps. It answers for one object only; the false
// returned for others leaves them to their own transforms, so a child of the moved object still
// follows its parent.
struct ShiftedPoses : PoseSource {
    const SceneObject* moved = nullptr;
    bool drawPose(const SceneObject& o, float alpha, Vec2& p, float& r) const override {
        if (&o != moved) return false;
        p = Vec2{10, 5} + Vec2{2, 0} * alpha; // from (10, 5) at the previous step to (12, 5)
        r = 0;
        return true;
    }
};

TEST(Render, BodiesAreDrawnAtTheirPoseBetweenStepsAndTheirChildrenWithThem) {
    PresentedGame game;
    addCamera(game.scene());
    auto& body = addSprite(game.scene(), SpriteShape::Box, {12, 5}, {0.5f, 0.5f}, kRed);
    auto& hand = game.scene().createObject("hand", &body.object());
    hand.setLocalPosition({0, 2, 0});
    hand.add<Sprite>().color = kBlue;
    ShiftedPoses poses;
    poses.moved = &body.object();
    game.renderer().setPoseSource(&poses);
    // Drawn through the renderer itself to choose the alpha: (10, 5) + (2, 0) * 0.5 is (11, 5),
    // pixel 356. The body's own transform would put it at pixel 392.
    game.renderer().draw(game.scene(), 0.5f); // halfway: x 11
    Pixels px{640, 360, game.renderer().canvas().readPixels()};
    EXPECT_LT(px.distance(356, 180, kRed), 0.05f);
    // The hand is two units above the drawn pose, at (11, 7), so it has to follow the pose and not
    // the body's transform.
    EXPECT_LT(px.distance(356, 108, kBlue), 0.05f);
    EXPECT_EQ(body.object().position().x, 12) << "the game's transform is untouched";
    // The renderer was given a pointer to poses, which is declared after game and so destroyed
    // before it; clearing the pointer keeps it from outliving its target.
    game.renderer().setPoseSource(nullptr);
}

TEST(Render, ParticlesFlyFallAndDieWithoutTouchingTheGamesRandomNumbers) {
    PresentedGame game;
    addCamera(game.scene());
    // A copy of the generator's state: further on, the next value of each is compared, and they
    // agree only if the particles took no number from the game's generator.
    Random before = game.engine.random();
    // Effects are made from templates, set up before they appear.
    SceneObject effect("fx");
    auto& t = effect.add<ParticleEmitter>();
    t.burst = 30;
    t.lifetime = 0.5f;
    t.speedVariation = 0;
    // With the same colour at both ends of its life a particle stays red, so the pixel count below
    // does not depend on its age.
    t.color = t.endColor = kRed;
    auto& e = *game.scene().instantiate(effect, {10, 5, 0}).get<ParticleEmitter>();
    game.frames(1);
    ASSERT_EQ(e.particles().size(), 30u);
    EXPECT_EQ(game.engine.random().value(), before.value());
    float meanY = 0;
    for (auto& p : e.particles())
        meanY += p.velocity.y / 30;
    // Directions spread all around nearly cancel out, which leaves a mean near zero that gravity
    // can only lower.
    EXPECT_LT(meanY, 0.5f) << "all around, pulled down by gravity";
    Pixels px = game.draw();
    int red = 0;
    for (int y = 100; y < 260; ++y)
        for (int x = 240; x < 400; ++x)
            red += px.distance(x, y, kRed) < 0.2f;
    // Counts red pixels in the 160 x 160 square around the burst, as the places of single
    // particles are random.
    EXPECT_GT(red, 100);
    game.frames(30);
    EXPECT_TRUE(e.particles().empty()) << "gone after their lifetime";

    // One made by code and set up right after it was added starts with the values it was given.
    auto& byCode = game.scene().createObject("fx2").add<ParticleEmitter>();
    // The values are set after add() has returned, so the burst must not be thrown before the next
    // frame.
    byCode.burst = 5;
    game.frames(1);
    EXPECT_EQ(byCode.particles().size(), 5u);
}

// Room kept for an effect takes its particle buffers up front, from copies that never play: the effect
// spawned afterwards throws exactly the particles it throws without room kept.
TEST(Render, AnEffectSpawnedAfterRoomWasKeptForItPlaysTheSameParticles) {
    SceneObject effect("fx");
    auto& t = effect.add<ParticleEmitter>();
    t.burst = 9;
    t.rate = 40;
    t.lifetime = 0.3f;
    std::vector<std::vector<Particle>> seen;
    // Each pass has a game of its own, so the kept room is the only difference between the two;
    // seen[0] is the pass without it.
    for (bool keepRoom : {false, true}) {
        PresentedGame game;
        if (keepRoom) game.scene().keepRoomFor(effect, 3);
        game.frames(2);
        auto& e = *game.scene().instantiate(effect, {1, 2, 0}).get<ParticleEmitter>();
        game.frames(10);
        EXPECT_EQ(effect.get<ParticleEmitter>()->particles().size(), 0u) << "the template never plays";
        // The particles are copied out because the emitter goes away with its game at the end of
        // the pass.
        seen.emplace_back(e.particles().begin(), e.particles().end());
    }
    // Two empty lists would pass the comparison without showing anything, and unequal sizes would
    // make the loop read past the end of one.
    ASSERT_FALSE(seen[0].empty());
    ASSERT_EQ(seen[0].size(), seen[1].size());
    for (std::size_t i = 0; i < seen[0].size(); ++i) {
        // Compared exactly, with no tolerance: the same random numbers and the same steps have to
        // give the same floats.
        EXPECT_EQ(seen[0][i].position, seen[1][i].position) << i;
        EXPECT_EQ(seen[0][i].velocity, seen[1][i].velocity) << i;
        EXPECT_EQ(seen[0][i].age, seen[1][i].age) << i;
    }
}

TEST(Render, ScreenshotsArePngFilesAndABadPathIsAnError) {
    PresentedGame game;
    addCamera(game.scene());
    game.draw();
    // The process id keeps test runs going on at the same time from writing to each other's file.
    auto file =
        std::filesystem::temp_directory_path() / ("ragride-shot-" + std::to_string(::getpid()) + ".png");
    game.renderer().draw(game.scene(), 1);
    ASSERT_EQ(game.renderer().saveScreenshot(file), "");
    std::ifstream in(file, std::ios::binary);
    char sig[8] = {};
    in.read(sig, 8);
    // A PNG starts with the byte 0x89 and then the letters PNG, so the comparison skips one byte.
    // If the read fails, the zeroed buffer does not match.
    EXPECT_EQ(std::string(sig + 1, 3), "PNG");
    std::filesystem::remove(file);
    // Directories cannot be made under /proc, so the save has to fail whoever runs the test, and
    // the failure comes back as a message.
    EXPECT_NE(game.renderer().saveScreenshot("/proc/no/such/dir/x.png"), "");
}

TEST(Render, TheCameraMapsScreenPointsToTheWorldAndBack) {
    PresentedGame game;
    auto& cam = addCamera(game.scene());
    // Pixel (392, 144) is 72 right of the middle and 36 above it, so 2 units right and 1 up: world
    // (12, 6). The depth is that of the near plane, measured from the camera's z of -10.
    Vec3 w = cam.screenToWorld({392, 144});
    EXPECT_NEAR(w.x, 12, 1e-4);
    EXPECT_NEAR(w.y, 6, 1e-4);
    EXPECT_NEAR(w.z, -10 + cam.nearPlane, 1e-4);
    Vec2 s = cam.worldToScreen({12, 6});
    EXPECT_NEAR(s.x, 392, 1e-3);
    EXPECT_NEAR(s.y, 144, 1e-3);
    EXPECT_NEAR(cam.viewSize().x, 10 * 640.0f / 360.0f, 1e-4);
}

} // namespace

namespace {

TEST(Render, MeshesSharingEdgesShowNoCracksBetweenTheirTriangles) {
    PresentedGame game;
    addCamera(game.scene());
    // A strip of thin quads, as the ground is made of: many edges shared between triangles.
    auto& ground = game.scene().createObject("ground");
    auto& mesh = ground.add<Mesh>();
    // The strip is 97 * 0.2173 = 21.08 units long, more than the view's right edge at 18.89. A
    // column is about 7.8 pixels wide, so shared edges fall at ever different fractions of a
    // pixel.
    const int columns = 97;
    for (int i = 0; i <= columns; ++i)
        mesh.vertices.push_back({static_cast<float>(i) * 0.2173f, 4.3f});
    for (int i = 0; i <= columns; ++i)
        mesh.vertices.push_back({static_cast<float>(i) * 0.2173f, -1.0f});
    for (int i = 0; i < columns; ++i) {
        // The upper row holds vertices 0 to 97 and the lower one 98 to 195. For i = 0 the quad is
        // 0, 98, 99 and 0, 99, 1, which share the diagonal from 0 to 99.
        int u0 = i, u1 = i + 1, l0 = columns + 1 + i, l1 = columns + 2 + i;
        mesh.triangles.insert(mesh.triangles.end(), {u0, l0, l1, u0, l1, u1});
    }
    ground.add<MeshRenderer>().color = kRed;
    Pixels px = game.draw();
    int cracks = 0;
    // The strip reaches from pixel row 205 to below the frame, so these three rows lie wholly
    // inside it and any pixel that is not red is a gap.
    for (int y : {215, 260, 330})
        for (int x = 0; x < 640; ++x)
            cracks += px.distance(x, y, kRed) > 0.05f;
    EXPECT_EQ(cracks, 0);
}

TEST(Render, AViewOffsetShiftsWhatTheCameraShowsButNotTheCamera) {
    PresentedGame game;
    Camera& cam = addCamera(game.scene());
    // The centre of the view moves to (10, 7), where the sprite is; without the offset it would
    // appear at pixel row 108.
    cam.viewOffset = {0, 2};
    addSprite(game.scene(), SpriteShape::Box, {10, 7}, {1, 1}, kRed);
    Pixels px = game.draw();
    EXPECT_LT(px.distance(320, 180, kRed), 0.02f) << "the view is centred two units above the camera";
    EXPECT_EQ(cam.object().position(), Vec3(10, 5, -10));
    // Both mappings have to include the offset, or picking a point on the screen would miss what
    // is drawn there.
    Vec3 centre = cam.screenToWorld({320, 180});
    EXPECT_NEAR(centre.y, 7, 1e-4f);
    EXPECT_NEAR(cam.worldToScreen({10, 7}).y, 180, 1e-3f);
}

} // namespace
