/*
 * Plays sounds through source components in a small game with an eight-voice mixer, then checks
 * playing voices, playback time, rendered samples and log lines. The fixture registers two
 * constant clips and collects the engine's log, and its helper makes a source that stays quiet
 * until a test plays it. Tests set fields on the component and then step whole game frames,
 * because time and field changes reach the voices as the game runs.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "tests/audio/AudioClips.h"
#include "tests/support/AudioGame.h"

using namespace platform;
using namespace testing_support;

namespace {

struct AudioSources : ::testing::Test {
    AudioGame game{AudioMixer::Config{48000, 8}};
    std::vector<std::string> lines;

    AudioSources() {
        game.clips.add(constantClip(0.2f, 24000, 48000, "half")); // 0.5 s
        game.clips.add(constantClip(0.2f, 4800, 48000, "blip"));  // 0.1 s
        game.engine.log().setSink([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
    }

    // Each call creates a new object named "speaker", the name the unknown-clip test later looks
    // for in the log. Starting on creation is off unless asked for, so voice counts begin at zero.
    AudioSource& source(const std::string& clip, bool playOnCreate = false) {
        SceneObject& o = game.scene().createObject("speaker");
        auto& s = o.add<AudioSource>();
        s.clip = clip;
        s.playOnCreate = playOnCreate;
        return s;
    }
};

TEST_F(AudioSources, PlayRestartsThePreviousStartAndPlayOnceOverlaps) {
    AudioSource& s = source("half");
    s.play();
    game.frames(12); // 0.2 s
    EXPECT_NEAR(s.playbackTime(), 0.2, 0.01);
    s.play();
    EXPECT_EQ(s.playbackTime(), 0) << "play starts over";
    EXPECT_EQ(game.mixer.playingVoices(), 1) << "and does not pile up";

    s.playOnce("blip");
    s.playOnce("blip");
    EXPECT_EQ(game.mixer.playingVoices(), 3) << "one-shots sound on top of each other and the main clip";
    // Nine frames at 60 per second outlast the 0.1 s blips but not the 0.5 s main clip, which
    // restarted at zero.
    game.frames(9); // 0.15 s: the blips are over, the main clip is not
    EXPECT_EQ(game.mixer.playingVoices(), 1);
    EXPECT_TRUE(s.isPlaying());
    // Thirty more frames bring the total since the restart to 0.65 s, past the clip's 0.5 s.
    game.frames(30);
    EXPECT_FALSE(s.isPlaying()) << "the clip ends on time in a headless run";
}

TEST_F(AudioSources, FieldsReachEveryVoiceOfTheSource) {
    AudioSource& s = source("half");
    s.loop = true;
    s.play();
    s.playOnce("half");
    // Pitch and volume change after both voices have started, so the checks below show that
    // playing voices follow the fields.
    s.pitch = 0.5f;
    s.volume = 0.5f;
    game.frames(30); // 0.5 s of real time at half speed
    EXPECT_NEAR(s.playbackTime(), 0.25, 0.02);
    // Room for 16 frames of two interleaved channels; out[0] is the first left sample.
    float out[2 * 16];
    game.mixer.render(out, 16);
    EXPECT_NEAR(out[0], 2 * 0.2f * 0.5f, 1e-3) << "both voices at half volume";
    s.mute = true;
    game.frames(4); // fades out over a few milliseconds
    game.mixer.render(out, 16);
    EXPECT_NEAR(out[0], 0, 1e-5);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSources, PlayOnCreateFollowsTheObjectsLife) {
    auto tmpl = std::make_unique<SceneObject>("crate");
    auto& proto = tmpl->add<AudioSource>();
    // Unlike the helper, this leaves playOnCreate at its default, so the copies start without a
    // call to play.
    proto.clip = "half";
    proto.loop = true;
    SceneObject& a = game.scene().instantiate(*tmpl);
    SceneObject& b = game.scene().instantiate(*tmpl);
    EXPECT_FALSE(proto.isPlaying()) << "a template plays nothing";
    EXPECT_TRUE(a.get<AudioSource>()->isPlaying());
    EXPECT_TRUE(b.get<AudioSource>()->isPlaying());
    EXPECT_EQ(game.mixer.playingVoices(), 2) << "each copy has a voice of its own";

    a.setActive(false);
    EXPECT_FALSE(a.get<AudioSource>()->isPlaying());
    a.setActive(true);
    EXPECT_TRUE(a.get<AudioSource>()->isPlaying()) << "plays again when it comes back";
    b.get<AudioSource>()->setEnabled(false);
    EXPECT_EQ(game.mixer.playingVoices(), 1);
    game.scene().destroy(a);
    // The voice count is read only after a frame has run, which gives the destruction time to take
    // effect.
    game.frames(1);
    EXPECT_EQ(game.mixer.playingVoices(), 0);
}

TEST_F(AudioSources, GlobalVolumeSilencesEverything) {
    AudioSource& s = source("half");
    s.play();
    game.mixer.setGlobalVolume(0);
    game.frames(4);
    float out[2 * 4];
    game.mixer.render(out, 4);
    EXPECT_EQ(out[0], 0);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioSources, AnUnknownClipIsReportedOnceAndPlaysNothing) {
    AudioSource& s = source("nope");
    // Ten attempts through both entry points must leave a single log line, so a sound triggered
    // again and again can't flood the log.
    for (int i = 0; i < 5; ++i) {
        s.play();
        s.playOnce("nope");
    }
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(game.mixer.playingVoices(), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("no sound clip named 'nope'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("speaker"), std::string::npos) << lines[0];
}

TEST_F(AudioSources, ScenesWithoutSoundStillRun) {
    // This game is separate from the fixture's and has no audio set up, so play calls must do
    // nothing rather than fail.
    TestGame silent;
    auto& s = silent.scene().createObject("speaker").add<AudioSource>();
    s.clip = "half";
    s.play();
    s.playOnce("half");
    silent.frames(3);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSources, BoundOperationsPlayAndStop) {
    AudioSource& s = source("half");
    const TypeInfo& t = s.type();
    t.operation("Play")->call(s, {});
    EXPECT_TRUE(s.isPlaying());
    // The operation takes the clip name as its argument and adds a second voice beside "half";
    // Stop then ends both.
    t.operation("PlayOnce")->call(s, std::string("blip"));
    EXPECT_EQ(game.mixer.playingVoices(), 2);
    t.operation("Stop")->call(s, {});
    EXPECT_EQ(game.mixer.playingVoices(), 0);
}

} // namespace
