// Input scripts drive a run as a person would: lines of held buttons, presses and touches at frames,
// seen by the game in exactly those frames.
#include <gtest/gtest.h>

#include "platform/replay/InputPlayback.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"
#include "tests/support/RunRig.h"

using namespace platform;
using testing_support::RunRig;

namespace {

// Writes down, every frame, what the game reads of the input.
class InputLog : public Behaviour<InputLog> {
public:
    static constexpr const char* kTypeName = "InputLog";
    static void describe(Describe<InputLog>&) {}

    // What one frame read of the input; the tests compare these entries with the script's lines.
    struct Seen {
        long frame;
        bool jumpHeld, jumpPressed, boomHeld, boomPressed;
        int touches;
        float axis;
    };
    std::vector<Seen> seen;
    std::vector<long> clicks;
    std::vector<float> frameTimes;

    // Adds one entry to each list per frame. Scripted::at relies on this to turn a frame number
    // into an index.
    void onFrame(float) override {
        auto& in = engine().get<Input>();
        seen.push_back({time().frameCount, in.held("Jump"), in.pressed("Jump"), in.held("Boom"),
                        in.pressed("Boom"), in.touchCount(), in.horizontalAxis()});
        frameTimes.push_back(time().realFrameTime);
    }
};

// Puts the required header line in front of the given lines. A parse error is reported as a
// failure, but the test goes on with an empty file.
RunFile script(const std::string& lines) {
    RunFileResult r =
        parseRunFile("{\"format\": \"ragride-recording\", \"version\": 1}\n" + lines, "script.rec");
    if (!r.file) ADD_FAILURE() << r.error;
    return r.file.value_or(RunFile{});
}

// Runs a script against a scene with one InputLog and one button in the middle of the screen. The
// build callback and click handler capture this object's address, so it must not be copied or
// moved.
struct Scripted {
    InputPlayback playback; // outlives the rig that reads it
    RunRig rig;
    InputLog* log = nullptr;

    explicit Scripted(const RunFile& file) : playback(file) {
        rig.build = [this](Scene& scene) {
            auto& o = scene.createObject("Probe");
            log = &o.add<InputLog>();
            auto& canvas = scene.createObject("Canvas");
            canvas.add<UiCanvas>();
            auto& button = scene.createObject("Button", &canvas);
            auto& rect = button.add<UiRect>();
            rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.5f};
            rect.size = {200, 100};
            button.add<Button>().clicked.add([this] { log->clicks.push_back(rig.engine.time().frameCount); });
        };
        // The scene builder and the input source are both in place before the start, so the first
        // frame already reads from the script.
        rig.presentation->setSource(&playback);
        rig.start();
    }
    void run(int frames) {
        for (int i = 0; i < frames; ++i)
            rig.frame(playback.upcomingFrameTime().value_or(1.0f / 60.0f));
    }
    // Frames count from 1 and the list from 0. Asking for a frame that has not run throws.
    const InputLog::Seen& at(long frame) const { return log->seen.at(static_cast<std::size_t>(frame - 1)); }
};

} // namespace

TEST(InputScript, ButtonsAreHeldAndPressedInExactlyTheFramesTheLinesSay) {
    Scripted s(script("# gas all the way, the action once\n"
                      "{\"frame\": 1, \"to\": 400, \"held\": [\"Jump\"]}\n"
                      "{\"frame\": 250, \"held\": [\"Boom\"]}\n"
                      "{\"frame\": 260, \"pressed\": [\"Boom\"]}\n"
                      "{\"frame\": 270, \"to\": 272, \"axis\": -1}\n"));
    s.run(420);
    for (long f = 1; f <= 420; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const auto& seen = s.at(f);
        EXPECT_EQ(seen.frame, f);
        EXPECT_EQ(seen.jumpHeld, f <= 400);
        // A held span counts as pressed in its first frame alone.
        EXPECT_EQ(seen.jumpPressed, f == 1);
        EXPECT_EQ(seen.boomHeld, f == 250);
        // Holding for the single frame 250 also gives a press, while "pressed" at 260 gives a
        // press without the button reading as held.
        EXPECT_EQ(seen.boomPressed, f == 250 || f == 260);
        EXPECT_EQ(seen.axis, f >= 270 && f <= 272 ? -1.0f : 0.0f);
    }
}

TEST(InputScript, ATouchWithoutAPhaseIsATapThatClicksOnce) {
    // The button sits in the middle of the 1280 x 720 screen.
    Scripted s(script("{\"frame\": 300, \"touches\": [{\"at\": [640, 360]}]}\n"
                      "{\"frame\": 320, \"to\": 330, \"touches\": [{\"id\": 2, \"at\": [10, 10]}]}\n"));
    s.run(340);
    // The second touch at (10, 10) lies outside the button, which spans 540 to 740 across and 310
    // to 410 down, so it adds no click.
    EXPECT_EQ(s.log->clicks, std::vector<long>{301}); // down at 300, lifted in the frame after
    EXPECT_EQ(s.at(299).touches, 0);
    EXPECT_EQ(s.at(300).touches, 1);
    EXPECT_EQ(s.at(301).touches, 1);
    EXPECT_EQ(s.at(302).touches, 0);
    EXPECT_EQ(s.at(325).touches, 1);
    // The lifting frame still counts as a touch: the span ends at 330, the finger lifts at 331 and
    // is gone at 332.
    EXPECT_EQ(s.at(331).touches, 1);
    EXPECT_EQ(s.at(332).touches, 0);
}

TEST(InputScript, FrameTimesComeFromTheLinesOrTheHeader) {
    RunFile file = script("{\"frame\": 3, \"to\": 4, \"dt\": 0.05}\n");
    InputPlayback defaults(file);
    defaults.next();
    // Neither a line nor the header gives a time for the opening frames, so the playback leaves
    // the choice to its caller.
    EXPECT_EQ(defaults.upcomingFrameTime(), std::nullopt); // the run's own
    file.frameTime = 0.01f;
    Scripted s(file);
    s.run(6);
    // The line's 0.05 takes frames 3 and 4, and the header's 0.01 fills the others.
    EXPECT_EQ(s.log->frameTimes, (std::vector<float>{0.01f, 0.01f, 0.05f, 0.05f, 0.01f, 0.01f}));
}
