// Whole level runs of the real executable: the autopilot drives the first level to its finish, the
// run is banked once, and the next run adds to the stored total; a sweep plays the levels with every
// vehicle and fails when a level is finished by none.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"
#include "tests/support/Executable.h"
#include "tests/support/JsonFile.h"

namespace fs = std::filesystem;
using platform::JsonValue;
using platform::JsonView;
using testing_support::readJsonFile;

namespace {

// The runs of one test share p.db in this folder, so a total banked by one is the starting point
// of the next. The folder goes after each test, and with it the total.
struct LevelRun : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ragride-run-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    // Starts the game scene directly with the autopilot, waits for the process and returns its
    // parsed summary. The number only names the summary file: a test that passes the same number
    // twice overwrites the earlier one. The options in extra are added to the fixed ones, and the
    // output is thrown away, so a failure shows the command to repeat by hand.
    JsonValue run(const std::string& extra, int run) {
        fs::path summary = dir / ("s" + std::to_string(run) + ".json");
        std::string cmd = std::string(RAGRIDE_BINARY) + " --headless --scene 2 --autopilot --prefs " +
                          (dir / "p.db").string() + " --summary " + summary.string() + " " + extra +
                          " >/dev/null 2>&1";
        int status = std::system(cmd.c_str());
        // The exit status means something only if the process ended by itself, hence the order of
        // the two checks. An ASSERT cannot be used in a function that returns a value, so the run
        // goes on to read the summary and callers check it for null.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        return readJsonFile(summary);
    }
};

TEST_F(LevelRun, TheAutopilotFinishesLevelZeroAndEachRunAddsToTheTotal) {
    JsonValue first = run("--level 0 --vehicle 0", 1);
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first["level"].integer(-1), 0);
    EXPECT_EQ(first["vehicle"].integer(-1), 0);
    EXPECT_TRUE(first["finished"].boolean()) << first.dump(2);
    int score = static_cast<int>(first["curentScore"].integer());
    EXPECT_GT(score, 0);
    // Body parts count four times, the other three parts once. With 100, 20, 30 and 5 in the order
    // written here the score would be 100 + 80 + 30 + 5 = 215.
    EXPECT_EQ(score, first["scoreUdary"].integer() + 4 * first["scoreBodyParts"].integer() +
                         first["scorePerelomy"].integer() + first["scoreInFly"].integer());
    // The store was empty before this run, so the total must equal the score. Banking at the
    // finish and again on exit would give twice as much.
    EXPECT_EQ(first["totalScore"].integer(), score) << "banked once";
    EXPECT_LT(first["gameSeconds"].number(), 200);
    {
        // Reads the file itself, to show that the total was stored and not just reported. The
        // block closes this store before the next run opens the same file.
        platform::Log log;
        platform::PreferencesStore store((dir / "p.db").string(), log);
        EXPECT_EQ(store.getInt("totalScore"), score);
        EXPECT_EQ(store.getInt("curLevel"), 0);
    }

    JsonValue second = run("", 2);
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second["finished"].boolean());
    // The first run's score is the stored total this run starts from: 215 followed by a run of 300
    // must give 515.
    EXPECT_EQ(second["totalScore"].integer(), score + second["curentScore"].integer());
}

// The place of a level in the game scene's list, as --level takes it.
int levelIndex(const std::string& name) {
    // Looks the number up in the scene's own list, so that reordering the levels does not send a
    // test to the wrong one. Components without a LevelManager give an empty list and are passed
    // over.
    JsonValue scene = readJsonFile(fs::path(RAGRIDE_SOURCE_DIR) / "assets/scenes/game.json");
    JsonView objects = scene["objects"];
    for (std::size_t o = 0; o < objects.size(); ++o) {
        JsonView components = objects[o]["components"];
        for (std::size_t c = 0; c < components.size(); ++c) {
            JsonView levels = components[c]["LevelManager"]["levels"];
            for (std::size_t i = 0; i < levels.size(); ++i) {
                if (levels[i].string() == name) return static_cast<int>(i);
            }
        }
    }
    // The value-returning function cannot use ASSERT, so it records the failure and goes on. The
    // -1 is outside the range --level takes, so a run given it is refused as well.
    ADD_FAILURE() << name << " is not in the game scene's level list";
    return -1;
}

TEST_F(LevelRun, TheAutopilotFinishesTheMachineLevelsAndTheFactoryGrindsItsWorkers) {
    fs::path dump = dir / "factory-dump.json";
    for (const char* level : {"levels/factory", "levels/construction"}) {
        bool factory = std::string(level) == "levels/factory";
        // With the creation mode's tutorial put away: its two demonstration figures are not what these
        // runs are about, and they send the construction site's heap another way.
        std::string extra = "--pref helper=1 --level " + std::to_string(levelIndex(level));
        // Only the factory run writes the dump. It is read after the loop, when the construction
        // run has already replaced the shared summary s1.json.
        if (factory) extra += " --dump " + dump.string();
        JsonValue s = run(extra, 1);
        ASSERT_FALSE(s.isNull()) << level;
        EXPECT_TRUE(s["finished"].boolean()) << level << ": " << s.dump(2);
        EXPECT_LT(s["gameSeconds"].number(), 200) << level;
        if (factory) {
            // The finish alone would not show that the grinder worked; a score for body parts
            // does.
            EXPECT_GT(s["scoreBodyParts"].integer(), 0) << s.dump(2);
        }
    }
    // Bones the grinder freed stand alone at the top of the scene; those the rotor tore off are gone
    // five seconds later, the others stay.
    JsonValue state = readJsonFile(dump);
    ASSERT_FALSE(state.isNull());
    int ground = 0;
    JsonView objects = state["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        std::string path = objects[i]["path"].string();
        // The search starts at index 1 to step over a leading slash, so "/Bone" counts as standing
        // at the top and "/Body/Bone" does not.
        if (objects[i]["tag"].string() == "Enemy" && path.find('/', 1) == std::string::npos) ++ground;
    }
    EXPECT_GT(ground, 0);
}

TEST_F(LevelRun, ARunWithoutTheFinishEndsAtItsSecondsUnbanked) {
    JsonValue s = run("--seconds 2", 1);
    ASSERT_FALSE(s.isNull());
    // Both fallbacks are the failing answers: a summary without "finished" reads as true and one
    // without a total as -1, so missing fields cannot pass for an unfinished, unbanked run.
    EXPECT_FALSE(s["finished"].boolean(true));
    EXPECT_EQ(s["totalScore"].integer(-1), 0);
    EXPECT_NEAR(s["gameSeconds"].number(), 2, 0.05);
}

// The sweep's runs are the autopilot runs a player's command line gives, each from fresh preferences
// that it never stores: the player's own file is not made.
TEST_F(LevelRun, ASweepPlaysTheLevelWithEveryVehicleAsASingleRunWouldAndBanksNothing) {
    // The reference for the sweep's first row: same level and vehicle, played alone in its own
    // process.
    JsonValue single = run("--level 0 --vehicle 0", 1);
    ASSERT_FALSE(single.isNull());

    fs::path summary = dir / "sweep.json";
    // Moves the default data folder into the test's own, so a preferences file opened by mistake
    // would appear at the path checked below and not among the player's files.
    std::string environment = "XDG_DATA_HOME=" + (dir / "data").string() + " HOME=" + dir.string();
    auto r = testing_support::runRagride(
        "--headless --sweep --level 0 --jobs 2 --summary " + summary.string(), environment);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.rfind("level ", 0), 0u) << "the table's header comes first:\n" << r.out;
    EXPECT_NE(r.out.find("every level finished by at least one vehicle"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "data/ragride/prefs.db")) << "a sweep opens no preferences file";

    JsonValue sweep = readJsonFile(summary);
    ASSERT_FALSE(sweep.isNull());
    std::size_t vehicles = sweep["vehicles"].size();
    ASSERT_GT(vehicles, 0u);
    ASSERT_EQ(sweep["runs"].size(), vehicles) << "one run per vehicle of the chosen level";
    for (std::size_t v = 0; v < vehicles; ++v) {
        JsonView row = sweep["runs"][v];
        EXPECT_EQ(row["level"].integer(-1), 0);
        // Two jobs run at once and may end in either order, yet row v must belong to vehicle v.
        EXPECT_EQ(row["vehicle"].integer(-1), static_cast<long long>(v));
        EXPECT_EQ(row["vehicleName"], sweep["vehicles"][v]);
        EXPECT_NE(r.out.find(row["vehicleName"].string()), std::string::npos) << r.out;
        for (const char* key : {"curentScore", "scoreUdary", "scorePerelomy", "scoreBodyParts", "scoreInFly",
                                "flyTime", "gameSeconds", "wallSeconds"})
            EXPECT_TRUE(row.contains(key)) << key;
    }
    JsonView first = sweep["runs"][0];
    // Compared exactly, with no margin: a run must give the same result beside others as alone.
    // Wall time differs from run to run, so above it is only required to be present.
    EXPECT_EQ(first["finished"], single["finished"]);
    EXPECT_EQ(first["curentScore"], single["curentScore"]);
    EXPECT_EQ(first["gameSeconds"], single["gameSeconds"]);
    EXPECT_EQ(sweep["unfinishedLevels"].size(), 0u);
}

// Two seconds are too short to reach the finish, and with a single vehicle chosen there is no
// other to save the level. Exit code 1 then means that the sweep was played and a level failed,
// while 2 stands for a command that was refused.
TEST_F(LevelRun, ASweepFailsWhenALevelIsFinishedByNoVehicleAndRefusesALevelItDoesNotHave) {
    fs::path summary = dir / "sweep.json";
    auto r = testing_support::runRagride("--headless --sweep --level 0 --vehicle 0 --seconds 2 --summary " +
                                         summary.string());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("finished by no vehicle: 0 levels/level0"), std::string::npos) << r.out;
    JsonValue sweep = readJsonFile(summary);
    ASSERT_FALSE(sweep.isNull());
    // The list holds level numbers as --level takes them, not names; the printed line gives both.
    EXPECT_EQ(sweep["unfinishedLevels"], testing_support::parseJson("[0]"));
    EXPECT_EQ(sweep["runs"][0]["finished"].boolean(true), false);

    auto missing = testing_support::runRagride("--headless --sweep --level 999");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.out.find("there is no level 999"), std::string::npos) << missing.out;
}

} // namespace
