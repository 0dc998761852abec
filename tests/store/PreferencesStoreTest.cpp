#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/store/PreferencesStore.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct Store : ::testing::Test {
    fs::path dir =
        fs::temp_directory_path() / ("ragride-store-" + std::to_string(::getpid()) + "-" +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::path file = dir / "prefs.db";
    Log log;
    std::vector<std::string> lines;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
        log.setSink([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(Store, TypedValuesRoundTripAndAbsentKeysReadAsDefaults) {
    PreferencesStore s(file.string(), log);
    EXPECT_FALSE(s.hasKey("totalScore"));
    EXPECT_EQ(s.getInt("totalScore"), 0);
    EXPECT_EQ(s.getFloat("sliderSlowMo"), 0.0f);
    EXPECT_EQ(s.getString("SLanguageL"), "");

    s.setInt("totalScore", 1234567);
    s.setFloat("sliderSlowMo", 1.7f);
    s.setString("SLanguageL", "RU");
    s.setString("quote", "it's \"odd\"; DROP TABLE prefs; --");
    EXPECT_TRUE(s.hasKey("totalScore"));
    EXPECT_EQ(s.getInt("totalScore"), 1234567);
    EXPECT_EQ(s.getFloat("sliderSlowMo"), 1.7f);
    EXPECT_EQ(s.getString("SLanguageL"), "RU");
    EXPECT_EQ(s.getString("quote"), "it's \"odd\"; DROP TABLE prefs; --");

    // A key read as another type than it was written gives that type's default.
    EXPECT_EQ(s.getInt("sliderSlowMo"), 0);
    EXPECT_EQ(s.getFloat("totalScore"), 0.0f);
    EXPECT_EQ(s.getString("totalScore"), "");

    // Rewriting with another type replaces the value and its type.
    s.setFloat("totalScore", 2.5f);
    EXPECT_EQ(s.getInt("totalScore"), 0);
    EXPECT_EQ(s.getFloat("totalScore"), 2.5f);
}

TEST_F(Store, ValuesSurviveReopeningAndDeleteAllClearsEverything) {
    {
        PreferencesStore s(file.string(), log);
        s.setInt("zapusk", 3);
        s.setFloat("sliderCam", 17.0f);
    }
    {
        PreferencesStore s(file.string(), log);
        EXPECT_EQ(s.getInt("zapusk"), 3);
        EXPECT_EQ(s.getFloat("sliderCam"), 17.0f);
        EXPECT_EQ(s.entries().size(), 2u);
        s.deleteAll();
        EXPECT_FALSE(s.hasKey("zapusk"));
    }
    PreferencesStore s(file.string(), log);
    EXPECT_TRUE(s.entries().empty());
    EXPECT_TRUE(lines.empty());
}

TEST_F(Store, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log quiet;
        PreferencesStore s(file.string(), quiet);
        s.setInt("totalScore", 4242);
        ::kill(::getpid(), SIGKILL);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    PreferencesStore s(file.string(), log);
    EXPECT_EQ(s.getInt("totalScore"), 4242);
}

TEST_F(Store, ADamagedOrForeignFileIsMovedAsideAndTheStoreStartsEmpty) {
    for (const char* content : {"this is not a database at all, just some text that is long enough\n",
                                "SQLite format 3\0garbage garbage garbage garbage garbage"}) {
        fs::remove_all(dir);
        fs::create_directories(dir);
        lines.clear();
        {
            std::ofstream out(file, std::ios::binary);
            out.write(content, 200);
        }
        PreferencesStore s(file.string(), log);
        EXPECT_FALSE(s.hasKey("totalScore"));
        s.setInt("totalScore", 7);
        EXPECT_EQ(s.getInt("totalScore"), 7);
        EXPECT_FALSE(s.inMemory());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("moved aside"), std::string::npos) << lines[0];
        int aside = 0;
        for (auto& e : fs::directory_iterator(dir))
            aside += e.path().filename().string().find(".damaged-") != std::string::npos;
        EXPECT_EQ(aside, 1);
    }
}

TEST_F(Store, AnUnwritableLocationFallsBackToMemory) {
    PreferencesStore s((dir / "no" / "such" / "folder" / "prefs.db").string(), log);
    s.setInt("a", 1);
    EXPECT_EQ(s.getInt("a"), 1);
    EXPECT_TRUE(s.inMemory());
    EXPECT_FALSE(lines.empty());
}

TEST_F(Store, ValuesStoredTogetherAreAllWrittenOrNoneIs) {
    {
        PreferencesStore s(file.string(), log);
        s.setInt("totalScore", 900);
        EXPECT_TRUE(s.setAll({{"level2", 1}, {"totalScore", 400}}));
    }
    PreferencesStore s(file.string(), log);
    EXPECT_EQ(s.getInt("level2"), 1);
    EXPECT_EQ(s.getInt("totalScore"), 400);

    // Another program holds the file's write lock: nothing of the batch may land.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    lines.clear();
    EXPECT_FALSE(s.setAll({{"level3", 1}, {"totalScore", 0}}));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_FALSE(s.hasKey("level3"));
    EXPECT_EQ(s.getInt("totalScore"), 400);
    EXPECT_EQ(lines.size(), 1u);
    // The store is usable again once the file is free.
    EXPECT_TRUE(s.setAll({{"level3", 1}, {"totalScore", 0}}));
    EXPECT_EQ(s.getInt("level3"), 1);
}

} // namespace
