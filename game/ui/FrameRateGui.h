// The frame-rate overlays: each counts the real frame rate over windows of half a second and shows
// the last window's mean in the immediate-mode label pass, in an area at (5, 5) of 500 × 500 pixels,
// under its own lines of help. BasicGUI shows the rate alone; CarGUI and LerpzGUI add the controls
// of a vehicle and of a walking figure.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ragride {

class FrameRateGui : public platform::Component {
public:
    static constexpr const char* kTypeName = "FrameRateGui";
    template <class T>
    static void describeCounters(platform::Describe<T>& d) {
        d.field("fpsAccum", &FrameRateGui::fpsAccum)
            .field("fpsFrames", &FrameRateGui::fpsFrames)
            .field("fpsTimeLeft", &FrameRateGui::fpsTimeLeft)
            .field("fps", &FrameRateGui::fps);
    }

    static constexpr float FPS_UPDATE_INTERVAL = 0.5f; // length of one measuring window, seconds
    float fpsAccum = 0;                                // sum of per-frame rates in the window
    int fpsFrames = 0;                                 // frames in the window
    float fpsTimeLeft = FPS_UPDATE_INTERVAL;           // time left in the window
    float fps = 0;                                     // the rate shown

    // "FPS: " and the rate with one decimal.
    std::string fpsLabel() const;

    void onFrame(float frameTime) override;
    void onGui(platform::ImmediateGui& gui) override;

protected:
    // The lines shown above the rate; empty for none.
    virtual const char* help() const = 0;
};

class BasicGUI : public platform::Behaviour<BasicGUI, FrameRateGui> {
public:
    static constexpr const char* kTypeName = "BasicGUI";
    static void describe(platform::Describe<BasicGUI>& d) { describeCounters(d); }

protected:
    const char* help() const override { return ""; }
};

class CarGUI : public platform::Behaviour<CarGUI, FrameRateGui> {
public:
    static constexpr const char* kTypeName = "CarGUI";
    static void describe(platform::Describe<CarGUI>& d) { describeCounters(d); }

protected:
    const char* help() const override { return "Arrows: movement\nCtrl: flip car"; }
};

class LerpzGUI : public platform::Behaviour<LerpzGUI, FrameRateGui> {
public:
    static constexpr const char* kTypeName = "LerpzGUI";
    static void describe(platform::Describe<LerpzGUI>& d) { describeCounters(d); }

protected:
    const char* help() const override { return "Arrows: movement\nSpace: jump\nCtrl: walk"; }
};

} // namespace ragride
