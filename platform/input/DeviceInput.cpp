/*
 * Gathers SDL keyboard, mouse, touch and game controller events and turns them into one InputFrame
 * at a time. handle() sends an event to the handler for its device, which changes the shared
 * State; next() copies that state into a frame, then clears the one-time signals and moves touches
 * on to their next phase. Events must therefore be handled before the next() that is to report
 * them, with one next() per frame. setScreen() supplies the scale that brings mouse and finger
 * positions to pixels, and windowFocus() feeds focus changes into the same state.
 */
#include "platform/input/DeviceInput.h"

#include <SDL.h>

#include <algorithm>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

namespace {

// A key can be here and in navForKey at once: Space gives both Boom and Submit, and onKey reports
// both.
std::optional<VirtualButton> buttonForKey(SDL_Scancode key) {
    switch (key) {
    case SDL_SCANCODE_RIGHT:
    case SDL_SCANCODE_D:
        return VirtualButton::Jump;
    case SDL_SCANCODE_LEFT:
    case SDL_SCANCODE_A:
        return VirtualButton::Brake;
    case SDL_SCANCODE_SPACE:
        return VirtualButton::Boom;
    case SDL_SCANCODE_T:
        return VirtualButton::Turn;
    case SDL_SCANCODE_C:
        return VirtualButton::Create;
    case SDL_SCANCODE_LCTRL:
    case SDL_SCANCODE_RCTRL:
        return VirtualButton::Fire1;
    default:
        return std::nullopt;
    }
}

std::optional<VirtualButton> buttonForPad(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
        return VirtualButton::Jump;
    case SDL_CONTROLLER_BUTTON_B:
        return VirtualButton::Brake;
    case SDL_CONTROLLER_BUTTON_X:
        return VirtualButton::Boom;
    case SDL_CONTROLLER_BUTTON_Y:
        return VirtualButton::Turn;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return VirtualButton::Create;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return VirtualButton::Fire1;
    default:
        return std::nullopt;
    }
}

std::optional<NavKey> navForKey(SDL_Scancode key, bool shift) {
    switch (key) {
    case SDL_SCANCODE_UP:
        return NavKey::Up;
    case SDL_SCANCODE_DOWN:
        return NavKey::Down;
    case SDL_SCANCODE_LEFT:
        return NavKey::Left;
    case SDL_SCANCODE_RIGHT:
        return NavKey::Right;
    case SDL_SCANCODE_TAB:
        return shift ? NavKey::Previous : NavKey::Next;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
    case SDL_SCANCODE_SPACE:
        return NavKey::Submit;
    default:
        return std::nullopt;
    }
}

std::optional<NavKey> navForPad(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return NavKey::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return NavKey::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return NavKey::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return NavKey::Right;
    case SDL_CONTROLLER_BUTTON_A:
        return NavKey::Submit;
    default:
        return std::nullopt;
    }
}

bool isEscapeKey(SDL_Scancode key) {
    return key == SDL_SCANCODE_ESCAPE || key == SDL_SCANCODE_AC_BACK;
}

// Compared after the axis is scaled to -1..1: a raw 8000 gives 0.244 and counts as 0, while 8200
// gives just over 0.25 and passes as it is.
constexpr float kStickDeadZone = 0.25f;
// The stick moves the menu focus once each time it is pushed past this and comes back.
constexpr float kStickNavThreshold = 0.6f;
constexpr Sint16 kTriggerThreshold = 8000;

// A touch as the next frame will report it. next() moves the phase on after each report, so even a
// short touch is seen as Began and then as Ended.
struct PendingTouch {
    Vec2 position;
    TouchPhase phase = TouchPhase::Began;
    bool liftedEarly = false; // went up in the frame it went down: it ends in the next one
};

} // namespace

// Holds, stick and pointer last until an event changes them; pressed, escape, nav and focus are
// latches that next() clears once it has reported them.
struct DeviceInput::State {
    // A count, since several keys can hold one button: with D and Right both down Jump stands at
    // 2, and letting one go leaves it held.
    std::array<int, kVirtualButtonCount> keyHolds{}; // keys and pad buttons holding each button
    // Set when a hold count leaves 0 and kept until next(), so a key tapped between two frames is
    // still reported as pressed though no longer held.
    std::array<bool, kVirtualButtonCount> pressed{};
    bool leftKey = false, rightKey = false;
    bool escape = false;
    std::array<bool, kNavKeyCount> nav{};
    int stickNavX = 0, stickNavY = 0; // the direction the stick is pushed for the menus, or 0
    bool background = false;
    AppFocus focus = AppFocus::Unchanged;
    float stickX = 0;
    bool padLeft = false, padRight = false;
    bool gasTrigger = false, brakeTrigger = false;
    std::map<int, PendingTouch> touches; // by our touch id; the mouse is kMouseTouchId
    std::map<SDL_FingerID, int> fingerIds;
    // Counts up for every finger that lands, so a new touch cannot overwrite an older one whose
    // end has yet to be reported.
    int nextFingerId = 0;
    Vec2 pointer;
    float scaleX = 1, scaleY = 1;
    float pixelWidth = 1280, pixelHeight = 720;
    std::vector<SDL_GameController*> pads;

    void holdChanged(VirtualButton b, bool down) {
        int& n = keyHolds[static_cast<int>(b)];
        if (down) {
            if (n == 0) pressed[static_cast<int>(b)] = true;
            ++n;
        } else if (n > 0) {
            // The count can already be 0 when a pad was removed during the hold, as that clears
            // every count; going below 0 would swallow the next press.
            --n;
        }
    }
    void touchBegan(int id, Vec2 p) { touches[id] = PendingTouch{p, TouchPhase::Began, false}; }
    void touchMoved(int id, Vec2 p) {
        if (auto it = touches.find(id); it != touches.end()) it->second.position = p;
    }
    void touchEnded(int id, Vec2 p) {
        auto it = touches.find(id);
        if (it == touches.end()) return;
        it->second.position = p;
        // A touch not yet reported stays Began and is only marked. Down and up between two frames
        // gives Began in the first frame, Ended in the second and nothing in the third.
        if (it->second.phase == TouchPhase::Began) {
            it->second.liftedEarly = true;
        } else {
            it->second.phase = TouchPhase::Ended;
        }
    }
    // Mouse events come in window coordinates: with a window 640 wide drawn at 1280 pixels scaleX
    // is 2, so x 100 becomes 200.
    Vec2 mousePoint(int x, int y) const { return {x * scaleX, y * scaleY}; }
    // SDL gives finger positions as fractions of the window, so 0.5 across 1280 pixels is 640.
    Vec2 fingerPoint(float x, float y) const { return {x * pixelWidth, y * pixelHeight}; }

    bool onKey(const SDL_KeyboardEvent& e);
    bool onMouse(const SDL_Event& e);
    bool onFinger(const SDL_TouchFingerEvent& e);
    bool onPad(const SDL_Event& e);
};

DeviceInput::DeviceInput() : s_(std::make_unique<State>()) {}

DeviceInput::~DeviceInput() {
    for (auto* pad : s_->pads)
        SDL_GameControllerClose(pad);
}

void DeviceInput::setScreen(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
    // A window size of 0 would divide by zero; the last scale is kept instead.
    if (windowWidth > 0 && windowHeight > 0) {
        s_->scaleX = static_cast<float>(pixelWidth) / static_cast<float>(windowWidth);
        s_->scaleY = static_cast<float>(pixelHeight) / static_cast<float>(windowHeight);
    }
    s_->pixelWidth = static_cast<float>(pixelWidth);
    s_->pixelHeight = static_cast<float>(pixelHeight);
}

void DeviceInput::windowFocus(bool foreground) {
    // Only a change counts, so being told the same focus twice does not report it again. Of
    // several changes between two frames, next() reports the last.
    if (foreground == !s_->background) return;
    s_->background = !foreground;
    s_->focus = foreground ? AppFocus::Regained : AppFocus::Lost;
}

// One handler per device; each returns whether the event was input it used.

bool DeviceInput::State::onKey(const SDL_KeyboardEvent& e) {
    // Repeats count as used but change nothing; a repeated key-down would otherwise raise the hold
    // count with no key-up to match it.
    if (e.repeat) return true;
    bool down = e.type == SDL_KEYDOWN;
    SDL_Scancode key = e.keysym.scancode;
    if (isEscapeKey(key)) {
        if (down) escape = true;
        return true;
    }
    bool navKey = false;
    if (auto n = navForKey(key, (e.keysym.mod & KMOD_SHIFT) != 0)) {
        if (down) nav[static_cast<int>(*n)] = true;
        navKey = true;
    }
    if (key == SDL_SCANCODE_LEFT || key == SDL_SCANCODE_A) leftKey = down;
    if (key == SDL_SCANCODE_RIGHT || key == SDL_SCANCODE_D) rightKey = down;
    if (auto b = buttonForKey(key)) {
        holdChanged(*b, down);
        return true;
    }
    return navKey;
}

// The left button is a touch of its own (kMouseTouchId) while it is held.
bool DeviceInput::State::onMouse(const SDL_Event& e) {
    if (e.type == SDL_MOUSEMOTION) {
        if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
        pointer = mousePoint(e.motion.x, e.motion.y);
        touchMoved(kMouseTouchId, pointer);
        return true;
    }
    // Touches come as their own events; SDL's mouse copies of them would count twice.
    if (e.button.which == SDL_TOUCH_MOUSEID) return false;
    if (e.button.button == SDL_BUTTON_RIGHT) {
        // The right button holds "Create", as the key does: a stick drops at the pointer.
        pointer = mousePoint(e.button.x, e.button.y);
        holdChanged(VirtualButton::Create, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    if (e.button.button != SDL_BUTTON_LEFT) return false;
    pointer = mousePoint(e.button.x, e.button.y);
    if (e.type == SDL_MOUSEBUTTONDOWN) {
        touchBegan(kMouseTouchId, pointer);
    } else {
        touchEnded(kMouseTouchId, pointer);
    }
    return true;
}

bool DeviceInput::State::onFinger(const SDL_TouchFingerEvent& e) {
    Vec2 p = fingerPoint(e.x, e.y);
    if (e.type == SDL_FINGERDOWN) {
        int id = nextFingerId++;
        fingerIds[e.fingerId] = id;
        touchBegan(id, p);
        return true;
    }
    auto it = fingerIds.find(e.fingerId);
    if (it == fingerIds.end()) return true;
    if (e.type == SDL_FINGERMOTION) {
        touchMoved(it->second, p);
    } else {
        touchEnded(it->second, p);
        fingerIds.erase(it);
    }
    return true;
}

bool DeviceInput::State::onPad(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // For this event `which` is a device index, while for the removed event it is an instance
        // id, hence the different lookup there. A pad that fails to open is left out.
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) pads.push_back(pad);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which);
        if (pad) {
            std::erase(pads, pad);
            SDL_GameControllerClose(pad);
        }
        // Whatever it held is let go.
        keyHolds.fill(0);
        stickX = 0;
        // The trigger flags must be reset together with the hold counts: a flag left set would
        // make the next pull look like no change, and it would be missed.
        padLeft = padRight = gasTrigger = brakeTrigger = false;
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        Uint8 b = e.cbutton.button;
        // Menu keys fire on the press alone, beside the button's other role: A gives both Submit
        // and Jump.
        if (auto n = navForPad(b); n && down) nav[static_cast<int>(*n)] = true;
        if (b == SDL_CONTROLLER_BUTTON_BACK || b == SDL_CONTROLLER_BUTTON_START) {
            if (down) escape = true;
        } else if (b == SDL_CONTROLLER_BUTTON_DPAD_LEFT) {
            padLeft = down;
        } else if (b == SDL_CONTROLLER_BUTTON_DPAD_RIGHT) {
            padRight = down;
        } else if (auto vb = buttonForPad(b)) {
            holdChanged(*vb, down);
        }
        return true;
    }
    default: // SDL_CONTROLLERAXISMOTION
        break;
    }
    float v = static_cast<float>(e.caxis.value) / 32767.0f;
    // Fires when the stick enters a new direction. Readings of 0.7, 0.8, 0.3 and 0.7 give a menu
    // key, none, none and a second one, as 0.3 sets `pushed` back to 0.
    auto stickNav = [&](int& pushed, NavKey negative, NavKey positive) {
        int now = v <= -kStickNavThreshold ? -1 : v >= kStickNavThreshold ? 1 : 0;
        if (now != 0 && now != pushed) nav[static_cast<int>(now < 0 ? negative : positive)] = true;
        pushed = now;
    };
    if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        stickX = std::abs(v) < kStickDeadZone ? 0 : clamp(v, -1.0f, 1.0f);
        stickNav(stickNavX, NavKey::Left, NavKey::Right);
    } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        stickNav(stickNavY, NavKey::Up, NavKey::Down); // the stick's y grows downwards
    } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) {
        bool down = e.caxis.value > kTriggerThreshold;
        // A trigger sends many values while it moves; acting only when it crosses the threshold
        // keeps one hold per pull, matched by one release.
        if (down != gasTrigger) holdChanged(VirtualButton::Jump, down);
        gasTrigger = down;
    } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) {
        bool down = e.caxis.value > kTriggerThreshold;
        if (down != brakeTrigger) holdChanged(VirtualButton::Brake, down);
        brakeTrigger = down;
    }
    return true;
}

bool DeviceInput::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return s_->onKey(e.key);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
        return s_->onMouse(e);
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        return s_->onFinger(e.tfinger);
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION:
        return s_->onPad(e);
    default:
        return false;
    }
}

InputFrame DeviceInput::next() {
    State& s = *s_;
    InputFrame f;
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        f.held[i] = s.keyHolds[i] > 0;
        f.pressed[i] = s.pressed[i];
    }
    s.pressed.fill(false);
    // Opposite directions cancel to 0, and the sources add up before the clamp: the right key with
    // the stick at 0.5 makes 1.5, reported as 1.
    float keys = (s.rightKey ? 1.0f : 0.0f) - (s.leftKey ? 1.0f : 0.0f);
    float pad = (s.padRight ? 1.0f : 0.0f) - (s.padLeft ? 1.0f : 0.0f);
    f.horizontal = clamp(keys + pad + s.stickX, -1.0f, 1.0f);
    f.escape = std::exchange(s.escape, false);
    f.nav = std::exchange(s.nav, {});
    f.focus = std::exchange(s.focus, AppFocus::Unchanged);
    f.pointer = s.pointer;

    for (auto& [id, t] : s.touches)
        f.touches.push_back(Touch{id, t.position, t.phase, false});
    // Creating by key places at the mouse pointer, as a held touch there would.
    if (f.isHeld(VirtualButton::Create) && f.touches.empty())
        f.touches.push_back(Touch{kMouseTouchId, s.pointer, TouchPhase::Held, true});

    for (auto it = s.touches.begin(); it != s.touches.end();) {
        PendingTouch& t = it->second;
        if (t.phase == TouchPhase::Ended) {
            it = s.touches.erase(it);
            continue;
        }
        // Runs after the touches were copied into the frame, so Began has been reported by now and
        // a touch marked as lifted can end in the next frame.
        t.phase = t.liftedEarly ? TouchPhase::Ended : TouchPhase::Held;
        ++it;
    }
    return f;
}

} // namespace platform
