#include "game/ui/FrameRateGui.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/ImmediateGui.h"
#include "platform/core/Time.h"

namespace ragride {

std::string FrameRateGui::fpsLabel() const {
    char text[48];
    std::snprintf(text, sizeof text, "FPS: %.1f", static_cast<double>(fps));
    return text;
}

void FrameRateGui::onFrame(float frameTime) {
    // A frame of no game time (paused, or a zero-length frame) gives no rate and does not count
    // towards the window: the shown rate stays as it was.
    float scale = time().timeScale;
    if (frameTime <= 0 || scale <= 0) return;
    fpsTimeLeft -= frameTime;
    fpsAccum += scale / frameTime;
    ++fpsFrames;
    if (fpsTimeLeft <= 0) {
        fpsTimeLeft = FPS_UPDATE_INTERVAL;
        if (fpsFrames > 0) fps = fpsAccum / static_cast<float>(fpsFrames);
        fpsAccum = 0;
        fpsFrames = 0;
    }
}

void FrameRateGui::onGui(platform::ImmediateGui& gui) {
    gui.beginArea(5, 5, 500, 500);
    if (*help()) gui.label(help());
    gui.label(fpsLabel());
    gui.endArea();
}

} // namespace ragride
