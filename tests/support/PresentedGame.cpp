/*
 * Draws a game's scene to an offscreen output and hands the frame back as pixels that tests can
 * compare with expected colours. The presentation is made while PresentedGame is constructed, and
 * draw then uses its renderer.
 */
#include "tests/support/PresentedGame.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/render/Renderer.h"

namespace testing_support {

platform::Color Pixels::at(int x, int y) const {
    // Rows lie one after another; x and y must be inside the frame, as nothing checks them.
    // 0xFF0000FF gives blue 1 and alpha 1.
    std::uint32_t p =
        argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    return {((p >> 16) & 0xFF) / 255.0f, ((p >> 8) & 0xFF) / 255.0f, (p & 0xFF) / 255.0f,
            ((p >> 24) & 0xFF) / 255.0f};
}

float Pixels::distance(int x, int y, platform::Color c) const {
    platform::Color p = at(x, y);
    // The largest difference of a single channel, with alpha left out.
    return std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b)});
}

std::unique_ptr<platform::Presentation>
offscreenPresentation(platform::Engine& engine, platform::FrameLoop& loop, int width, int height) {
    platform::PresentationSettings settings;
    settings.output = platform::PresentationSettings::Output::Offscreen;
    settings.offscreenWidth = width;
    settings.offscreenHeight = height;
    std::string error;
    auto presentation = platform::Presentation::create(engine, loop, settings, error);
    // Throwing here ends the construction of PresentedGame, so none exists without a presentation.
    if (!presentation) throw std::runtime_error(error);
    return presentation;
}

PresentedGame::PresentedGame(int width, int height)
    : presentation(offscreenPresentation(engine, loop, width, height)) {}

Pixels PresentedGame::draw() {
    renderer().draw(scene(), time().interpolation());
    Pixels p;
    p.width = renderer().canvas().width();
    p.height = renderer().canvas().height();
    // Read before present, so the pixels are those of the frame just drawn.
    p.argb = renderer().canvas().readPixels();
    renderer().present();
    return p;
}

} // namespace testing_support
