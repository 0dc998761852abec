/*
 * Runs an Animator through whole frames of a test game and compares poses, fields and event calls
 * with what the curves give at the elapsed time. The fixture builds a figure with a child arm and
 * puts a Tint on both. animate() adds an animator to the figure with one clip whose tracks all aim
 * at the arm, while its events name no target and so reach the figure's own Tint. Frames last 1/60
 * s unless a test passes another length, so a frame count fixes the expected value: 15 frames are
 * 0.25 s. Log lines are kept in `lines` for the tests that expect a report.
 */
#include <gtest/gtest.h>

#include "platform/animation/Animator.h"
#include "tests/support/TestGame.h"

using namespace platform;
using namespace testing_support;

namespace {

// Stands in for a sprite: a colour and a float an animation can drive, and an operation events call.
class Tint : public Behaviour<Tint> {
public:
    static constexpr const char* kTypeName = "Tint";
    // Tracks and events find these members by the text names given here, so "glow" and "Tint.Mark"
    // in the tests must match them.
    static void describe(Describe<Tint>& d) {
        d.field("color", &Tint::color).field("glow", &Tint::glow);
        d.operation("Mark", &Tint::Mark).operation("Quiet", &Tint::Quiet);
    }
    Color color;
    float glow = 0;
    std::vector<std::pair<std::string, double>> marks;

    // The game time is stored with the label so that a test can tell in which frame the call came.
    void Mark(const std::string& label) { marks.emplace_back(label, time().time); }
    // Switches the animator off from inside one of its own event calls. The object must hold an
    // Animator too, so events may call this on the root but not on the arm.
    void Quiet() { object().get<Animator>()->setEnabled(false); }
};

// `field` matters to Value tracks, which drive a float field by name; the other properties leave
// it empty. An empty path means the animator's own object.
AnimationTrack track(std::string path, AnimatedProperty p, Curve curve, std::string field = "") {
    AnimationTrack t;
    t.path = std::move(path);
    t.property = p;
    t.curve = std::move(curve);
    t.field = std::move(field);
    return t;
}

// The call's target stays unset, which makes the animator call its own object.
AnimationEvent event(float time, std::string label, std::string operation = "Tint.Mark") {
    AnimationEvent e;
    e.time = time;
    e.call.operation = std::move(operation);
    e.call.textArgument = std::move(label);
    return e;
}

constexpr float kFrame = 1.0f / 60.0f;

struct Animation : ::testing::Test {
    // Each reference below is initialised from a member above it, so the game must come first and
    // the order must stay.
    TestGame game;
    SceneObject& root = game.scene().createObject("figure");
    SceneObject& arm = root.createChild("arm");
    Tint& tint = arm.add<Tint>();
    Tint& rootTint = root.add<Tint>();
    // Null until animate() is called; tests that build their own animator leave it so.
    Animator* animator = nullptr;
    std::vector<std::string> lines;

    Animation() {
        // The view is copied into a string because the text need not outlive the call.
        game.engine.log().setSink([this](LogLevel, std::string_view l) { lines.emplace_back(l); });
    }

    // One clip of 1 s that drives every channel from one value to another.
    Animator& animate(bool loop, std::vector<AnimationEvent> events = {}) {
        AnimationClip c;
        c.name = "wave";
        c.loop = loop;
        c.tracks = {
            track("arm", AnimatedProperty::PositionX, Curve::linear(0, 0, 1, 2)),
            track("arm", AnimatedProperty::PositionY, Curve::linear(0, 1, 1, -1)),
            track("arm", AnimatedProperty::Rotation, Curve::linear(0, 0, 1, 90)),
            track("arm", AnimatedProperty::ScaleX, Curve::linear(0, 1, 1, 3)),
            track("arm", AnimatedProperty::ScaleY, Curve::linear(0, 1, 1, 0.5f)),
            track("arm", AnimatedProperty::ColorG, Curve::linear(0, 1, 1, 0)),
            track("arm", AnimatedProperty::ColorA, Curve::linear(0, 0, 1, 1)),
            track("arm", AnimatedProperty::Value, Curve::linear(0, 0, 1, 10), "glow"),
        };
        c.events.assign(events.begin(), events.end());
        // `clip` is not set, and the tests rely on the first clip in the list playing by itself.
        animator = &root.add<Animator>();
        animator->clips.push_back(c);
        return *animator;
    }
};

TEST_F(Animation, CurvesDriveTransformColourAndFields) {
    animate(false);
    // At a quarter of the clip each channel is start + 0.25 * (end - start). Position y runs from
    // 1 to -1, giving 1 - 0.5 = 0.5, and scale y from 1 to 0.5, giving 1 - 0.125 = 0.875.
    game.frames(15); // 0.25 s
    EXPECT_NEAR(arm.localPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(arm.localPosition().y, 0.5f, 1e-4);
    EXPECT_NEAR(arm.localRotation(), 22.5f, 1e-3);
    EXPECT_NEAR(arm.localScale().x, 1.5f, 1e-4);
    EXPECT_NEAR(arm.localScale().y, 0.875f, 1e-4);
    EXPECT_NEAR(tint.color.g, 0.75f, 1e-4);
    EXPECT_NEAR(tint.color.a, 0.25f, 1e-4);
    EXPECT_EQ(tint.color.r, 1) << "channels without a track stay";
    EXPECT_NEAR(tint.glow, 2.5f, 1e-3);
    EXPECT_EQ(rootTint.color, Color()) << "only the track's target changes";
}

TEST_F(Animation, AOnceClipHoldsItsLastPoseAndStops) {
    Animator& a = animate(false);
    // 1.5 s, well past the 1 s clip, so the pose must be the curves' last values.
    game.frames(90);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FLOAT_EQ(arm.localPosition().x, 2);
    EXPECT_FLOAT_EQ(arm.localRotation(), 90);
    // A value that no curve gives at the end: if the finished clip still wrote, the rotation would
    // return to 90.
    arm.setLocalRotation(5);
    game.frames(5);
    EXPECT_EQ(arm.localRotation(), 5) << "a finished clip no longer writes";
    a.play("wave");
    game.frames(15);
    EXPECT_NEAR(arm.localRotation(), 22.5f, 1e-3) << "playing again starts over";
}

TEST_F(Animation, ALoopingClipStartsOver) {
    Animator& a = animate(true);
    // One full pass and 0.25 s of the second, where position x is 0.25 * 2 = 0.5.
    game.frames(75); // 1.25 s
    EXPECT_TRUE(a.isPlaying());
    EXPECT_EQ(a.passes(), 1);
    EXPECT_NEAR(arm.localPosition().x, 0.5f, 1e-3);
    EXPECT_NEAR(a.playbackTime(), 0.25f, 1e-4);
}

TEST_F(Animation, EventsFireOncePerPassAtTheirTimes) {
    // The events are listed out of time order on purpose; the calls must still come in time order.
    animate(true, {event(0.5f, "middle"), event(0, "start"), event(1, "end")});
    game.frames(150); // 2.5 s
    // An event at the clip's very end belongs to the pass that ends, so at 1 s "end" comes before
    // the "start" of the next pass. 2.5 s hold three starts, three middles and two ends.
    std::vector<std::pair<std::string, double>> expected = {{"start", 0}, {"middle", 0.5}, {"end", 1},
                                                            {"start", 1}, {"middle", 1.5}, {"end", 2},
                                                            {"start", 2}, {"middle", 2.5}};
    // Stops the test on a wrong count, since the loop indexes both lists.
    ASSERT_EQ(rootTint.marks.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(rootTint.marks[i].first, expected[i].first) << i;
        // Called in the frame in which the playhead reaches the event's time.
        EXPECT_GE(rootTint.marks[i].second, expected[i].second - 1e-6) << i;
        // An event falls between two frames, so its call may come up to one frame late but no
        // later.
        EXPECT_LT(rootTint.marks[i].second, expected[i].second + kFrame + 1e-6) << i;
    }
    EXPECT_TRUE(tint.marks.empty()) << "an event without a target calls the animator's own object";
}

TEST_F(Animation, AOnceClipFiresEachEventOnceIncludingOneAtTheEnd) {
    animate(false, {event(1, "end"), event(0.2f, "early")});
    // Four times the clip's length, to show that neither event repeats once the clip has stopped.
    game.frames(240);
    ASSERT_EQ(rootTint.marks.size(), 2u);
    EXPECT_EQ(rootTint.marks[0].first, "early");
    EXPECT_EQ(rootTint.marks[1].first, "end");
}

TEST_F(Animation, ALongFrameFiresEveryPassItCovers) {
    animate(true, {event(0.5f, "m")});
    // The second argument is the frame's length in seconds. The playhead crosses 0.5, 1.5 and 2.5
    // within this one frame and stops short of 3.5.
    game.frames(1, 3.2f); // one slow frame, capped by nothing in the animator
    EXPECT_EQ(rootTint.marks.size(), 3u) << "0.5, 1.5 and 2.5";
}

TEST_F(Animation, AnEventCanSwitchTheControllerOff) {
    // Both events share one time and Quiet is listed first, so "after" is already due in the same
    // frame when the animator goes off. Quiet itself leaves no mark.
    animate(true, {event(0.5f, "", "Tint.Quiet"), event(0.5f, "after")});
    game.frames(120);
    EXPECT_TRUE(rootTint.marks.empty()) << "nothing more is called once the controller is off";
    // Position x moves 2 units a second, so 2 * kFrame is one frame's travel: the switch-off may
    // come a frame after 0.5 s.
    EXPECT_NEAR(arm.localPosition().x, 1.0f, 2 * kFrame + 1e-4) << "frozen where it was switched off";
}

TEST_F(Animation, ADisabledControllerStopsAnimatingAndResumesWhereItWas) {
    Animator& a = animate(false);
    game.frames(15);
    a.setEnabled(false);
    float held = arm.localPosition().x;
    game.frames(30);
    EXPECT_EQ(arm.localPosition().x, held);
    a.setEnabled(true);
    // 15 frames before the pause and 15 after make 0.5 s, hence 1.0. Had the clock run on during
    // the 30 disabled frames, the clip would be at its end, at 2.
    game.frames(15);
    EXPECT_NEAR(arm.localPosition().x, 1.0f, 1e-3);
}

TEST_F(Animation, RunsOnScaledTime) {
    struct Case {
        float timeScale, speed, expectedX;
    };
    // Expected x is 2 * 0.5 s * timeScale * speed, held within the clip. Double speed reaches the
    // end at 2, half speed gives 0.5, and a negative speed stays at the start, 0.
    for (Case c : {Case{0.5f, 1, 0.5f}, Case{0, 1, 0}, Case{1, 2, 2}, Case{1, 0.5f, 0.5f}, Case{1, -1, 0}}) {
        // A fresh game for each case, so that neither the time scale nor the clock carries over.
        TestGame g;
        SceneObject& o = g.scene().createObject("o");
        auto& a = o.add<Animator>();
        AnimationClip clip;
        clip.tracks = {track("", AnimatedProperty::PositionX, Curve::linear(0, 0, 1, 2))};
        a.clips = {clip};
        a.speed = c.speed;
        g.time().setTimeScale(c.timeScale);
        g.frames(30); // 0.5 s of real time
        EXPECT_NEAR(o.localPosition().x, c.expectedX, 1e-3) << c.timeScale << " " << c.speed;
    }
}

TEST_F(Animation, FixedStepTimingMovesWithThePhysicsSteps) {
    Animator& a = animate(false);
    a.timing = AnimatorTiming::FixedStep;
    // The first frame, about 0.0167 s, is shorter than a 0.02 s step, so the animator has not
    // moved yet.
    game.frames(1);
    EXPECT_EQ(arm.localPosition().x, 0) << "no physics step in the first 1/60 s";
    game.frames(29); // 25 steps of 0.02 s
    EXPECT_NEAR(arm.localPosition().x, 1.0f, 1e-4);
    // Slow motion as the game runs it: half the time scale, half the step.
    game.time().setTimeScale(0.5f);
    game.time().setFixedStep(0.01f);
    // 0.5 s of real time is 0.25 s of game time, or 25 steps of 0.01 s. The clip goes from 0.5 to
    // 0.75 s and x from 1.0 to 1.5.
    game.frames(30);
    EXPECT_NEAR(arm.localPosition().x, 1.5f, 1e-3);
}

TEST_F(Animation, SwitchingClipsByNameOrField) {
    Animator& a = animate(false);
    AnimationClip lift;
    lift.name = "lift";
    lift.loop = true;
    lift.tracks = {track("arm", AnimatedProperty::PositionY, Curve::linear(0, 10, 1, 20))};
    a.clips.push_back(lift);
    game.frames(15);
    // Writing the field is enough: the animator takes up the new clip in the frames that follow
    // and starts it from its beginning.
    a.clip = "lift";
    game.frames(30);
    EXPECT_EQ(a.currentClip()->name, "lift");
    // Half of the way from 10 to 20. One frame moves y by 10 / 60, about 0.17, so the tolerance
    // allows for a switch one frame late.
    EXPECT_NEAR(arm.localPosition().y, 15, 0.2);
    EXPECT_NEAR(arm.localPosition().x, 0.5f, 1e-3) << "the old clip's tracks are left where they were";

    // Goes through reflection, the way an event or a button names an operation, instead of calling
    // play() directly.
    a.type().operation("Play")->call(a, std::string("wave"));
    EXPECT_EQ(a.currentClip()->name, "wave");
    // An unknown name does not leave the old clip running: play() returns false, playback stops
    // and a line is logged.
    EXPECT_FALSE(a.play("missing"));
    EXPECT_FALSE(a.isPlaying());
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines.back().find("no clip named 'missing'"), std::string::npos) << lines.back();
}

TEST_F(Animation, TracksThatFindNoTargetAreReportedAndSkipped) {
    Animator& a = root.add<Animator>();
    AnimationClip c;
    c.name = "broken";
    // Two bad tracks come before the good one, so a failed lookup must not end the search for the
    // rest. The reports count tracks from 0.
    c.tracks = {track("leg", AnimatedProperty::Rotation, Curve::linear(0, 0, 1, 90)),
                track("arm", AnimatedProperty::Value, Curve::linear(0, 0, 1, 1), "nothing"),
                track("arm", AnimatedProperty::Rotation, Curve::linear(0, 0, 1, 90))};
    a.clips = {c};
    game.frames(30);
    EXPECT_NEAR(arm.localRotation(), 45, 1e-3) << "the good track still plays";
    ASSERT_EQ(lines.size(), 2u) << "each problem reported once";
    EXPECT_NE(lines[0].find("track 0: no object 'leg'"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("no float field 'nothing'"), std::string::npos) << lines[1];
}

TEST_F(Animation, CopiesOfATemplateAnimateTheirOwnObjects) {
    // The template is owned here and never joins the scene, so the frames below must not animate
    // it.
    auto tmpl = std::make_unique<SceneObject>("flag");
    tmpl->createChild("cloth");
    auto& a = tmpl->add<Animator>();
    AnimationClip c;
    c.loop = true;
    c.tracks = {track("cloth", AnimatedProperty::Rotation, Curve::linear(0, 0, 1, 90))};
    c.events = {event(0.5f, "half")};
    // The link points at the template itself; instantiating has to turn it into a link to the
    // copy, or the marks would land on the template.
    c.events[0].call.target = tmpl.get();
    tmpl->add<Tint>();
    a.clips = {c};
    SceneObject& first = game.scene().instantiate(*tmpl);
    game.frames(15);
    SceneObject& second = game.scene().instantiate(*tmpl);
    // The first copy has run 15 + 36 = 51 frames, 0.85 s, giving 76.5 degrees; the second 36
    // frames, 0.6 s, giving 54. Both have passed the event at 0.5 s once.
    game.frames(36);
    EXPECT_NEAR(first.find("cloth")->localRotation(), 76.5f, 1e-2);
    EXPECT_NEAR(second.find("cloth")->localRotation(), 54, 1e-2);
    EXPECT_EQ(tmpl->find("cloth")->localRotation(), 0) << "the template stays as it was";
    EXPECT_EQ(first.get<Tint>()->marks.size(), 1u) << "event links point into each copy";
    EXPECT_EQ(second.get<Tint>()->marks.size(), 1u);
    EXPECT_TRUE(tmpl->get<Tint>()->marks.empty());
}

} // namespace
