// Runs the real executable the way a player or CI does.
#include <gtest/gtest.h>

#include "tests/support/Executable.h"
#include "tests/support/JsonFile.h"
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

using namespace testing_support;

namespace {

// Each call starts a new process and waits for its exit code and printed text, so two runs in one
// test share nothing but the files they are both given.
Outcome ragride(const std::string& args) {
    return runRagride(args);
}

// The folder carries the process id, so test processes running side by side do not write into each
// other's files. It is removed after each test, which lets the next one start from an empty
// folder.
struct CommandLine : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ragride-cli-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    // Keeps the runs off the player's own preferences. Runs of one test that use it share the same
    // p.db, so what one stores the next one finds.
    std::string prefs() const { return "--prefs " + (dir / "p.db").string(); }
};

// The output is compared whole, so a second line, a usage text or a log message before the refusal
// would fail here too.
TEST_F(CommandLine, UnknownFlagExitsWithTwoAndOneClearLine) {
    Outcome r = ragride("--bogus");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "ragride: unknown option '--bogus' (see --help)\n");
}

TEST_F(CommandLine, HelpAndVersion) {
    Outcome help = ragride("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    Outcome version = ragride("--version");
    EXPECT_EQ(version.exitCode, 0);
    // Searching backwards from position 0 can match only at position 0, so this asks for a prefix
    // and leaves the version number itself open.
    EXPECT_EQ(version.out.rfind("ragride ", 0), 0u);
}

TEST_F(CommandLine, HeadlessRunStopsAtItsLimitAndWritesItsSummary) {
    fs::path summary = dir / "s.json";
    Outcome r = ragride("--headless --frames 30 " + prefs() + " --summary " + summary.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("frames=30"), std::string::npos) << r.out;
    platform::JsonValue j = testing_support::readJsonFile(summary);
    EXPECT_EQ(j["frames"].integer(), 30);
    // A headless frame lasts a sixtieth of a second whatever the real time taken: 30 frames are
    // 0.5 game seconds. The margin allows for rounding in the sum.
    EXPECT_NEAR(j["gameSeconds"].number(), 0.5, 1e-3);

    // The same step the other way round: a limit of 1 second is reached after 60 frames. The
    // summary of the first run is overwritten, so it has to be read before this.
    Outcome bySeconds = ragride("--headless --seconds 1 " + prefs() + " --summary " + summary.string());
    ASSERT_EQ(bySeconds.exitCode, 0) << bySeconds.out;
    EXPECT_EQ(testing_support::readJsonFile(summary)["frames"].integer(), 60);
}

// What --prefs names is the player's: only a damaged file of ours is ever moved aside.
TEST_F(CommandLine, APreferencesPathThatIsNotAStoreIsRefusedWithOneLine) {
    fs::create_directories(dir / "folder");
    std::ofstream(dir / "notes.txt") << "my notes\n";
    struct Case {
        fs::path path;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{
             {dir / "folder", (dir / "folder").string() + " is a folder, not a preferences file"},
             {dir / "notes.txt", (dir / "notes.txt").string() + " is not a ragride preferences file"},
         }) {
        // The path under test stands in place of the usual prefs(), and one frame is enough
        // because the refusal comes before any play.
        Outcome r = ragride("--headless --frames 1 --prefs " + c.path.string());
        EXPECT_EQ(r.exitCode, 2) << r.out;
        EXPECT_EQ(r.out, "ragride: " + c.line + "\n");
    }
    EXPECT_TRUE(fs::is_directory(dir / "folder"));
    EXPECT_EQ(readFile(dir / "notes.txt"), "my notes\n");
    // The two entries are the folder and the notes made above. A third would mean that a refused
    // path had still left a new store or a renamed copy behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2);
}

TEST_F(CommandLine, AnAssetsPathThatIsAFileIsRefused) {
    // The file exists and holds valid JSON, so the refusal must come from its not being a folder,
    // not from a missing path or unreadable content.
    std::ofstream(dir / "file.json") << "{}";
    Outcome r = ragride("--headless --frames 1 " + prefs() + " --assets " + (dir / "file.json").string());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.out, "ragride: --assets " + (dir / "file.json").string() + " is not a folder\n");
}

TEST_F(CommandLine, AReadOnlyStoreIsPlayedAndThePlayerIsToldNothingIsSaved) {
    fs::path file = dir / "p.db";
    // This run makes the store while it can still be written, with a total of 1200 for the later
    // run to find.
    ASSERT_EQ(ragride("--headless --frames 1 --prefs " + file.string() + " --pref totalScore=1200").exitCode,
              0);
    std::string before = readFile(file);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    fs::path dump = dir / "d.json";
    // The preference given here differs from the stored one, which tells the two apart: the dump
    // must show 5, the value in play, while the file keeps the bytes it had with 1200.
    Outcome r = ragride("--headless --frames 1 --prefs " + file.string() + " --pref totalScore=5 --dump " +
                        dump.string());
    EXPECT_EQ(r.exitCode, 0) << r.out;
    EXPECT_NE(r.out.find("nothing of this run will be saved"), std::string::npos) << r.out;
    EXPECT_EQ(testing_support::readJsonFile(dump)["preferences"]["totalScore"]["int"].integer(), 5);
    EXPECT_EQ(readFile(file), before);
}

} // namespace

namespace {

TEST_F(CommandLine, WithoutANetworkTheLaunchSceneGoesStraightOnToTheMenu) {
    // Offline the lookup is skipped; with the shipped placeholder address it fails at once.
    fs::path summary = dir / "launch.json";
    // Scene 1 is the menu. Without the lookup one frame must be enough to get there; with a lookup
    // that fails, a second frame is allowed. A longer wait on the launch scene would leave the
    // summary at another scene.
    for (auto [flags, frames] : {std::pair{"--offline", 1}, std::pair{"", 2}}) {
        Outcome r = ragride(std::string("--headless ") + flags + " --frames " + std::to_string(frames) + " " +
                            prefs() + " --summary " + summary.string());
        ASSERT_EQ(r.exitCode, 0) << r.out;
        EXPECT_EQ(testing_support::readJsonFile(summary)["scene"].integer(), 1) << flags << r.out;
    }
}

TEST_F(CommandLine, KeysLeadFromTheLaunchScreenThroughTheMenuIntoALevel) {
    // The launch scene goes on to the menu by itself; on the menu the focus starts on Play; Enter plays
    // the chosen level.
    fs::path script = dir / "keys.rec";
    // A recording is a header line followed by one JSON line per input. Submit comes at frame 30,
    // when the menu is up and has its focus, and the remaining 60 of the 90 frames leave time for
    // the level to open.
    std::ofstream(script) << "{\"format\": \"ragride-recording\", \"version\": 1}\n"
                          << "{\"frame\": 30, \"nav\": [\"submit\"]}\n";
    fs::path summary = dir / "keys.json";
    Outcome r = ragride("--headless --offline --frames 90 --input " + script.string() + " " + prefs() +
                        " --summary " + summary.string());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    platform::JsonValue s = testing_support::readJsonFile(summary);
    EXPECT_EQ(s["scene"].integer(), 2) << r.out;
    // The fallback of -1 keeps a summary without a level from passing as level 0.
    EXPECT_EQ(s["level"].integer(-1), 0) << r.out;
}

} // namespace
