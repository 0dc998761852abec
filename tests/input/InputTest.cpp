/*
 * Checks how the game reads buttons, touches, the axis and escape from committed input frames. A
 * ScriptedInput builds one frame for each call to next and Input makes it current. The first two
 * tests go through a running PresentedGame, while the others commit by hand, so a press or escape
 * lasts exactly until the next commit.
 */
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "tests/support/PresentedGame.h"

using namespace platform;
using namespace testing_support;

namespace {

// What the game read in each frame's hooks.
class Reader : public Behaviour<Reader> {
public:
    static constexpr const char* kTypeName = "Reader";
    static void describe(Describe<Reader>&) {}
    std::vector<bool> held, pressed;
    std::vector<int> touches;
    // Adds one entry to each list per frame, so an index in the lists is a frame number.
    void onFrame(float) override {
        Input& in = engine().get<Input>();
        held.push_back(in.held("Boom"));
        pressed.push_back(in.pressed("Boom"));
        touches.push_back(in.touchCount());
    }
};

TEST(Input, PressedIsTrueForExactlyTheFrameTheButtonWentDown) {
    PresentedGame game;
    auto& r = game.scene().createObject("r").add<Reader>();
    game.frames(1);
    game.script().hold("Boom");
    game.frames(3);
    game.script().release("Boom");
    game.frames(1);
    game.script().tap("Boom");
    game.frames(2);
    // The seven entries are one idle frame, three held, one released, one tapped and one idle. A
    // scripted tap counts as held for its single frame.
    EXPECT_EQ(r.held, (std::vector<bool>{false, true, true, true, false, true, false}));
    EXPECT_EQ(r.pressed, (std::vector<bool>{false, true, false, false, false, true, false}));
}

TEST(Input, TheMouseCountsAsOneTouchWhileDownAndAClickLastsTwoFrames) {
    PresentedGame game;
    auto& r = game.scene().createObject("r").add<Reader>();
    game.script().click({10, 20});
    game.frames(3);
    EXPECT_EQ(r.touches, (std::vector<int>{1, 1, 0})) << "began, then ended, then gone";
    game.script().pointerDown({5, 5});
    game.script().touchDown(3, {50, 60});
    game.frames(1);
    EXPECT_EQ(game.input().touchCount(), 2);
    // Index 0 is the mouse and index 1 the finger: touches are read by position in the list, not
    // by id.
    EXPECT_EQ(game.input().touch(1).position, Vec2(50, 60));
    EXPECT_EQ(game.input().touch(7).id, 0) << "a touch that is not there reads as a default one";
}

TEST(Input, AxisEscapeAndUnknownNames) {
    Log log;
    std::vector<std::string> errors;
    log.setSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    Input input(&log);
    ScriptedInput script;
    script.setHorizontal(-3);
    script.pressEscape();
    input.commit(script.next());
    EXPECT_EQ(input.horizontalAxis(), -1) << "clamped";
    EXPECT_TRUE(input.escapePressed());
    input.commit(script.next());
    EXPECT_FALSE(input.escapePressed());
    // Both queries use the same unknown name and both answer false, yet the log receives a single
    // error.
    EXPECT_FALSE(input.held("Nitro"));
    EXPECT_FALSE(input.pressed("Nitro"));
    EXPECT_EQ(errors.size(), 1u) << "an unknown name is reported once";
}

TEST(Input, ACommittedFrameCanBeCapturedAndFedBackUnchanged) {
    Input live, replay;
    std::vector<InputFrame> recorded;
    live.onCommit = [&](const InputFrame& f) { recorded.push_back(f); };
    ScriptedInput script;
    script.hold("Jump");
    script.touchDown(1, {3, 4});
    for (int i = 0; i < 3; ++i) {
        live.commit(script.next());
        // Releasing after the second commit makes the three frames differ: pressed, held and
        // released.
        if (i == 1) script.release("Jump");
    }
    ASSERT_EQ(recorded.size(), 3u) << "one frame per commit";
    for (auto& f : recorded) {
        replay.commit(f);
        EXPECT_EQ(replay.frame(), f);
    }
}

} // namespace
