// A headless engine that also draws: the real frame loop, input from a script, the user interface,
// and a renderer drawing into an off-screen surface whose pixels tests can read.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/runtime/Presentation.h"
#include "tests/support/TestGame.h"

namespace testing_support {

struct Pixels {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    platform::Color at(int x, int y) const {
        std::uint32_t p =
            argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
        return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f,
                ((p >> 24) & 0xFF) / 255.0f};
    }
    // How far a pixel is from a colour: the largest channel difference, alpha left out.
    float distance(int x, int y, platform::Color c) const {
        platform::Color p = at(x, y);
        return std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b)});
    }
};

struct PresentedGame : TestGame {
    std::unique_ptr<platform::Presentation> presentation;

    explicit PresentedGame(int width = 640, int height = 360) {
        platform::PresentationSettings settings;
        settings.output = platform::PresentationSettings::Output::Offscreen;
        settings.offscreenWidth = width;
        settings.offscreenHeight = height;
        std::string error;
        presentation = platform::Presentation::create(engine, loop, settings, error);
        if (!presentation) ADD_FAILURE() << error;
    }

    platform::ScriptedInput& script() { return presentation->script(); }
    platform::Input& input() { return presentation->input(); }
    platform::UiSystem& ui() { return presentation->ui(); }
    platform::Renderer& renderer() { return *presentation->renderer(); }

    // Draws the scene as it is now and returns the frame.
    Pixels draw() {
        renderer().draw(scene(), time().interpolation());
        Pixels p;
        p.width = renderer().canvas().width();
        p.height = renderer().canvas().height();
        p.argb = renderer().canvas().readPixels();
        renderer().present();
        return p;
    }
};

} // namespace testing_support
