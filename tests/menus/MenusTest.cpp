// The launch counter, the scene fades, the main menu's total, the settings controls and the labels in
// the player's language, on the real engine with a store in memory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>

#include "game/Prefs.h"
#include "game/menus/CamEffect.h"
#include "game/menus/MainMenu.h"
#include "game/menus/PreLoader.h"
#include "game/scoring/GameController.h"
#include "game/ui/BloodBtn.h"
#include "game/ui/GameSettings.h"
#include "game/ui/LanguageFile.h"
#include "game/ui/LocaleString.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/SoundOptions.h"
#include "platform/audio/AudioMixer.h"
#include "platform/data/TextAssets.h"
#include "platform/render/Vignette.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/support/GameFixture.h"

using namespace platform;
using namespace ragride;
using namespace testing_support;

namespace {

TEST(Launch, BloodIsOffOnTheFirstLaunchOnAtTheSecondAndUntouchedAfter) {
    GameFixture game;
    // Each call plays one application start. The count is read before the object is destroyed, and
    // the extra frame lets the destruction finish, so that the next launch starts without the old
    // counter.
    auto launch = [&] {
        auto& root = game.scene().createObject("Launcher");
        auto& counter = root.add<PreLoader>();
        game.frames(1);
        int n = counter.zapusk;
        game.scene().destroy(root);
        game.frames(1);
        return n;
    };
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(game.prefs.getInt(keys::launchCount), 0);
    EXPECT_EQ(game.prefs.getInt(keys::blood), 0);
    game.prefs.setInt(keys::blood, 0); // the player switched blood off during the first launch
    // The second launch switches blood on even though 0 was stored explicitly; the launch count
    // decides, not the stored value.
    EXPECT_EQ(launch(), 1);
    EXPECT_EQ(game.prefs.getInt(keys::blood), 1);
    game.prefs.setInt(keys::blood, 0);
    EXPECT_EQ(launch(), 2);
    EXPECT_EQ(game.prefs.getInt(keys::blood), 0) << "the third launch leaves blood alone";

    game.prefs.deleteAll(); // clearing the save makes the next launch a first one
    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(game.prefs.getInt(keys::blood), 0);
}

TEST(Fades, TheClosingFadeRunsNineStepsAtNormalSpeedThenLoadsAndTheOpeningOneComesBack) {
    GameFixture game;
    int loaded = -1;
    // The builder stands in for real scenes: it records which index was asked for and reports
    // success.
    game.engine.setSceneBuilder([&](Scene&, int index) {
        loaded = index;
        return true;
    });
    auto& camera = game.scene().createObject("Main Camera");
    auto& vignette = camera.add<Vignette>();
    auto& fades = camera.add<CamEffect>();
    game.frames(1);
    game.time().setTimeScale(0); // a paused game
    fades.PlayLevel(1);
    // PlayLevel applies the first step itself, so the list starts with its value before any frame
    // has run.
    std::vector<float> seen{vignette.intensity};
    EXPECT_EQ(game.time().timeScale, 1.0f);
    for (int i = 0; loaded < 0 && i < 200; ++i) {
        game.time().setTimeScale(0.3f); // the run's manager slows it again every frame
        game.frames(1);
        // Checking `loaded` first keeps the test from reading the vignette after the level change
        // has replaced its scene. Only changes are recorded, so frames between two steps add
        // nothing, and the limit of 200 ends the loop if the load never comes.
        if (loaded < 0 && vignette.intensity != seen.back()) {
            seen.push_back(vignette.intensity);
            EXPECT_EQ(game.time().timeScale, 1.0f) << "each step runs at normal speed";
        }
    }
    ASSERT_EQ(loaded, 1);
    // The nine values run from 0.15 to 0.95 in steps of 0.1.
    ASSERT_EQ(seen.size(), 9u);
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_NEAR(seen[i], 0.15f + 0.1f * static_cast<float>(i), 1e-5) << i;

    GameFixture other;
    auto& cam = other.scene().createObject("Main Camera");
    auto& vig = cam.add<Vignette>();
    cam.add<CamEffect>().showOnStart = true;
    std::vector<float> opening;
    for (int i = 0; i < 12; ++i) {
        other.frames(1);
        opening.push_back(vig.intensity);
    }
    // The opening fade drops by 0.1 a frame: 1.0 in the first and 1.0 - 8 * 0.1 = 0.2 in the
    // ninth. It then settles at 0.15, the value the closing fade starts from.
    EXPECT_NEAR(opening.front(), 1.0f, 1e-5);
    EXPECT_NEAR(opening[8], 0.2f, 1e-5);
    EXPECT_FLOAT_EQ(opening.back(), 0.15f);
}

TEST(MainMenuScore, ShowsTheStoredTotalOrZero) {
    // A stored value of -1 means that nothing is written at all, so the second case covers a save
    // without a total.
    for (auto [stored, shown] : {std::pair{1500, "Score: 1500"}, std::pair{-1, "Score: 0"}}) {
        GameFixture game;
        if (stored >= 0) game.prefs.setInt(keys::totalScore, stored);
        auto& root = game.scene().createObject("Menu");
        auto& menu = root.add<MainMenu>();
        menu._txtScore = &root.createChild("Score").add<Text>();
        game.frames(2);
        EXPECT_EQ(menu._txtScore->text, shown);
    }
}

TEST(Settings, StoreTheirDefaultsOnFirstOpenAndEveryToggleAtOnce) {
    GameFixture game;
    AudioMixer mixer;
    game.engine.provide(mixer);
    // Blood is stored before the first frame, because the button takes its caption and the bank's
    // flag from the store when it starts.
    game.prefs.setInt(keys::blood, 0);
    auto& bankObject = game.scene().createObject("GameManager");
    auto& bank = bankObject.add<GameController>();
    auto& panel = game.scene().createObject("Settings");
    auto& settings = panel.add<GameSettings>();
    auto& zoom = panel.createChild("Zoom").add<Slider>();
    // The range has to contain both 17, the default expected below, and 20, the value set later.
    zoom.minValue = 9, zoom.maxValue = 25;
    settings._sliderCam = &zoom;
    auto& blood = panel.createChild("Blood").add<BloodBtn>();
    // The test never assigns the button's _txt; the button finds this child by itself, so the
    // caption must exist before the first frame.
    blood.object().createChild("Caption").add<Text>();
    auto& sound = panel.createChild("Sound").add<SoundOptions>();
    game.frames(1);

    EXPECT_EQ(game.prefs.getFloat(keys::cameraZoom), 17.0f);
    EXPECT_FLOAT_EQ(game.prefs.getFloat(keys::slowMotionStrength), 1.7f);
    EXPECT_EQ(zoom.value, 17.0f);
    zoom.setValue(20);
    // ChangeCamZoom stores the slider's current value. It is called by hand here, after the slider
    // has been moved.
    settings.ChangeCamZoom();
    EXPECT_EQ(game.prefs.getFloat(keys::cameraZoom), 20.0f);

    EXPECT_EQ(blood._txt->text, "off");
    EXPECT_FALSE(bank.onBlood);
    // Despite its name, this method flips the blood setting, and the caption, the bank and the
    // store all follow within the call, without another frame.
    blood.ChangeSlowMo();
    EXPECT_EQ(blood._txt->text, "on");
    EXPECT_TRUE(bank.onBlood);
    EXPECT_EQ(game.prefs.getInt(keys::blood), 1);

    // The stored flag means sound off, so 1 goes with a volume of 0 and 0 with full volume.
    sound.ChangeSound();
    EXPECT_EQ(game.prefs.getInt(keys::soundOff), 1);
    EXPECT_EQ(mixer.globalVolume(), 0.0f);
    sound.ChangeSound();
    EXPECT_EQ(game.prefs.getInt(keys::soundOff), 0);
    EXPECT_EQ(mixer.globalVolume(), 1.0f);
}

TEST(LanguageFile, FindsNestedAndInterleavedEntriesAndStopsAtTheFirstProblem) {
    // The two RU entries sit inside Menu while one EN entry lies outside it, so a reader that
    // looked only at direct children or at one group would miss words.
    LanguageLoad good = loadLanguageFile(R"(<Data><Menu><RU Key="a" Word="А"/><EN Key="a" Word="A &amp; B"/>
        <RU Key="b" Word="Б"/></Menu><EN Key="b" Word="B"/></Data>)",
                                         {"RU", "EN"});
    EXPECT_EQ(good.problem, "");
    EXPECT_EQ(good.languages["RU"]["b"], "Б");
    EXPECT_EQ(good.languages["EN"]["a"], "A & B");

    struct Case {
        const char* text;
        std::size_t ruWords, enWords; // what was read before the problem; SIZE_MAX: no map
        int line;
    };
    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    for (Case c :
         {Case{"<Data><RU Key='a'", none, none, 1}, Case{"<Root><RU Key='a' Word='x'/></Root>", 0, none, 1},
          Case{"<Data>\n<RU Key='a' Word='x'/>\n<RU Key='b'/>\n<EN Key='a' Word='y'/></Data>", 1, none, 3},
          Case{"<Data><RU Key='a' Word='x'/><EN Key='a' Word='y'/>\n<EN Key='a' Word='z'/></Data>", 1, 1,
               2}}) {
        LanguageLoad load = loadLanguageFile(c.text, {"RU", "EN"});
        EXPECT_NE(load.problem, "") << c.text;
        EXPECT_EQ(load.line, c.line) << c.text;
        auto count = [&](const char* code) {
            // Checking contains first matters, because operator[] would insert an empty map and
            // make a missing language look like one with 0 words.
            return load.languages.contains(code) ? load.languages[code].size() : none;
        };
        EXPECT_EQ(count("RU"), c.ruWords) << c.text;
        EXPECT_EQ(count("EN"), c.enWords) << c.text;
    }
    EXPECT_NE(loadLanguageFile("<Data/>", {"EN", "EN"}).problem, "") << "a language listed twice";

    // Nesting past any real file is a problem, not a stack overflow.
    std::string deep = "<Data>\n";
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    for (int i = 0; i < 100000; ++i)
        deep += "</a>";
    LanguageLoad tooDeep = loadLanguageFile(deep + "</Data>", {"RU", "EN"});
    EXPECT_EQ(tooDeep.problem, "not well-formed XML: elements nest more than 200 deep");
    EXPECT_EQ(tooDeep.line, 2);
}

struct Labels : ::testing::Test {
    // The process id keeps test runs going on at the same time from sharing a folder.
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ragride-words-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir / "texts");
        std::ofstream(dir / "texts/words.xml")
            << "<Data><EN Key='play' Word='Play'/><RU Key='play' Word='Играть'/></Data>";
    }
    void TearDown() override {
        // The language variables belong to the whole process, so they are cleared here to keep one
        // test's choice out of the next.
        std::filesystem::remove_all(dir);
        ::unsetenv("LC_ALL");
        ::unsetenv("LC_MESSAGES");
        ::unsetenv("LANG");
    }
    // A scene with a manager and two labels, one with a key the file lacks.
    std::pair<Text*, Text*> open(GameFixture& game, TextAssets& assets) {
        game.engine.provide(assets);
        // Its creation reads the file: the object waits inactive until the manager knows which.
        auto& language = game.scene().createObject("Language");
        language.setActive(false);
        language.add<LocalizationManager>().languageFile = "texts/words.xml";
        language.setActive(true);
        // The two labels cover both places for the text: on a child object for "play" and on the
        // label's own object for "missing".
        auto& play = game.scene().createObject("Play");
        play.add<LocaleString>().Key = "play";
        auto& lost = game.scene().createObject("Lost");
        lost.add<LocaleString>().Key = "missing";
        Text* a = &play.createChild("Caption").add<Text>();
        Text* b = &lost.add<Text>();
        b->text = "as in the scene";
        game.frames(1);
        return {a, b};
    }
};

TEST_F(Labels, TheSystemLanguagePicksTheWordsAndAMissingKeyKeepsTheSceneText) {
    struct Case {
        const char *all, *messages, *lang, *word;
    };
    // LC_ALL wins over LC_MESSAGES, which wins over LANG: the second case is English despite a
    // Russian LANG, and the third Russian despite a German one. The plain "C" locale gives
    // English.
    for (Case c : {Case{nullptr, nullptr, "ru_RU.UTF-8", "Играть"},
                   Case{"en_GB.UTF-8", nullptr, "ru_RU.UTF-8", "Play"},
                   Case{nullptr, "ru_UA", "de_DE", "Играть"}, Case{nullptr, nullptr, "C", "Play"}}) {
        for (auto [name, value] :
             {std::pair{"LC_ALL", c.all}, std::pair{"LC_MESSAGES", c.messages}, std::pair{"LANG", c.lang}})
            value ? ::setenv(name, value, 1) : ::unsetenv(name);
        GameFixture game;
        // RU is stored in every case, so the cases that expect "Play" show that it is ignored and
        // then overwritten with EN.
        game.prefs.setString(keys::language, "RU"); // a language stored earlier is not consulted
        TextAssets assets(dir);
        auto [play, lost] = open(game, assets);
        EXPECT_EQ(play->text, c.word) << c.lang;
        EXPECT_EQ(lost->text, "as in the scene");
        EXPECT_EQ(game.prefs.getString(keys::language), std::string(c.word) == "Play" ? "EN" : "RU");
    }
}

TEST_F(Labels, SwitchingLanguageRenamesTheLabelsAndIsKeptForTheNextScene) {
    ::setenv("LANG", "en_US.UTF-8", 1);
    GameFixture game;
    TextAssets assets(dir);
    auto [play, lost] = open(game, assets);
    ASSERT_EQ(play->text, "Play");
    // The label changes inside this call, with no frame run afterwards. Words of the other
    // language stay available through GetWord.
    LocalizationManager::instance->NextLanguage();
    EXPECT_EQ(play->text, "Играть");
    EXPECT_EQ(*LocalizationManager::instance->GetWord("EN", "play"), "Play");

    GameFixture next;
    // Only the player's own choice is carried over. LANG still asks for English, so the Russian
    // label can come only from this key, which, unlike keys::language, outranks the system
    // language.
    next.prefs.setString(keys::playerLanguage, game.prefs.getString(keys::playerLanguage));
    TextAssets again(dir);
    EXPECT_EQ(open(next, again).first->text, "Играть");
}

} // namespace
