// The best runs as a player meets them, headless, with the store and the replays in files: level 0
// finished four times in different ways, the three best kept in order with their replays (the
// fourth's deleted), the best-runs panel reached by menu keys, and the best run watched at half
// speed, paused and played to its end, to the same score and the same damage to the rider, with the
// store and the replay folder left exactly as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/Autopilot.h"
#include "app/KeptReplays.h"
#include "app/ReplayViewer.h"
#include "game/Prefs.h"
#include "game/levels/TransportManager.h"
#include "game/menus/BestRunsPanel.h"
#include "game/scoring/BestRuns.h"
#include "game/scoring/DamageTally.h"
#include "game/scoring/IGameManager.h"
#include "platform/replay/RunFileWriter.h"
#include "platform/ui/Text.h"
#include "tests/support/ShippedScene.h"
#include "tests/support/TempAssets.h"

using namespace platform;
using testing_support::ShippedRun;
using testing_support::TempAssets;
namespace fs = std::filesystem;

namespace {

std::set<std::string> filesIn(const fs::path& folder) {
    std::set<std::string> names;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(folder, ec))
        names.insert(e.path().filename().string());
    return names;
}

InputFrame navFrame(NavKey key) {
    InputFrame in;
    in.nav[static_cast<int>(key)] = true;
    return in;
}

// The rider's tally in a game scene: the figure on the vehicle.
const ragride::DamageTally* riderTally(Scene& scene) {
    auto* transport = scene.findFirst<ragride::TransportManager>();
    return transport && transport->curCar ? transport->curCar->componentInChildren<ragride::DamageTally>()
                                          : nullptr;
}

std::string recordingOf(const std::string& build) {
    RunFileWriter::Header h;
    h.build = build;
    h.scene = 2;
    return RunFileWriter::headerLine(h) + "{\"frame\": 1, \"to\": 30, \"held\": [\"Jump\"]}\n" +
           RunFileWriter::endLine(30, "");
}

struct BestRunsRoad : ::testing::Test {
    TempAssets folder;
    fs::path storeFile = folder.path() / "prefs.db";
    fs::path replays = ragride::KeptReplays::folderFor(storeFile);
    std::unique_ptr<ShippedRun> rig;
    std::unique_ptr<PreferencesStore> store;
    // As in the game: the level recordings end before the presentation, the shelf before the engine.
    std::optional<ragride::KeptReplays> kept;

    void SetUp() override {
        rig = std::make_unique<ShippedRun>(21);
        store = std::make_unique<PreferencesStore>(storeFile.string(), rig->engine.log());
        rig->engine.provide(*store);
        ragride::Options options;
        options.headless = true;
        options.prefsPath = storeFile.string();
        kept.emplace();
        kept->start(rig->engine, rig->loop, *rig->presentation, *store, options, 1.0f / 60.0f);
        // As the game plays a frame: the shelf looks at the run after each.
        rig->afterFrame = [this] { kept->afterFrame(); };
        ASSERT_TRUE(rig->start(0)) << rig->problemText();
    }
    void TearDown() override {
        kept.reset();
        rig->stop();
        rig.reset();
    }

    std::string text(const std::string& path) {
        SceneObject* o = rig->engine.scene().findByPath(path);
        auto* t = o ? o->componentInChildren<Text>(true) : nullptr;
        return t ? t->text : "(no text)";
    }
};

} // namespace

TEST_F(BestRunsRoad, FourRunsKeepTheThreeBestAndTheBestIsWatchedAtHalfSpeedChangingNothing) {
    ASSERT_TRUE(rig->reach(1, 10));
    rig->frames(30);
    ASSERT_EQ(rig->focused(), "Canvas/Main/Play");

    // Level 0 four times: on autopilot, and with the action button at a different moment each time,
    // so that the runs differ.
    const int boomAt[] = {-1, 200, 700, 1400};
    std::vector<int> scores;
    std::vector<std::vector<int>> harms;
    for (int run = 0; run < 4; ++run) {
        rig->press(NavKey::Submit); // Play, or the result table's Again
        ASSERT_TRUE(rig->reach(2)) << "run " << run;
        ragride::Autopilot autopilot(rig->script());
        auto* manager = rig->engine.scene().findFirst<ragride::IGameManager>();
        for (int f = 0; f < 60 * 200 && !manager->finish; ++f) {
            autopilot.beforeFrame(rig->engine);
            if (f == boomAt[run]) rig->script().tap("Boom");
            rig->step();
        }
        ASSERT_TRUE(manager->finish) << "run " << run;
        rig->script().releaseAll();
        scores.push_back(manager->curentScore);
        const ragride::DamageTally* tally = riderTally(rig->engine.scene());
        ASSERT_NE(tally, nullptr);
        harms.emplace_back(tally->harm.begin(), tally->harm.end());
        rig->frames(30);
        ASSERT_TRUE(rig->focusOn("Canvas/Result/Again", NavKey::Left)) << rig->focused();
    }
    ASSERT_EQ(std::set<int>(scores.begin(), scores.end()).size(), 4u) << "four different scores";
    int total = store->getInt(ragride::keys::totalScore);

    // The three best, best first, each with its own replay; the fourth's replay is gone.
    std::vector<ragride::BestRun> best = ragride::readBestRuns(*store, 0);
    std::vector<int> ranked = scores;
    std::sort(ranked.rbegin(), ranked.rend());
    ASSERT_EQ(best.size(), 3u);
    std::set<std::string> named;
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(best[i].score, ranked[i]);
        named.insert(best[i].replay);
    }
    EXPECT_EQ(filesIn(replays), named);
    std::size_t bestRun =
        static_cast<std::size_t>(std::max_element(scores.begin(), scores.end()) - scores.begin());
    EXPECT_EQ(best[0].harm, harms[bestRun]) << "the rider's damage kept with the run";

    // The best-runs panel, from the menu by keys: ranked, focus on the best run's watch button.
    ASSERT_TRUE(rig->focusOn("Canvas/Result/Menu", NavKey::Right));
    rig->press(NavKey::Submit);
    ASSERT_TRUE(rig->reach(1));
    rig->frames(30);
    ASSERT_TRUE(rig->focusOn("Canvas/Main/Level", NavKey::Down));
    rig->press(NavKey::Submit);
    ASSERT_TRUE(rig->focusOn("Canvas/Levels/Back", NavKey::Down)) << rig->focused();
    ASSERT_TRUE(rig->focusOn("Canvas/Levels/BestRuns", NavKey::Right)) << rig->focused();
    rig->press(NavKey::Submit);
    for (int i = 0; i < 3; ++i) {
        std::string row = "Canvas/BestRuns/Rows/Row[" + std::to_string(i) + "]/";
        EXPECT_EQ(text(row + "Rank"), std::to_string(i + 1));
        EXPECT_EQ(text(row + "Score"), std::to_string(ranked[static_cast<std::size_t>(i)]));
    }
    EXPECT_EQ(rig->focused(), "Canvas/BestRuns/Rows/Row[0]/Watch");
    std::vector<PreferencesStore::Entry> before = store->entries();
    std::set<std::string> filesBefore = filesIn(replays);
    rig->script().navigate(NavKey::Submit);
    rig->step();
    std::optional<ReplayShelf::WatchRequest> request = kept->takeWatchRequest();
    ASSERT_TRUE(request);
    EXPECT_EQ(request->name, best[0].replay);
    EXPECT_EQ(text("Canvas/BestRuns/Message"), "");

    // Watched: half speed plays every other frame, a pause none, then on to the end at double speed.
    ragride::ViewerParts parts{rig->files, rig->templates, rig->texts, rig->clips, nullptr, true, {}};
    std::string error;
    std::unique_ptr<ragride::ReplayViewer> viewer = ragride::ReplayViewer::open(parts, request->file, error);
    ASSERT_TRUE(viewer) << error;
    const float dt = 1.0f / 60.0f;
    viewer->frame(dt, navFrame(NavKey::Right)); // the focus from pause to 0.25x
    viewer->frame(dt, navFrame(NavKey::Right)); // and to 0.5x
    viewer->frame(dt, navFrame(NavKey::Submit));
    ASSERT_EQ(viewer->bar().speed(), 0.5f);
    long start = viewer->framesPlayed();
    for (int i = 0; i < 120; ++i)
        viewer->frame(dt, {});
    EXPECT_NEAR(viewer->framesPlayed() - start, 60, 1);
    viewer->frame(dt, navFrame(NavKey::Left));
    viewer->frame(dt, navFrame(NavKey::Left));
    viewer->frame(dt, navFrame(NavKey::Submit));
    ASSERT_TRUE(viewer->bar().paused());
    long paused = viewer->framesPlayed();
    for (int i = 0; i < 60; ++i)
        viewer->frame(dt, {});
    EXPECT_EQ(viewer->framesPlayed(), paused);
    viewer->bar().setPaused(false);
    viewer->bar().setSpeedIndex(3);
    for (int i = 0; i < 60 * 200 && !viewer->ended(); ++i)
        viewer->frame(dt, {});
    ASSERT_TRUE(viewer->ended());
    EXPECT_EQ(viewer->verdict(), "") << "the replay repeats the run";
    auto* replayed = viewer->engine().scene().findFirst<ragride::IGameManager>();
    ASSERT_NE(replayed, nullptr);
    EXPECT_TRUE(replayed->finish);
    EXPECT_EQ(replayed->curentScore, best[0].score);
    const ragride::DamageTally* tally = riderTally(viewer->engine().scene());
    ASSERT_NE(tally, nullptr);
    EXPECT_EQ(std::vector<int>(tally->harm.begin(), tally->harm.end()), best[0].harm)
        << "the damage picture shows what happened in the replay";
    EXPECT_GT(viewer->store().getInt(ragride::keys::totalScore), 0) << "banked in the replay's own store";
    InputFrame escape;
    escape.escape = true;
    viewer->frame(dt, escape);
    EXPECT_TRUE(viewer->done());
    viewer.reset();

    // Back in the waiting session: nothing stored, nothing kept or deleted.
    rig->frames(10);
    EXPECT_EQ(store->entries(), before);
    EXPECT_EQ(store->getInt(ragride::keys::totalScore), total);
    EXPECT_EQ(filesIn(replays), filesBefore);
    EXPECT_EQ(rig->sceneIndex(), 1);
}

TEST_F(BestRunsRoad, AReplayThatCannotBePlayedIsRefusedWithItsReasonInThePanel) {
    std::string whole = recordingOf(RAGRIDE_VERSION);
    fs::create_directories(replays);
    std::ofstream(replays / "other.rec") << recordingOf("0.0.0-elsewhere");
    std::ofstream(replays / "cut.rec") << whole.substr(0, whole.rfind("{\"end\""));
    std::ofstream(replays / "noise.rec") << "\x89PNG\r\n";
    std::vector<ragride::BestRun> runs(4);
    const char* names[] = {"other.rec", "cut.rec", "noise.rec", "gone.rec"};
    for (int i = 0; i < 4; ++i) {
        runs[static_cast<std::size_t>(i)].score = 40 - i;
        runs[static_cast<std::size_t>(i)].replay = names[i];
    }
    ASSERT_TRUE(rig->reach(1, 10));
    rig->frames(5);
    SceneObject* panelObject = rig->engine.scene().findByPath("Canvas/BestRuns");
    ASSERT_NE(panelObject, nullptr);
    auto* panel = panelObject->get<ragride::BestRunsPanel>();
    ASSERT_NE(panel, nullptr);
    struct Case {
        std::size_t run;
        const char* message;
    } cases[] = {{0, "This replay was recorded by another version of the game and cannot be played."},
                 {1, "This replay file is damaged and cannot be played."},
                 {2, "This replay file is damaged and cannot be played."},
                 {3, "This replay is no longer in the replays folder."}};
    for (const Case& c : cases) {
        ragride::writeBestRuns(*store, 0, {runs[c.run]});
        panel->Show();
        rig->step();
        panel->Watch(0);
        rig->step();
        EXPECT_EQ(text("Canvas/BestRuns/Message"), c.message) << names[c.run];
        EXPECT_FALSE(kept->takeWatchRequest()) << names[c.run];
        EXPECT_TRUE(fs::exists(replays / "other.rec")) << "nothing is deleted for being refused";
    }

    // A list the store holds that is not one shows no runs.
    store->setString(ragride::bestRunsKey(0), "[{\"score\": \"many\"}, 7");
    panel->Show();
    rig->step();
    EXPECT_FALSE(rig->engine.scene().findByPath("Canvas/BestRuns/Rows/Row[0]")->activeSelf());
    EXPECT_TRUE(rig->engine.scene().findByPath("Canvas/BestRuns/Empty")->activeSelf());
}
