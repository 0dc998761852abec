// What the player sees and touches, wired into the frame loop: the input service fed by the devices
// or by a script, the user interface, and the renderer drawing into a window or off-screen. In a
// window it also answers the window itself: closing, resizing, F11 fullscreen, F12 or P screenshot,
// F3 physics debug view, F2 the immediate-mode labels (the frame-rate readout).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/DeviceInput.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/render/Renderer.h"
#include "platform/runtime/FrameLoop.h"
#include "platform/ui/UiSystem.h"

namespace platform {

struct PresentationSettings {
    enum class Output { Window, Offscreen, None };
    Output output = Output::None;
    WindowSettings window;
    int offscreenWidth = 1280, offscreenHeight = 720;
    CanvasResources resources;
    std::filesystem::path screenshotFolder; // where F12 saves; empty for the working folder
};

class Presentation {
public:
    // Provides Input, UiSystem and (unless the output is None) Renderer to the engine. Returns null
    // with `error` set when the window or the surface cannot be made.
    static std::unique_ptr<Presentation> create(Engine& engine, FrameLoop& loop,
                                                const PresentationSettings& settings, std::string& error);
    ~Presentation();
    Presentation(const Presentation&) = delete;
    Presentation& operator=(const Presentation&) = delete;

    Input& input() { return input_; }
    UiSystem& ui() { return ui_; }
    Renderer* renderer() { return renderer_.get(); }
    ScriptedInput& script() { return script_; }
    DeviceInput& devices() { return devices_; }
    // Reads the devices in a window, the script otherwise; a recording can take their place.
    void setSource(InputSource* source) { source_ = source; }
    InputSource* source() const { return source_; }

    // Off-screen output draws only when asked (tests, a final screenshot), so that headless runs
    // stay fast; a window draws every frame.
    bool drawEveryFrame = false;
    // Draws the scene as it is now and shows it.
    void drawNow();
    std::string screenshotName() const; // a fresh file name in the screenshot folder

    // This frame's input from the devices (after the window's own events) or, without a window, from
    // the script, handed to neither this engine's input nor its user interface: for the controls of
    // another engine drawn in this window while this one waits. What records or replays this
    // engine's input does not see it.
    InputFrame readControls();

    // A window key, by its name ("F5", "Escape"), that the app answers itself; while bound, the
    // game's input does not see it.
    void bindKey(std::string keyName, std::function<void()> action);

private:
    Presentation(Engine& engine, FrameLoop& loop, const PresentationSettings& settings);
    void readInput();
    void pumpWindowEvents();
    bool isBound(int scancode) const;
    // Runs the key's action if it is bound; returns whether it was.
    bool answerBoundKey(int scancode, bool repeat);

    Engine& engine_;
    FrameLoop& loop_;
    PresentationSettings settings_;
    Input input_;
    UiSystem ui_;
    DeviceInput devices_;
    ScriptedInput script_;
    InputSource* source_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    std::vector<std::pair<std::string, std::function<void()>>> keys_;
};

} // namespace platform
