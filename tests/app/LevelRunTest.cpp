// Whole level runs of the real executable: the autopilot drives the first level to its finish, the
// run is banked once, and the next run adds to the stored total; a sweep plays the levels with every
// vehicle and fails when a level is finished by none.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"
#include "tests/support/Executable.h"

namespace fs = std::filesystem;

namespace {

struct LevelRun : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ragride-run-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }

    nlohmann::json run(const std::string& extra, int run) {
        fs::path summary = dir / ("s" + std::to_string(run) + ".json");
        std::string cmd = std::string(RAGRIDE_BINARY) + " --headless --scene 2 --autopilot --prefs " +
                          (dir / "p.db").string() + " --summary " + summary.string() + " " + extra +
                          " >/dev/null 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::ifstream in(summary);
        return nlohmann::json::parse(in, nullptr, false);
    }
};

TEST_F(LevelRun, TheAutopilotFinishesLevelZeroAndEachRunAddsToTheTotal) {
    nlohmann::json first = run("--level 0 --vehicle 0", 1);
    ASSERT_FALSE(first.is_discarded());
    EXPECT_EQ(first["level"], 0);
    EXPECT_EQ(first["vehicle"], 0);
    EXPECT_TRUE(first["finished"].get<bool>()) << first.dump(2);
    int score = first["curentScore"];
    EXPECT_GT(score, 0);
    EXPECT_EQ(score, first["scoreUdary"].get<int>() + 4 * first["scoreBodyParts"].get<int>() +
                         first["scorePerelomy"].get<int>() + first["scoreInFly"].get<int>());
    EXPECT_EQ(first["totalScore"], score) << "banked once";
    EXPECT_LT(first["gameSeconds"].get<double>(), 200);
    {
        platform::Log log;
        platform::PreferencesStore store((dir / "p.db").string(), log);
        EXPECT_EQ(store.getInt("totalScore"), score);
        EXPECT_EQ(store.getInt("curLevel"), 0);
    }

    nlohmann::json second = run("", 2);
    ASSERT_FALSE(second.is_discarded());
    EXPECT_TRUE(second["finished"].get<bool>());
    EXPECT_EQ(second["totalScore"].get<int>(), score + second["curentScore"].get<int>());
}

// The place of a level in the game scene's list, as --level takes it.
int levelIndex(const std::string& name) {
    std::ifstream in(fs::path(RAGRIDE_SOURCE_DIR) / "assets/scenes/game.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    for (auto& object : scene["objects"]) {
        for (auto& component : object.value("components", nlohmann::json::array())) {
            if (!component.contains("LevelManager")) continue;
            auto& levels = component["LevelManager"]["levels"];
            for (std::size_t i = 0; i < levels.size(); ++i) {
                if (levels[i] == name) return static_cast<int>(i);
            }
        }
    }
    ADD_FAILURE() << name << " is not in the game scene's level list";
    return -1;
}

TEST_F(LevelRun, TheAutopilotFinishesTheMachineLevelsAndTheFactoryGrindsItsWorkers) {
    fs::path dump = dir / "factory-dump.json";
    for (const char* level : {"levels/factory", "levels/construction"}) {
        bool factory = std::string(level) == "levels/factory";
        std::string extra = "--level " + std::to_string(levelIndex(level));
        if (factory) extra += " --dump " + dump.string();
        nlohmann::json s = run(extra, 1);
        ASSERT_FALSE(s.is_discarded()) << level;
        EXPECT_TRUE(s["finished"].get<bool>()) << level << ": " << s.dump(2);
        EXPECT_LT(s["gameSeconds"].get<double>(), 200) << level;
        if (factory) {
            EXPECT_GT(s["scoreBodyParts"].get<int>(), 0) << s.dump(2);
        }
    }
    // Bones the grinder freed stand alone at the top of the scene; those the rotor tore off are gone
    // five seconds later, the others stay.
    std::ifstream in(dump);
    nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    int ground = 0;
    for (auto& o : state["objects"]) {
        std::string path = o["path"];
        if (o["tag"] == "Enemy" && path.find('/', 1) == std::string::npos) ++ground;
    }
    EXPECT_GT(ground, 0);
}

TEST_F(LevelRun, ARunWithoutTheFinishEndsAtItsSecondsUnbanked) {
    nlohmann::json s = run("--seconds 2", 1);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_FALSE(s["finished"].get<bool>());
    EXPECT_EQ(s["totalScore"], 0);
    EXPECT_NEAR(s["gameSeconds"].get<double>(), 2, 0.05);
}

// The sweep's runs are the autopilot runs a player's command line gives, each from fresh preferences
// that it never stores: the player's own file is not made.
TEST_F(LevelRun, ASweepPlaysTheLevelWithEveryVehicleAsASingleRunWouldAndBanksNothing) {
    nlohmann::json single = run("--level 0 --vehicle 0", 1);
    ASSERT_FALSE(single.is_discarded());

    fs::path summary = dir / "sweep.json";
    std::string environment = "XDG_DATA_HOME=" + (dir / "data").string() + " HOME=" + dir.string();
    auto r = testing_support::runRagride(
        "--headless --sweep --level 0 --jobs 2 --summary " + summary.string(), environment);
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_EQ(r.out.rfind("level ", 0), 0u) << "the table's header comes first:\n" << r.out;
    EXPECT_NE(r.out.find("every level finished by at least one vehicle"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "data/ragride/prefs.db")) << "a sweep opens no preferences file";

    std::ifstream in(summary);
    nlohmann::json sweep = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(sweep.is_discarded());
    std::size_t vehicles = sweep["vehicles"].size();
    ASSERT_GT(vehicles, 0u);
    ASSERT_EQ(sweep["runs"].size(), vehicles) << "one run per vehicle of the chosen level";
    for (std::size_t v = 0; v < vehicles; ++v) {
        auto& row = sweep["runs"][v];
        EXPECT_EQ(row["level"], 0);
        EXPECT_EQ(row["vehicle"], v);
        EXPECT_EQ(row["vehicleName"], sweep["vehicles"][v]);
        EXPECT_NE(r.out.find(row["vehicleName"].get<std::string>()), std::string::npos) << r.out;
        for (const char* key : {"curentScore", "scoreUdary", "scorePerelomy", "scoreBodyParts", "scoreInFly",
                                "flyTime", "gameSeconds", "wallSeconds"})
            EXPECT_TRUE(row.contains(key)) << key;
    }
    auto& first = sweep["runs"][0];
    EXPECT_EQ(first["finished"], single["finished"]);
    EXPECT_EQ(first["curentScore"], single["curentScore"]);
    EXPECT_EQ(first["gameSeconds"], single["gameSeconds"]);
    EXPECT_TRUE(sweep["unfinishedLevels"].empty());
}

TEST_F(LevelRun, ASweepFailsWhenALevelIsFinishedByNoVehicleAndRefusesALevelItDoesNotHave) {
    fs::path summary = dir / "sweep.json";
    auto r = testing_support::runRagride("--headless --sweep --level 0 --vehicle 0 --seconds 2 --summary " +
                                         summary.string());
    EXPECT_EQ(r.exitCode, 1) << r.out;
    EXPECT_NE(r.out.find("finished by no vehicle: 0 levels/level0"), std::string::npos) << r.out;
    std::ifstream in(summary);
    nlohmann::json sweep = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(sweep.is_discarded());
    EXPECT_EQ(sweep["unfinishedLevels"], nlohmann::json::array({0}));
    EXPECT_EQ(sweep["runs"][0]["finished"], false);

    auto missing = testing_support::runRagride("--headless --sweep --level 999");
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.out.find("there is no level 999"), std::string::npos) << missing.out;
}

} // namespace
