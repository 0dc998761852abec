// The shipped data files, checked as CI and a level author check them: through the executable.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "tests/support/Executable.h"
#include "tests/support/TempAssets.h"

namespace fs = std::filesystem;
using testing_support::TempAssets;

using namespace testing_support;

namespace {

// The arguments go in as one string, as on a command line; the tests read the exit code and the
// printed text.
Outcome checkRun(const std::string& args) {
    return runRagride(args);
}

// The source tree's own assets. Tests that need broken data change a temporary copy and leave
// these alone.
const fs::path kShipped = fs::path(RAGRIDE_SOURCE_DIR) / "assets";

// A copy of the shipped assets in which `file` has `from` replaced by `to`.
void breakCopy(const TempAssets& copy, const std::string& file, const std::string& from,
               const std::string& to) {
    std::ifstream in(copy.path() / file);
    std::stringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // Only the first match is replaced, so `from` must be long enough to pick the right place.
    auto at = s.find(from);
    // Guards against a shipped file that has been edited since: without the match nothing would be
    // broken and the test would prove nothing. A failure here leaves only this helper, and the
    // calling test goes on.
    ASSERT_NE(at, std::string::npos) << file << " has no " << from;
    s.replace(at, from.size(), to);
    copy.write(file, s);
}

TEST(AssetCheck, TheShippedAssetsHaveNoProblems) {
    Outcome r = checkRun("--check-assets --assets " + kShipped.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    // The count is part of the check, so adding or removing a shipped scene means changing it
    // here.
    EXPECT_NE(r.out.find("4 scenes"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("no problems"), std::string::npos) << r.out;
    // Found without --assets too, from where the executable is.
    EXPECT_EQ(checkRun("--check-assets").exitCode, 0);
}

TEST(AssetCheck, TheTypesFilesMayNameAreListed) {
    Outcome r = checkRun("--list-types");
    EXPECT_EQ(r.exitCode, 0);
    // The excerpts hold line breaks and indents, so they also pin the layout, and for types shown
    // with their heading, which field is listed first.
    for (const char* expected :
         {"HingeJoint (physics)\n  connectedBody: link to RigidBody\n",
          "RigidBody (physics)\n  bodyType: one of Dynamic, Kinematic, Static\n",
          "  onClick: list of call {target: object link, operation: \"Type.Operation\", argument}\n",
          "LevelManager (game)\n  levels: list of template link\n", "  AddLevel(int)\n",
          "Items.Up (game)\n  _joint: link to FixedJoint\n"}) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << "wanted: " << expected << "\n" << r.out;
    }
}

TEST(AssetCheck, BrokenCopiesFailWithEveryProblemLocated) {
    TempAssets copy;
    // Everything is copied, so that the only problems found are those made below.
    fs::copy(kShipped, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    // Each edit breaks a different rule, such as a value of the wrong kind, an unknown component
    // or a link to no template. None adds or removes a line, so reported line numbers match the
    // shipped files.
    breakCopy(copy, "templates/levels/sandbox.json", R"("position": [1.5, 0.3])", R"("position": "here")");
    breakCopy(copy, "templates/ui/hud.json", R"({"UiCanvas": {}})", R"({"UiCanvass": {}})");
    breakCopy(copy, "scenes/game.json", R"("levels": ["levels/level0")", R"("levels": ["levels/nowhere")");
    // Dropping the comma makes the file unreadable as JSON. That gives two of the expected
    // messages: one for the file itself and one for the level that uses the template.
    breakCopy(copy, "templates/props/tnt.json", R"("name": "TNT",)", R"("name": "TNT")");
    breakCopy(copy, "scenes/sandbox.json", R"("halfHeight": 9)", R"("halfHeight": "nine")");
    // The creation mode's fill images one short of its stick types and buttons.
    breakCopy(copy, "templates/ui/creation.json", R"(, "/Creation/Panel/Stick4/Fill"])", "]");
    // A pose list holding the vehicle itself would hide the vehicle, pose selector and all, for ever.
    breakCopy(copy, "templates/vehicles/tractor.json", R"("Rider1",)", R"(".",)");

    // A single run has to report every problem, so the checker may not stop at the first bad file.
    Outcome r = checkRun("--check-assets --assets " + copy.path().string());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    // Messages give the file, the line and sometimes the column, then the object's path and the
    // field. Moving lines in a shipped file can therefore change what is expected here.
    for (const char* expected : {
             "templates/ui/creation.json:6:",
             ": /Creation: CreateStickman: goStick, _buttons and _images go together and must be as long as "
             "each other: goStick has 5, _buttons 5, _images 4",
             "templates/levels/sandbox.json:",
             ": /Level/Stickman: position: expected [x, y] or [x, y, z], got \"here\"",
             "templates/ui/hud.json:3:",
             ": /Canvas: UiCanvass: unknown component type \"UiCanvass\" (did you mean \"UiCanvas\"?)",
             "scenes/game.json:",
             ": /Level: LevelManager.levels[0]: there is no template \"levels/nowhere\"",
             "templates/props/tnt.json:3:14: bad JSON",
             "/Level/tnt: template: the template \"props/tnt\" has problems",
             "scenes/sandbox.json:7:", // a scene the index does not list is checked too
             "templates/vehicles/tractor.json:4:41: /Tractor: PlayerPose._pose[1]: \".\" is the component's "
             "own "
             "object or holds it",
             "problems\n",
         }) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << "wanted: " << expected << "\n" << r.out;
    }
}

TEST(AssetCheck, AGameRunWithABrokenSceneExitsWithItsProblems) {
    TempAssets copy;
    fs::copy(kShipped, copy.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    breakCopy(copy, "scenes/game.json", R"("halfHeight": 17)", R"("halfHeight": "seventeen")");
    // Keeps the runs' preferences inside the temporary copy.
    fs::path prefs = copy.path() / "p.db";
    // Five headless frames would end the run by themselves, so the exit code of 1 comes from the
    // scene that failed to load.
    Outcome start = checkRun("--headless --frames 5 --scene 2 --prefs " + prefs.string() + " --assets " +
                             copy.path().string());
    EXPECT_EQ(start.exitCode, 1) << start.out;
    EXPECT_NE(start.out.find("scenes/game.json:7:"), std::string::npos) << start.out;
    EXPECT_NE(start.out.find("Camera.halfHeight: expected a number, got \"seventeen\""), std::string::npos)
        << start.out;
    EXPECT_NE(start.out.find("ragride: scene 2 could not be loaded"), std::string::npos) << start.out;

    // The same copy is used again, so scenes/game.json stays broken as well.
    breakCopy(copy, "scenes/sandbox.json", R"("halfHeight": 9)", R"("halfHeight": "nine")");
    Outcome sandbox = checkRun("--headless --frames 5 --sandbox --prefs " + prefs.string() + " --assets " +
                               copy.path().string());
    EXPECT_EQ(sandbox.exitCode, 1) << sandbox.out;
    // This scene is asked for by its own option, and the message names it instead of giving a
    // number.
    EXPECT_NE(sandbox.out.find("ragride: the sandbox scene could not be loaded"), std::string::npos)
        << sandbox.out;

    // Both broken scenes are still in the copy; a run that starts in another scene must not fail
    // because of them.
    Outcome fine = checkRun("--headless --frames 5 --scene 0 --prefs " + prefs.string() + " --assets " +
                            copy.path().string());
    EXPECT_EQ(fine.exitCode, 0) << "the other scenes still load: " << fine.out;
}

} // namespace
