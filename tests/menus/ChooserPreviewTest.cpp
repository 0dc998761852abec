// A level's card picture, drawn off-screen from a small level template: it shows the stretch of the
// level with the most things in it, in the ground's own colour, and leaves out the background that
// travels with the camera.
#include <gtest/gtest.h>

#include "app/ComponentTypes.h"
#include "game/menus/ChooserPreview.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "tests/support/PresentedGame.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using namespace testing_support;

namespace {

// A long level that climbs near its end: one yellow post near the start, three red posts up the
// climb, and a huge blue backdrop under a camera-following background.
constexpr const char* kLevel = R"({
  "name": "Level",
  "children": [
    {"name": "Background", "components": [{"NewParallax": {}}, {"Paralax": {"layers": ["Sky"]}}], "children": [
      {"name": "Sky", "components": [{"Sprite": {"size": [900, 300], "color": "#0000FF", "sortingOrder": -60}}]}]},
    {"name": "Ground", "components": [{"GroundCurve": {"points": [[-40, 0], [260, 0], [330, 8], [400, 8]], "bodyColor": "#00FF00"}}]},
    {"name": "Early", "position": [10, 1.5], "onGround": true, "components": [{"Sprite": {"size": [1, 3], "color": "#FFFF00"}}]},
    {"name": "Late", "position": [300, 1.5], "onGround": true, "components": [{"Sprite": {"size": [1, 3], "color": "#FF0000"}}]},
    {"name": "Late", "position": [310, 1.5], "onGround": true, "components": [{"Sprite": {"size": [1, 3], "color": "#FF0000"}}]},
    {"name": "Late", "position": [320, 1.5], "onGround": true, "components": [{"Sprite": {"size": [1, 3], "color": "#FF0000"}}]}
  ]
})";

int pixelsNear(const Pixels& px, Color c) {
    int n = 0;
    for (int y = 0; y < px.height; ++y)
        for (int x = 0; x < px.width; ++x)
            n += px.distance(x, y, c) < 0.1f;
    return n;
}

TEST(ChooserPreview, ALevelShowsItsBusiestStretchOnItsOwnGroundWithoutTheCameraBackground) {
    ComponentRegistry registry;
    ragride::registerAllTypes(registry);
    TempAssets folder;
    TemplateLibrary templates(registry, folder.path());
    ASSERT_NE(templates.addFromText("levels/long", kLevel), nullptr);

    PresentedGame game;
    game.engine.provide(templates);
    auto& canvas = game.scene().createObject("Canvas");
    canvas.add<UiCanvas>();
    auto& card = game.scene().createObject("Preview", &canvas);
    auto& rect = card.add<UiRect>();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    card.add<ragride::ChooserPreview>().templateName = "levels/long";

    Pixels px = game.draw();
    EXPECT_GT(pixelsNear(px, Color::rgb(0x00FF00)), px.width * px.height / 50) << "the ground, in its colour";
    EXPECT_GT(pixelsNear(px, Color::rgb(0xFF0000)), 0) << "the posts where most things are";
    EXPECT_EQ(pixelsNear(px, Color::rgb(0xFFFF00)), 0) << "the lone post is off the picture";
    EXPECT_EQ(pixelsNear(px, Color::rgb(0x0000FF)), 0) << "no camera background";
}

} // namespace
