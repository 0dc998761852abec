// The consent question by country, in a launch scene built here, against a lookup server on loopback:
// who is asked, that the answer is stored and asked for once, and that every failure of the lookup
// (offline, errors, silence, nonsense) goes on to the menu scene within the timeouts.
#include <gtest/gtest.h>

#include "game/Prefs.h"
#include "game/services/GetCountry.h"
#include "platform/runtime/Replay.h"
#include "platform/runtime/RunRecorder.h"
#include "platform/ui/Button.h"
#include "tests/support/RunRig.h"
#include "tests/support/ServicesGame.h"
#include "tests/support/ShippedScene.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;
using Serve = LoopbackServer::Behaviour;

namespace {

struct Launch : ServicesGame {
    GetCountry* consent = nullptr;
    SceneObject* panelQ = nullptr;
    std::string linq = server.url("/json");

    using ServicesGame::ServicesGame;

    // Scene 0 is the consent step; scene 1 stands for the menu.
    void start() {
        game.build = [this](Scene& scene, int index) {
            if (index != 0) return;
            auto& q = scene.createObject("PanelQ");
            q.setActive(false);
            auto& y = scene.createObject("PanelY");
            y.setActive(false);
            auto& n = scene.createObject("PanelN");
            n.setActive(false);
            auto& c = scene.createObject("Consent").add<GetCountry>();
            c.PanelQ = &q;
            c.PanelY = &y;
            c.PanelN = &n;
            c.linq = linq;
            c.Codes = {"RU", "DE", "FR"};
            consent = &c;
            panelQ = &q;
        };
        game.engine.loadSceneNow(0);
    }
    bool inMenu() { return scene().index() == 1; }
    bool asked() { return scene().index() == 0 && panelQ->activeSelf(); }
    bool settled() { return inMenu() || asked(); }
};

} // namespace

TEST(GetCountry, AsksOnlyAListedCountryAndGoesOnForEveryOtherAnswer) {
    struct Case {
        const char* what;
        LoopbackServer::Route answer;
        bool asked;
    };
    const std::string full = R"({"ip": "192.0.2.7", "hostname": "", "city": "Berlin", "region": "BE",
        "country": "DE", "loc": "52.5,13.4", "postal": "10115", "org": "AS0 Example"})";
    for (const Case& c : std::vector<Case>{
             {"a listed country", {200, full}, true},
             {"only the country", {200, R"({"country": "FR"})"}, true},
             {"an unlisted country", {200, R"({"country": "US"})"}, false},
             {"a code in another case", {200, R"({"country": "de"})"}, false},
             {"no country", {200, R"({"city": "Berlin"})"}, false},
             {"an empty country", {200, R"({"country": ""})"}, false},
             {"a country that is not text", {200, R"({"country": 49})"}, false},
             {"an empty answer", {200, ""}, false},
             {"not JSON", {200, "<html>country: DE</html>"}, false},
             {"a JSON list", {200, R"([{"country": "DE"}])"}, false},
             {"an error status with a listed country", {500, R"({"country": "DE"})"}, false},
             {"a body past the cap",
              {200, R"({"country": "DE", "pad": ")" + std::string(40000, 'x') + "\"}"},
              false},
             {"an answer cut off", {200, R"({"country": "DE"})", Serve::CutOff}, false},
         }) {
        SCOPED_TRACE(c.what);
        Launch launch;
        launch.server.serve("/json", c.answer);
        launch.start();
        ASSERT_TRUE(launch.until([&] { return launch.settled(); }));
        EXPECT_EQ(launch.asked(), c.asked);
        EXPECT_EQ(launch.server.requests(), 1);
        // The question stays up until the player answers; nothing is stored meanwhile.
        if (c.asked) {
            launch.game.frames(30);
            EXPECT_TRUE(launch.asked());
        }
        EXPECT_FALSE(launch.prefs().hasKey(keys::consentAnswer));
    }
}

TEST(GetCountry, AnAnswerIsStoredAndTheQuestionNeverComesAgain) {
    for (int answer : {1, 0}) {
        SCOPED_TRACE(answer);
        Launch launch;
        launch.server.serve("/json", {200, R"({"country": "RU"})"});
        launch.start();
        ASSERT_TRUE(launch.until([&] { return launch.settled(); }));
        ASSERT_TRUE(launch.asked());
        EXPECT_NE(std::find(launch.log.begin(), launch.log.end(), "RU"), launch.log.end());

        // The refusal button stores 0, which the advertising facade reads as consent refused.
        launch.consent->ChangeConsentValue(answer);
        launch.consent->NextScene();
        launch.game.frames(1);
        EXPECT_TRUE(launch.inMenu());
        ASSERT_TRUE(launch.prefs().hasKey(keys::consentAnswer));
        EXPECT_EQ(launch.prefs().getInt(keys::consentAnswer), answer);

        // The next start: looked up again, not asked again.
        launch.start();
        ASSERT_TRUE(launch.until([&] { return launch.inMenu(); }));
        EXPECT_EQ(launch.server.requests(), 2);

        // Clearing everything makes it come again.
        launch.prefs().deleteAll();
        launch.start();
        ASSERT_TRUE(launch.until([&] { return launch.settled(); }));
        EXPECT_TRUE(launch.asked());
    }
}

TEST(GetCountry, OfflineOrAnUnreachableServerGoesOnToTheMenuWithinTheTimeouts) {
    struct Case {
        const char* what;
        bool reachable;
        std::string linq;  // "" for the server's silent path
        int longestFrames; // headless frames are 1/60 s of game time; the waits are real time
    };
    for (const Case& c : std::vector<Case>{
             {"no network", false, "http://127.0.0.1:9/json", 1},
             {"a placeholder address", true, "https://lookup.invalid/json", 2},
             {"a refused connection", true, LoopbackServer::refusedUrl("/json"), 0},
             {"a server that never answers", true, "", 0},
         }) {
        SCOPED_TRACE(c.what);
        Launch launch;
        launch.server.serve("/silent", {200, "", Serve::Silent});
        launch.linq = c.linq.empty() ? launch.server.url("/silent") : c.linq;
        launch.services.http.setReachability([&] { return c.reachable; });
        launch.start();
        auto started = std::chrono::steady_clock::now();
        ASSERT_TRUE(launch.until([&] { return launch.settled(); }, 5));
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        EXPECT_TRUE(launch.inMenu());
        if (c.longestFrames > 0) {
            EXPECT_LE(launch.game.time().frameCount, c.longestFrames + 1);
        }
        // No longer than the total timeout, with room for a slow machine.
        EXPECT_LT(seconds, 0.8 + 2.0);
        EXPECT_FALSE(launch.prefs().hasKey(keys::consentAnswer));
        if (!c.reachable) {
            EXPECT_EQ(launch.server.requests(), 0);
        }
    }
}

TEST(GetCountry, PanelButtonsAndThePrivacyLink) {
    Launch launch;
    launch.server.serve("/json", {200, R"({"country": "DE"})"});
    launch.start();
    ASSERT_TRUE(launch.until([&] { return launch.asked(); }));
    launch.consent->OpenY();
    EXPECT_TRUE(launch.consent->PanelY->activeSelf());
    EXPECT_FALSE(launch.consent->PanelN->activeSelf());
    launch.consent->OpenN();
    EXPECT_TRUE(launch.consent->PanelN->activeSelf());
    launch.consent->LearnMore("https://privacy.invalid/ragride?lang=en&x=1");
    ASSERT_EQ(launch.opened.size(), 1u);
    EXPECT_EQ(launch.opened[0],
              (std::vector<std::string>{"xdg-open", "https://privacy.invalid/ragride?lang=en&x=1"}));
}

namespace {

// A rig that records or replays, with the outside services attached as the game has them.
struct ServicesRig : RunRig {
    OutsideServices services{ServicesGame::quickHttp()};
    GetCountry* consent = nullptr;

    explicit ServicesRig(const std::string& linq) {
        services.attach(engine, loop);
        build = [this, linq](Scene& scene) {
            auto& q = scene.createObject("PanelQ");
            q.setActive(false);
            consent = &scene.createObject("Consent").add<GetCountry>();
            consent->PanelQ = &q;
            consent->linq = linq;
            consent->Codes = {"DE"};
        };
    }
    ~ServicesRig() { stop(); }
};

} // namespace

// What the network answered is part of the recording: the replay is handed the same answer in the
// same frame, and asks the network nothing.
TEST(GetCountry, AReplayIsToldWhatTheRecordedRunWasToldInTheSameFrame) {
    LoopbackServer server;
    server.serve("/json", {200, R"({"country": "DE"})"});
    std::string text;
    std::vector<std::string> dumps;
    long askedAt = 0;
    {
        ServicesRig rig(server.url("/json"));
        rig.services.http.setReachability([] { return true; });
        RunRecorder::Settings settings;
        settings.keepInMemory = true;
        std::string error;
        auto recorder = RunRecorder::start(rig.engine, *rig.presentation, rig.prefs, settings, error);
        ASSERT_TRUE(recorder) << error;
        rig.start();
        for (int f = 1; f <= 90; ++f) {
            // Real time passes between frames, so the answer lands in whatever frame it lands in.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            rig.frame();
            recorder->afterFrame();
            dumps.push_back(rig.dump());
            if (!askedAt && rig.consent->PanelQ->activeSelf()) askedAt = f;
        }
        ASSERT_GT(askedAt, 1);
        EXPECT_EQ(recorder->finish(), "");
        text = recorder->copySoFar();
    }
    EXPECT_EQ(server.requests(), 1);

    RunFileResult read = parseRunFile(text, "run.rec");
    ASSERT_TRUE(read.file) << read.error;
    ASSERT_EQ(read.file->answers.size(), 1u);
    EXPECT_EQ(read.file->answers[0].frame, askedAt);
    ServicesRig rig(server.url("/json"));
    rig.services.http.setReachability([] { return false; }); // the recording says otherwise
    Replay replay(rig.engine, *rig.presentation, rig.prefs, *read.file);
    rig.start();
    for (std::size_t f = 0; f < dumps.size(); ++f) {
        rig.frame();
        replay.afterFrame();
        ASSERT_EQ(rig.dump(), dumps[f]) << "after frame " << f + 1;
    }
    EXPECT_TRUE(rig.consent->PanelQ->activeSelf());
    EXPECT_EQ(replay.verdict(), "");
    EXPECT_EQ(server.requests(), 1);
}

// The shipped launch scene, its question answered by the player's buttons: the answer reaches the
// advertising SDK in the same run, as the menu's facade starts after it.
TEST(GetCountry, TheShippedQuestionsAnswerReachesTheAdvertisingSdkInTheSameRun) {
    LoopbackServer server;
    server.serve("/json", {200, R"({"country": "DE"})"});
    for (auto [button, consent] : {std::pair{"No", false}, std::pair{"Yes", true}}) {
        SCOPED_TRACE(button);
        OutsideServices services(ServicesGame::quickHttp());
        ShippedRun rig(3);
        services.attach(rig.engine, rig.loop);
        services.http.setReachability([] { return true; });
        ASSERT_TRUE(rig.start(0)) << rig.problemText();
        auto* lookup = rig.engine.scene().findFirst<GetCountry>();
        ASSERT_NE(lookup, nullptr);
        lookup->linq = server.url("/json"); // before its set-up, in the first frame
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!lookup->PanelQ->activeSelf() && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            rig.frame();
        }
        ASSERT_TRUE(lookup->PanelQ->activeSelf());
        auto click = [&](const std::string& path) {
            SceneObject* o = rig.engine.scene().findByPath(path);
            ASSERT_NE(o, nullptr) << path;
            o->get<Button>()->click();
            rig.frame();
        };
        click(std::string("Canvas/PanelQ/") + button);
        EXPECT_FALSE(lookup->PanelQ->activeSelf());
        click(std::string(consent ? "Canvas/PanelY" : "Canvas/PanelN") + "/Continue");
        for (int i = 0; i < 30 && rig.engine.scene().index() != 1; ++i)
            rig.frame();
        ASSERT_EQ(rig.engine.scene().index(), 1);
        rig.frame();
        EXPECT_EQ(rig.prefs.getInt(keys::consentAnswer), consent ? 1 : 0);
        EXPECT_EQ(rig.ads.consent(), std::optional<bool>(consent));
    }
}
