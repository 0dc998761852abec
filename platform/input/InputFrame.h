// One frame of player input as the game reads it: the named virtual buttons, the touches, the
// keyboard's horizontal axis, Escape and the menu keys. Every source (devices, scripts, a replay) produces
// one of these per frame, so a run's input can be captured and fed back exactly.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// The buttons the game reads by name. "Fire1" is the keyboard's Ctrl, read by the simpler drives.
enum class VirtualButton { Jump, Brake, Boom, Turn, Create, Fire1 };
inline constexpr int kVirtualButtonCount = 6;

const char* virtualButtonName(VirtualButton button);
std::optional<VirtualButton> virtualButtonByName(std::string_view name);

// Menu keys: moving the focus between controls and pressing the focused one. Arrows, Tab and
// Shift+Tab, Enter or Space on the keyboard; the d-pad, the left stick and A on a gamepad.
enum class NavKey { Up, Down, Left, Right, Next, Previous, Submit };
inline constexpr int kNavKeyCount = 7;

const char* navKeyName(NavKey key);
std::optional<NavKey> navKeyByName(std::string_view name);

enum class TouchPhase { Began, Held, Ended };

// The app going to the background (its window lost the focus or was minimised) or coming back.
enum class AppFocus { Unchanged, Lost, Regained };

struct Touch {
    int id = 0;
    Vec2 position; // screen pixels, origin at the top left, y down
    TouchPhase phase = TouchPhase::Began;
    bool synthetic = false; // stands in for a touch (a key held with the mouse up); not a UI pointer

    bool operator==(const Touch&) const = default;
};

// The touch id the mouse uses while its left button is held: the mouse counts as one touch.
inline constexpr int kMouseTouchId = -1;

struct InputFrame {
    std::array<bool, kVirtualButtonCount> held{};
    std::array<bool, kVirtualButtonCount> pressed{}; // went down during this frame
    std::vector<Touch> touches;                      // this frame's touches, ended ones included
    Vec2 pointer;                                    // where the mouse is, down or not
    float horizontal = 0;                            // -1 left, +1 right
    bool escape = false;                             // pressed during this frame
    std::array<bool, kNavKeyCount> nav{};            // menu keys pressed during this frame
    AppFocus focus = AppFocus::Unchanged;            // the last change during this frame

    bool isHeld(VirtualButton b) const { return held[static_cast<int>(b)]; }
    bool isPressed(VirtualButton b) const { return pressed[static_cast<int>(b)]; }
    void hold(VirtualButton b) { held[static_cast<int>(b)] = true; }
    bool isNav(NavKey k) const { return nav[static_cast<int>(k)]; }
    // Marks as pressed every button held now that was not held in `previous`.
    void derivePresses(const InputFrame& previous);

    bool operator==(const InputFrame&) const = default;
};

} // namespace platform
