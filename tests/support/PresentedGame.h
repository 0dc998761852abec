// A headless engine that also draws: the real frame loop, input from a script, the user interface,
// and a renderer drawing into an off-screen surface whose pixels tests can read.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Presentation.h"
#include "tests/support/TestGame.h"

namespace testing_support {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    platform::Color at(int x, int y) const;
    // How far a pixel is from a colour: the largest channel difference, alpha left out.
    float distance(int x, int y, platform::Color c) const;
};

// A presentation drawing `engine`'s scenes into an off-screen surface of that size; throws when it
// cannot start.
std::unique_ptr<platform::Presentation>
offscreenPresentation(platform::Engine& engine, platform::FrameLoop& loop, int width, int height);

struct PresentedGame : TestGame {
    std::unique_ptr<platform::Presentation> presentation;

    explicit PresentedGame(int width = 640, int height = 360);

    platform::ScriptedInput& script() { return presentation->script(); }
    platform::Input& input() { return presentation->input(); }
    platform::UiSystem& ui() { return presentation->ui(); }
    platform::Renderer& renderer() { return *presentation->renderer(); }

    // Draws the scene as it is now and returns the frame.
    Pixels draw();
};

} // namespace testing_support
