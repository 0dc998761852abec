// The run-file format: what the writer writes reads back as the same frames, bit for bit, and
// anything that is not a whole recording of this version is refused with its line.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/replay/InputPlayback.h"
#include "platform/replay/RunFile.h"
#include "platform/replay/RunFileWriter.h"

using namespace platform;

namespace {

// What the network told the sample run: a binary body, an empty one, a failure.
const std::vector<RecordedAnswer> kAnswers = {
    {1, 3, true, 200, std::string("\x89PNG\r\n\x1a\n\0\xff", 10), ""},
    {0, 5, true, 204, "ok", ""},
    {2, 9, false, 0, "", "no such host: \"x\".invalid"},
};

// frames, times and screens run in parallel: index i holds what the writer was given for frame i +
// 1. text is the whole file, gathered line by line from the writer's callback.
struct Written {
    std::string text;
    std::vector<InputFrame> frames;
    std::vector<float> times;
    std::vector<Vec2> screens;
};

InputFrame held(std::initializer_list<VirtualButton> buttons) {
    InputFrame f;
    for (auto b : buttons)
        f.hold(b);
    return f;
}

// A run of 40 frames with a bit of everything a window produces.
Written writeSample() {
    Written w;
    RunFileWriter::Header h;
    h.build = "test";
    h.scene = 2;
    // Larger than 2147483647, the highest signed 32-bit value, so a seed that passed through an
    // int on the way would not come back.
    h.seed = 4000000000u;
    h.frameTime = 1.0f / 60.0f;
    h.screen = {1600, 900};
    // One preference of each kind: whole number, float and text. The quotes inside the text must
    // be escaped in the file, and the reading test compares the list in this order.
    h.preferences = {{"curLevel", 3}, {"sliderSlowMo", 1.7f}, {"SLanguageL", std::string("RU \"quoted\"")}};
    // The sink only appends and adds no line break of its own. It holds w by reference, so w must
    // outlive the writer's last call.
    RunFileWriter writer(h, [&](std::string_view line) { w.text += line; });
    for (long n = 1; n <= 40; ++n) {
        InputFrame f;
        // This replaces the whole frame, so it has to come before the pressed flags below; placed
        // after them, it would wipe the press of frame 5 and the one of frame 12.
        if (n >= 5 && n <= 20) f = held({VirtualButton::Jump});
        if (n == 5) f.pressed[static_cast<int>(VirtualButton::Jump)] = true;
        if (n == 12) f.pressed[static_cast<int>(VirtualButton::Boom)] = true; // down and up between frames
        if (n >= 25 && n <= 27) {
            // Frames 25, 26 and 27 give the three phases in turn, for a finger and for the mouse
            // together. The tiny y of the finger is also one of the values in the exact float
            // test.
            TouchPhase phase = n == 25 ? TouchPhase::Began : n == 26 ? TouchPhase::Held : TouchPhase::Ended;
            f.touches.push_back({3, {100.25f, 7.038531e-26f}, phase, false});
            f.touches.push_back({kMouseTouchId, {0.1f, 1e-7f}, phase, true});
        }
        f.pointer = n < 30 ? Vec2{640, 360} : Vec2{0.3f, 2.5f};
        if (n == 31) f.horizontal = -0.5f;
        if (n == 33) f.escape = true;
        if (n == 34) f.focus = AppFocus::Lost;
        if (n == 36) f.focus = AppFocus::Regained;
        // Frames 7, 14, 21, 28 and 35 take longer than the others. This ends a run of frames that
        // otherwise match: 8 to 11 share input and time, while 7 differs from them in its time
        // alone.
        float dt = n % 7 == 0 ? 0.0213443f : 1.0f / 60.0f;
        // The window changes size at frame 35, so the size in the header holds only for frames 1
        // to 34 and the new one must come from the frames themselves.
        Vec2 screen = n >= 35 ? Vec2{800, 600} : h.screen;
        writer.frame(n, dt, f, screen);
        // The check follows the call that wrote frame 30, since it speaks of the state after that
        // frame.
        if (n == 30) writer.check(30, "00000000000000aa");
        if (n == 1) writer.reachable(true);
        if (n == 2) writer.reachable(false);
        // The answers arrive at frames 3, 5 and 9, the order they have in kAnswers, so the list
        // read back can be compared with it directly.
        for (auto& a : kAnswers) {
            if (a.frame == n) writer.answer(a);
        }
        w.frames.push_back(f);
        w.times.push_back(dt);
        w.screens.push_back(screen);
    }
    writer.end(40, "0123456789abcdef");
    return w;
}

// A refused text is recorded as a failure and the caller goes on with an empty RunFile. ASSERT
// macros cannot be used here because they return without a value.
RunFile parsed(const std::string& text) {
    RunFileResult r = parseRunFile(text, "sample.rec");
    if (!r.file) ADD_FAILURE() << r.error;
    return r.file.value_or(RunFile{});
}

} // namespace

TEST(RunFile, WhatIsWrittenPlaysBackAsTheSameFramesBitForBit) {
    Written w = writeSample();
    RunFile file = parsed(w.text);
    EXPECT_EQ(checkReplayable(file, "sample.rec"), "");
    EXPECT_EQ(file.build, "test");
    EXPECT_EQ(file.scene, 2);
    EXPECT_EQ(file.seed, 4000000000u);
    EXPECT_EQ(file.endFrame, 40);
    EXPECT_EQ(file.endState, "0123456789abcdef");
    ASSERT_EQ(file.checks.size(), 1u);
    EXPECT_EQ(file.checks[0], (StateCheck{30, "00000000000000aa"}));
    std::vector<PreferencesStore::Entry> prefs = {
        {"curLevel", 3}, {"sliderSlowMo", 1.7f}, {"SLanguageL", std::string("RU \"quoted\"")}};
    EXPECT_EQ(file.preferences, prefs);
    EXPECT_EQ(file.answers, kAnswers);
    EXPECT_EQ(file.reachability, (std::vector<bool>{true, false}));
    // Frames with the same input and time share a line.
    EXPECT_LT(file.spans.size(), 30u);

    InputPlayback playback(file);
    for (std::size_t i = 0; i < w.frames.size(); ++i) {
        SCOPED_TRACE("frame " + std::to_string(i + 1));
        // Screen and time belong to the frame that next() is about to return, so both are read
        // before it. Read after it, they would describe the following frame.
        auto screen = playback.upcomingScreen();
        ASSERT_TRUE(screen);
        EXPECT_EQ(*screen, w.screens[i]);
        auto dt = playback.upcomingFrameTime();
        ASSERT_TRUE(dt);
        // The bytes are compared because == takes 0.0 and -0.0 for equal, which is not bit for
        // bit.
        EXPECT_EQ(std::memcmp(&*dt, &w.times[i], sizeof(float)), 0) << *dt << " != " << w.times[i];
        EXPECT_EQ(playback.next(), w.frames[i]);
    }
    EXPECT_TRUE(playback.exhausted());
}

TEST(RunFile, FloatsComeBackExactlyEvenWhereTheShortestFormWouldNot) {
    // The shortest form of this one reads back as its neighbour through a double.
    for (float f : {7.038531e-26f, 0.1f, 1.0f / 60.0f, 1e-45f, 3.4028235e38f, -0.0f, 16777216.0f}) {
        // Two roundings happen here, from text to double and from double to float. The text must
        // have enough digits for the second to land on the original value.
        float back = static_cast<float>(std::strtod(exactFloat(f).c_str(), nullptr));
        EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << exactFloat(f);
    }
    // Extra digits are written only where they are needed: 0.1f stays "0.1" although its exact
    // value is slightly larger.
    EXPECT_EQ(exactFloat(0.1f), "0.1");
}

TEST(RunFile, RefusesWhatIsNotAWholeRecordingWithItsLine) {
    std::string head = "{\"format\": \"ragride-recording\", \"version\": 1, \"scene\": 2, \"seed\": 0}\n";
    struct Case {
        std::string text;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"", "sample.rec: not a ragride recording (it is empty)"},
             {"{\"objects\": []}\n", "sample.rec: not a ragride recording (line 1 should be its header"},
             {std::string("\x89PNG\r\n\x1a\n\0\0", 10), "sample.rec: not a ragride recording"},
             {"# a comment\n{\"format\": \"ragride-recording\", \"version\": 2}\n",
              "sample.rec:2: recording format version 2 is not supported (this build reads version 1)"},
             {"{\"format\": \"ragride-recording\"}\n", "sample.rec:1: the header has no format version"},
             {head + "{\"frame\": 1}\n{\"frame\": 2, \"held\": [\"Ju", "sample.rec:3: not valid JSON"},
             {head + "{\"frame\": 1, \"held\": [\"Jmp\"]}\n",
              "sample.rec:2: there is no button \"Jmp\" (the buttons are Jump, Brake, Boom, Turn, Create, "
              "Fire1)"},
             {head + "{\"frame\": 1, \"hold\": [\"Jump\"]}\n",
              "sample.rec:2: unknown key \"hold\" in a frame line"},
             {head + "{\"frame\": 0}\n", "sample.rec:2: \"frame\" must be from 1 to"},
             {head + "{\"frame\": 5, \"to\": 4}\n", "sample.rec:2: \"to\" must be from 5 to"},
             {head + "{\"frame\": 1.5}\n", "sample.rec:2: \"frame\" wants a whole number, not 1.5"},
             {head + "{\"frame\": 1, \"dt\": -0.1}\n", "sample.rec:2: \"dt\" must be a number from 0 to 10"},
             {head + "{\"frame\": 1, \"touches\": [{\"at\": [1]}]}\n",
              "sample.rec:2: \"at\" wants two numbers"},
             {head + "{\"frame\": 1, \"touches\": [{\"at\": [1, 2], \"phase\": \"up\"}]}\n",
              "sample.rec:2: \"phase\" is one of"},
             {head + "{\"pref\": \"a\", \"int\": 1, \"str\": \"b\"}\n",
              "sample.rec:2: a preference has one value"},
             {head + "{\"pref\": \"a\", \"int\": 3000000000}\n", "sample.rec:2: \"int\" must be from"},
             {head + "[1, 2]\n", "sample.rec:2: a line is one JSON object"},
             {head + "{\"answer\": 0, \"ok\": true}\n",
              "sample.rec:2: an answer needs the frame it arrived at"},
             {head + "{\"answer\": 0, \"at\": 1, \"body\": \"not base64!\"}\n",
              "sample.rec:2: \"body\" wants the answer's bytes in base64"},
             {head + "{\"answer\": 0, \"at\": 1, \"frame\": 1}\n", "sample.rec:2: a line is one of"},
             {head + "{\"reachable\": 1}\n", "sample.rec:2: \"reachable\" wants true or false"},
             {head + "{\"frame\": 1, \"end\": 1}\n", "sample.rec:2: a line is one of a header"},
             {head + head, "sample.rec:2: a second header"},
             {head + "{\"end\": 0}\n{\"frame\": 1}\n", "sample.rec:3: nothing may follow the end line"},
             // A huge value is quoted cut short, not echoed whole.
             {head + "{\"frame\": 1, \"held\": [\"" + std::string(1 << 20, 'J') + "\"]}\n",
              "sample.rec:2: there is no button \"JJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJJ... (the buttons are"},
             {head + "{\"frame\": 1, \"" + std::string(1 << 20, 'k') + "\": 1}\n",
              "sample.rec:2: unknown key \"kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk... in a frame line"},
         }) {
        RunFileResult r = parseRunFile(c.text, "sample.rec");
        EXPECT_FALSE(r.file);
        // rfind with position 0 can match only at the very start, so the message must begin with
        // the expected words but may go on after them.
        EXPECT_EQ(r.error.rfind(c.message, 0), 0u)
            << "got: " << r.error.substr(0, 300) << "\nwanted: " << c.message;
        // Two of the cases carry a name of 1048576 characters, so this bound fails if an error
        // repeats its input in full.
        EXPECT_LT(r.error.size(), 300u);
    }
}

TEST(RunFile, AReplayNeedsEveryFrameUpToTheEnd) {
    Written w = writeSample();
    // Cut at a line boundary, the file still reads, but it is no longer a recording a replay can follow.
    std::string cut = w.text.substr(0, w.text.rfind("{\"end\""));
    // parsed() fails the test if the text is refused, so this line also proves that a file without
    // its end line still reads. The refusal is left to checkReplayable.
    RunFile file = parsed(cut);
    EXPECT_EQ(checkReplayable(file, "sample.rec"),
              "sample.rec: the recording has no end line, so it is incomplete (was it cut short?)");
    // Cut inside a line, it does not read at all.
    std::size_t middle = w.text.find("\"touches\"");
    // The text stops just before the first "touches" key, in the line of frame 25, which leaves
    // that line's object open.
    RunFileResult r = parseRunFile(w.text.substr(0, middle), "sample.rec");
    EXPECT_FALSE(r.file);
    EXPECT_NE(r.error.find("not valid JSON"), std::string::npos) << r.error;

    std::string head = "{\"format\": \"ragride-recording\", \"version\": 1, \"scene\": 2, \"seed\": 0}\n";
    struct Case {
        std::string body;
        std::string message;
    };
    for (const Case& c : std::vector<Case>{
             {"{\"frame\": 1, \"to\": 3}\n{\"frame\": 5}\n{\"end\": 5}\n",
              "sample.rec:3: frame 4 is missing"},
             {"{\"frame\": 1}\n{\"frame\": 4}\n{\"end\": 4}\n", "sample.rec:3: frames 2 to 3 are missing"},
             {"{\"frame\": 1, \"to\": 3}\n{\"frame\": 3}\n{\"end\": 3}\n",
              "sample.rec:3: frame 3 comes twice"},
             {"{\"frame\": 1, \"to\": 3}\n{\"end\": 4}\n",
              "sample.rec: the recording ends at frame 4 but its frames stop at 3"},
             {"{\"frame\": 1}\n{\"check\": 2, \"state\": \"x\"}\n{\"end\": 1}\n",
              "sample.rec: the check of frame 2 is out of order"},
         }) {
        // The whole message is compared here, not just its beginning.
        EXPECT_EQ(checkReplayable(parsed(head + c.body), "sample.rec"), c.message);
    }
    // The seed may be absent and the file still parses. With no frames and an end at 0 there is no
    // gap to report, which leaves the seed as the reason for refusal.
    RunFile noSeed =
        parsed("{\"format\": \"ragride-recording\", \"version\": 1, \"scene\": 2}\n{\"end\": 0}\n");
    EXPECT_EQ(checkReplayable(noSeed, "sample.rec"), "sample.rec: the recording does not give its seed");
}
