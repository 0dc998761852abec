// Input driven by code: tests and the autopilot hold and release buttons, tap them, move touches and
// click. Changes made between two frames show in the next frame; taps and clicks last one frame.
#pragma once

#include <string_view>

#include "platform/input/InputSource.h"

namespace platform {

class ScriptedInput : public InputSource {
public:
    // Unknown button names are ignored; the Input service reports them when the game reads them.
    void hold(std::string_view button);
    void release(std::string_view button);
    void releaseAll();
    // Held for the next frame only, so it is pressed then and released after.
    void tap(std::string_view button);

    void setHorizontal(float axis) { horizontal_ = axis; }
    void pressEscape() { escape_ = true; }
    // A menu key pressed for the next frame.
    void navigate(NavKey key) { nav_[static_cast<int>(key)] = true; }
    // The app goes to the background or comes back in the next frame.
    void setFocus(AppFocus focus) { focus_ = focus; }

    void touchDown(int id, Vec2 position);
    void touchMove(int id, Vec2 position);
    void touchUp(int id);
    // The mouse: down now, up in the frame after, at one place.
    void click(Vec2 position);
    void pointerDown(Vec2 position) { touchDown(kMouseTouchId, position); }
    void pointerUp() { touchUp(kMouseTouchId); }

    InputFrame next() override;

private:
    std::array<bool, kVirtualButtonCount> held_{};
    std::array<bool, kVirtualButtonCount> tapped_{};
    float horizontal_ = 0;
    bool escape_ = false;
    std::array<bool, kNavKeyCount> nav_{};
    AppFocus focus_ = AppFocus::Unchanged;
    std::vector<Touch> touches_;
    std::vector<int> clickedIds_; // released in the frame after they went down
    Vec2 pointer_;
};

} // namespace platform
