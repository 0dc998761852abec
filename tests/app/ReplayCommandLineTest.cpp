// Recording, replaying, scripting and dumping runs through the executable, as testers and bug reports
// use them.
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

#include "tests/support/Executable.h"
#include "tests/support/JsonFile.h"
#include "tests/support/TempAssets.h"

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::runCommand;
using testing_support::runRagride;

namespace {

// Each test gets a folder named after the process id, made before it and removed after it, so
// tests in one process start from an empty folder and test processes running side by side keep
// apart. The tests run the executable with files in that folder and judge it by exit code, printed
// text and the files it leaves.
struct ReplayCommandLine : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ragride-replay-" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
    std::string at(const std::string& name) const { return (dir / name).string(); }
    // Keeps F5 saves and default files of the runs out of the real home.
    std::string env(const std::string& more = "") const {
        // Assignments are joined by one space: env("MALLOC_PERTURB_=165") gives
        // "XDG_DATA_HOME=<dir>/data MALLOC_PERTURB_=165". Nothing is quoted, so the values must
        // not hold spaces.
        return "XDG_DATA_HOME=" + at("data") + (more.empty() ? "" : " " + more);
    }
};

// Wall time differs between two equal runs, so it is dropped before summaries are compared; every
// other member has to match.
platform::JsonValue withoutWallTime(const std::string& summaryText) {
    platform::JsonValue j = testing_support::parseJson(summaryText);
    j.erase("wallSeconds");
    return j;
}

} // namespace

TEST_F(ReplayCommandLine, AReplayRepeatsTheRecordedRunAndLeavesItsStoreAlone) {
    // A whole level run on autopilot, from the start to a moment after the finish.
    auto first = runRagride("--headless --scene 2 --autopilot --prefs " + at("p.db") + " --record " +
                                at("r.rec") + " --summary " + at("s1.json") + " --dump " + at("d1.json"),
                            env());
    ASSERT_EQ(first.exitCode, 0) << first.out;
    std::string store = readFile(at("p.db"));
    // The write time is kept beside the contents because rewriting the same bytes would leave the
    // text equal but move the time.
    auto storeTime = fs::last_write_time(at("p.db"));

    // Another fill of fresh memory: a value read before it is written would show.
    auto replay = runRagride("--headless --replay " + at("r.rec") + " --summary " + at("s2.json") +
                                 " --dump " + at("d2.json"),
                             env("MALLOC_PERTURB_=165"));
    ASSERT_EQ(replay.exitCode, 0) << replay.out;
    EXPECT_NE(replay.out.find("the replay repeated " + at("r.rec") + " exactly ("), std::string::npos)
        << replay.out;
    auto summary = withoutWallTime(readFile(at("s1.json")));
    // Equality alone would also pass for two runs that both went nowhere, so the next checks
    // require that the recorded run finished and scored.
    EXPECT_EQ(summary, withoutWallTime(readFile(at("s2.json"))));
    EXPECT_TRUE(summary["finished"].boolean()) << summary;
    EXPECT_GT(summary["curentScore"].integer(), 0) << summary;
    std::string dump = readFile(at("d1.json"));
    // The dumps are compared as text, so order and number formatting must repeat too, not just the
    // values.
    EXPECT_EQ(dump, readFile(at("d2.json")));
    EXPECT_NE(dump.find("\"path\": \"/Level\""), std::string::npos);
    EXPECT_EQ(readFile(at("p.db")), store);
    EXPECT_EQ(fs::last_write_time(at("p.db")), storeTime);

    // Cut short on purpose, a replay is judged on the frames it played.
    auto part = runRagride("--headless --replay " + at("r.rec") + " --frames 100", env());
    EXPECT_EQ(part.exitCode, 0) << part.out;
    // The total in the message is taken from the first run's summary, so this also checks that the
    // recording knows its full length when only 100 frames are played.
    EXPECT_NE(
        part.out.find("exactly (100 of its " + std::to_string(summary["frames"].integer()) + " frames)"),
        std::string::npos)
        << part.out;
}

TEST_F(ReplayCommandLine, RefusesDamagedForeignAndMisusedRecordingsWithExitTwo) {
    // A good recording comes first: the damaged ones are cut from its text, and the last case uses
    // it whole, so that only the added --pref can be the reason for refusal.
    ASSERT_EQ(
        runRagride("--headless --scene 2 --frames 90 --prefs " + at("p.db") + " --record " + at("r.rec"),
                   env())
            .exitCode,
        0);
    std::string text = readFile(at("r.rec"));
    // Ten characters off the end leave the last line broken in the middle, unlike the next file,
    // whose remaining lines are all whole.
    std::ofstream(at("cut-line.rec")) << text.substr(0, text.size() - 10);
    // The search runs from the back to the start of the end line. If that marker were ever
    // renamed, rfind would return npos, substr would copy the whole text, and the case would fail
    // because nothing was cut.
    std::ofstream(at("cut-end.rec")) << text.substr(0, text.rfind("{\"end\""));
    std::ofstream(at("foreign.rec")) << "{\"objects\": []}\n";
    // One refused command line: the arguments put after --headless, and a piece of the message
    // that must be printed. Checking the text as well as the exit code shows that the run was
    // refused for the expected reason.
    struct Case {
        std::string args;
        std::string says;
    };
    for (const Case& c : std::vector<Case>{
             {"--replay " + at("cut-line.rec"), at("cut-line.rec") + ":"},
             {"--replay " + at("cut-end.rec"), "the recording has no end line, so it is incomplete"},
             {"--replay " + at("foreign.rec"), "not a ragride recording"},
             {"--replay " + at("missing.rec"), "no such file"},
             {"--input " + at("foreign.rec"), "not a ragride recording"},
             {"--replay " + at("r.rec") + " --pref a=1", "--pref cannot go with --replay"},
         }) {
        auto r = runRagride("--headless " + c.args, env());
        EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST_F(ReplayCommandLine, PreferencesOfEachTypeAreStoredBeforeTheFirstSetUp) {
    testing_support::TempAssets assets;
    // The score bank and the run manager read the store when they are set up.
    assets.scenes({{"game", R"({"objects": [{"name": "GameManager",
        "components": [{"IGameManager": {}}, {"GameController": {}}]}]})"}});
    // A value without a type prefix, such as 1234, is read as an integer; the others name their
    // type before the colon, and a negative integer is covered too.
    auto r =
        runRagride("--headless --assets " + assets.path().string() + " --frames 2 --prefs " + at("p.db") +
                       " --pref totalScore=1234 --pref sliderSlowMo=float:0.5 --pref SLanguageL=str:RU"
                       " --pref zapusk=int:-3 --dump " +
                       at("d.json"),
                   env());
    ASSERT_EQ(r.exitCode, 0) << r.out;
    platform::JsonValue dump = testing_support::parseJson(readFile(at("d.json")));
    platform::JsonView components = dump["objects"][0]["components"];
    // The indexes follow the order of the components in the scene above: 0 is IGameManager, 1 is
    // GameController. Finding the values in their fields shows that the store was filled before
    // they read it.
    EXPECT_EQ(components[0]["fields"]["_slowMo"].number(), 0.5);
    EXPECT_EQ(components[1]["fields"]["totalScore"].integer(), 1234);
    // In the dump each preference is wrapped in its type, so a string stored as a number, or the
    // reverse, would not compare equal.
    EXPECT_EQ(dump["preferences"]["SLanguageL"], testing_support::parseJson(R"({"str": "RU"})"));
    EXPECT_EQ(dump["preferences"]["zapusk"], testing_support::parseJson(R"({"int": -3})"));
}

TEST_F(ReplayCommandLine, AScriptDrivesTheRunAndARecordingOfItReplays) {
    // A script has the recording's header line but needs no end line. "to" stretches an entry over
    // a range of frames; without it the entry covers one frame.
    std::ofstream(at("drive.rec")) << "{\"format\": \"ragride-recording\", \"version\": 1}\n"
                                      "{\"frame\": 1, \"to\": 100, \"held\": [\"Jump\"]}\n"
                                      "{\"frame\": 50, \"held\": [\"Boom\"]}\n"
                                      "{\"frame\": 60, \"touches\": [{\"at\": [640, 360]}]}\n";
    auto scripted = runRagride("--headless --scene 2 --frames 120 --prefs " + at("p.db") + " --input " +
                                   at("drive.rec") + " --record " + at("r.rec") + " --dump " + at("d1.json"),
                               env());
    ASSERT_EQ(scripted.exitCode, 0) << scripted.out;
    std::string recording = readFile(at("r.rec"));
    // The script's ranges overlap, and the recording holds what was down on each frame. Jump over
    // 1 to 100 is therefore split at Boom: 1 to 49 with Jump alone, then frame 50 with both.
    EXPECT_NE(recording.find("{\"frame\": 1, \"to\": 49, \"held\": [\"Jump\"]}"), std::string::npos)
        << recording;
    EXPECT_NE(recording.find("{\"frame\": 50, \"held\": [\"Jump\", \"Boom\"]}"), std::string::npos);
    // The script gives only a touch's position; the recording also holds its phase.
    EXPECT_NE(recording.find("\"phase\": \"began\""), std::string::npos);

    auto replay = runRagride("--headless --replay " + at("r.rec") + " --dump " + at("d2.json"), env());
    ASSERT_EQ(replay.exitCode, 0) << replay.out;
    EXPECT_EQ(readFile(at("d1.json")), readFile(at("d2.json")));
}

TEST_F(ReplayCommandLine, InAWindowF5SavesTheSessionSoFarAsAReplayThatRepeats) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run or xdotool is not installed";
    // The game plays in a window on a virtual display while the key is sent to it.
    std::string game = std::string(RAGRIDE_BINARY) + " --scene 2 --frames 240 --prefs " + at("p.db");
    // The game runs in the background with its process id in P. xdotool waits until the window
    // exists, the sleep lets some frames play, and F5 must arrive before the 240 frames are over.
    // The closing wait passes the game's exit code on as that of the whole command. The single
    // quotes leave $! and $P to the inner shell.
    auto window = runCommand("xvfb-run -a env " + env() + " sh -c '" + game + " & P=$!; " +
                             "W=$(xdotool search --sync --name \"^ragride$\" | head -n 1); sleep 1; " +
                             "xdotool key --window \"$W\" F5; wait $P'");
    ASSERT_EQ(window.exitCode, 0) << window.out;
    EXPECT_NE(window.out.find("replay saved to " + at("data") + "/ragride/replays/ragride-"),
              std::string::npos)
        << window.out;

    std::vector<fs::path> saved;
    for (auto& entry : fs::directory_iterator(dir / "data" / "ragride" / "replays"))
        saved.push_back(entry.path());
    // Exactly one key press must give exactly one file; the assertion also guards the saved[0]
    // reads below.
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_NE(saved[0].filename().string().find("-level0.rec"), std::string::npos) << saved[0];
    auto replay = runRagride("--headless --replay " + saved[0].string(), env());
    EXPECT_EQ(replay.exitCode, 0) << replay.out;
    EXPECT_NE(replay.out.find("exactly"), std::string::npos) << replay.out;
}

TEST_F(ReplayCommandLine, BestListsTheKeptRunsAsJsonAndTheirReplaysRepeatThem) {
    auto run = runRagride(
        "--headless --scene 2 --autopilot --prefs " + at("p.db") + " --summary " + at("s.json"), env());
    ASSERT_EQ(run.exitCode, 0) << run.out;
    long score = testing_support::readJsonFile(at("s.json"))["curentScore"].integer();
    std::string store = readFile(at("p.db"));

    auto best = runRagride("--best 0 --prefs " + at("p.db"), env());
    ASSERT_EQ(best.exitCode, 0) << best.out;
    // The whole output is parsed, so --best may print nothing besides the JSON.
    platform::JsonValue list = testing_support::parseJson(best.out);
    ASSERT_EQ(list.size(), 1u) << best.out;
    EXPECT_EQ(list[0]["place"].integer(), 1);
    EXPECT_EQ(list[0]["score"].integer(), score);
    EXPECT_EQ(list[0]["damageCounts"].size(), 4u);
    std::string replay = list[0]["replayFile"].string();
    // Best replays are kept in replays/best beside the store file, not under XDG_DATA_HOME as the
    // F5 saves are.
    EXPECT_EQ(fs::path(replay).parent_path(), dir / "replays" / "best");
    EXPECT_EQ(readFile(at("p.db")), store) << "listing changes nothing";

    auto again = runRagride("--headless --replay " + replay + " --summary " + at("s2.json"), env());
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_NE(again.out.find("repeated"), std::string::npos) << again.out;
    EXPECT_EQ(testing_support::readJsonFile(at("s2.json"))["curentScore"].integer(), score);

    // A run on a read-only store keeps no replay, as it keeps nothing else.
    fs::permissions(at("p.db"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    auto readOnly = runRagride("--headless --scene 2 --autopilot --seed 5 --prefs " + at("p.db"), env());
    ASSERT_EQ(readOnly.exitCode, 0) << readOnly.out;
    // Still the one file from the first run.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "replays" / "best"), fs::directory_iterator()), 1);

    // Another level has none; a store that is not there is not made; a folder is refused.
    EXPECT_EQ(testing_support::parseJson(runRagride("--best 1 --prefs " + at("p.db"), env()).out).size(), 0u);
    auto none = runRagride("--best 0 --prefs " + at("none.db"), env());
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, "[]\n");
    EXPECT_FALSE(fs::exists(at("none.db")));
    EXPECT_EQ(runRagride("--best 0 --prefs " + dir.string(), env()).exitCode, 2);
    // The replay named here is the one that just repeated, so the refusal comes from combining the
    // two options.
    EXPECT_EQ(runRagride("--best 0 --replay " + replay, env()).exitCode, 2);
}
