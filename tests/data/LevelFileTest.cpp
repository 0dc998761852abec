// Level files as people write them: objects stood on the ground curves' surface at an x.
#include <gtest/gtest.h>

#include "platform/data/TemplateLibrary.h"
#include "platform/runtime/EngineTypes.h"
#include "platform/terrain/GroundCurve.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using namespace testing_support;

namespace {

// Reads level text with a TemplateLibrary and checks the heights that onGround gives: the highest
// GroundCurve surface at the object's x, plus the y written in the file. The registry is filled
// after the library is built, which must happen before the first addFromText or GroundCurve would
// be unknown. An object with no ground at its x makes the whole level fail to load.
struct Levels {
    TempAssets assets;
    ComponentRegistry registry;
    TemplateLibrary library{registry, assets.path() / "templates"};
    Levels() {
        registerEngineTypes(registry);
        assets.write("templates/crate.json",
                     R"({"name": "Crate", "children": [{"name": "Lid", "position": [0, 1]}]})");
    }
};

// A flat ground from 0 to 10 at height 1, a hill from 20 to 40 moved up by 2, and a ledge above the
// flat ground's right end.
const char* const kLevel = R"({
  "name": "Level",
  "children": [
    {"name": "Flat", "components": [{"GroundCurve": {"points": [[0, 1], [10, 1]], "smoothing": 0}}]},
    {"name": "Hill", "position": [20, 2], "components": [{"GroundCurve": {"points": [[0, 0], [10, 4], [20, 0]]}}]},
    {"name": "Ledge", "components": [{"GroundCurve": {"points": [[8, 3], [12, 3]], "smoothing": 0}}]},
    {"template": "crate", "name": "OnFlat", "position": [4, 0], "onGround": true},
    {"template": "crate", "name": "Raised", "position": [4, 1.5], "onGround": true},
    {"name": "OnLedge", "position": [9, 0], "onGround": true},
    {"name": "Top", "position": [30, 0], "onGround": true},
    {"name": "Strip", "position": [25, 0], "onGround": true, "children": [
      {"name": "Arrow", "position": [5, 0.5], "onGround": true},
      {"name": "Free", "position": [5, 0.5]}
    ]}
  ]
})";

TEST(LevelFiles, ObjectsStandOnTheHighestGroundUnderTheirX) {
    Levels lv;
    const SceneObject* level = lv.library.addFromText("levels/one", kLevel);
    ASSERT_NE(level, nullptr) << describeAll(lv.library.problems());
    auto y = [&](const char* path) { return level->find(path)->position().y; };
    EXPECT_FLOAT_EQ(y("OnFlat"), 1);
    EXPECT_FLOAT_EQ(y("OnFlat/Lid"), 2) << "a placed template's parts come along";
    EXPECT_FLOAT_EQ(y("Raised"), 2.5f) << "the written y is the height above the ground";
    EXPECT_FLOAT_EQ(y("OnLedge"), 3) << "the higher of two surfaces";
    // Hill stands at (20, 2) and its peak point is (10, 4), so the surface at x = 30 is 4 + 2 = 6.
    EXPECT_FLOAT_EQ(y("Top"), 6) << "on the hill's top, the hill object's own position included";
    EXPECT_EQ(level->find("Top")->position().x, 30);

    const GroundCurve* hill = level->find("Hill")->get<GroundCurve>();
    float atStrip = *hill->surfaceAt(25), atArrow = *hill->surfaceAt(30);
    // Straight lines between the points would give 2 + 2 = 4 at x = 25, halfway up; the smoothed
    // curve may differ, so 1.5 either way is accepted.
    EXPECT_GT(atStrip, 2.5f);
    EXPECT_LT(atStrip, 5.5f) << "on the smoothed slope";
    EXPECT_FLOAT_EQ(y("Strip"), atStrip);
    // Strip is at x = 25 and Arrow 5 further, so the ground is read at 30; Strip's own height must
    // not be added on top.
    EXPECT_FLOAT_EQ(y("Strip/Arrow"), atArrow + 0.5f) << "a child stands on the ground under its own x";
    EXPECT_FLOAT_EQ(y("Strip/Free"), atStrip + 0.5f) << "without the key it stays on its parent";
}

TEST(LevelFiles, AnObjectOffTheGroundIsReportedWithWhereTheGroundIs) {
    Levels lv;
    // Far's onGround sits on a line of its own, so the expected place 6:22 is that of the value
    // true. Its x of 12.5 is past Flat's last point at 10.
    EXPECT_EQ(lv.library.addFromText("levels/bad", R"({
      "name": "Level",
      "children": [
        {"name": "Flat", "components": [{"GroundCurve": {"points": [[0, 1], [10, 1]]}}]},
        {"name": "Far", "position": [12.5, 0],
         "onGround": true}
      ]
    })"),
              nullptr);
    EXPECT_EQ(describeAll(lv.library.problems()),
              "templates/levels/bad.json:6:22: /Level/Far: onGround: no ground under x = 12.5 (the ground "
              "spans 0 to 10)\n");
}

} // namespace
