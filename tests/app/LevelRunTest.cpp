// Whole level runs of the real executable: the autopilot drives the first level to its finish, the
// run is banked once, and the next run adds to the stored total.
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

TEST_F(LevelRun, ARunWithoutTheFinishEndsAtItsSecondsUnbanked) {
    nlohmann::json s = run("--seconds 2", 1);
    ASSERT_FALSE(s.is_discarded());
    EXPECT_FALSE(s["finished"].get<bool>());
    EXPECT_EQ(s["totalScore"], 0);
    EXPECT_NEAR(s["gameSeconds"].get<double>(), 2, 0.05);
}

} // namespace
