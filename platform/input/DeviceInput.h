// Input from the devices: keyboard, mouse, touch screen and gamepads, fed with the window's events
// and turned into one InputFrame per frame. Keys: Right/D gas ("Jump"), Left/A brake ("Brake"),
// Space action ("Boom"), T turn ("Turn"), C or the right mouse button create ("Create"), Ctrl "Fire1",
// Escape; for the menus the arrows, Tab, Enter and Space (the d-pad, the left stick and A on a gamepad)
// as menu keys.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/input/InputSource.h"

union SDL_Event;

namespace platform {

class DeviceInput : public InputSource {
public:
    DeviceInput();
    ~DeviceInput() override;
    DeviceInput(const DeviceInput&) = delete;
    DeviceInput& operator=(const DeviceInput&) = delete;

    // Takes the events that concern input; returns whether it used the event.
    bool handle(const SDL_Event& event);
    // Mouse positions arrive in window points, touches in fractions of the window; both are turned
    // into pixels of the drawn frame.
    void setScreen(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);
    // The window lost the focus or was minimised (false), or got it back or was restored (true). Only
    // a change is reported: a restore followed by the focus is one return from the background.
    void windowFocus(bool foreground);

    InputFrame next() override;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace platform
