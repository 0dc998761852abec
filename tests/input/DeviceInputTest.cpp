// The device source fed with SDL events as a window delivers them.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/input/DeviceInput.h"

using namespace platform;

namespace {

// Zeroing the event first leaves every field not set here at 0; only the scancode names the key,
// not the keysym's symbol.
SDL_Event key(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Motion and button events keep their coordinates in different union members, so the type decides
// which one is filled. Button events are left clicks unless the caller changes them, and `which`
// tells a real mouse from SDL's touch emulation.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x, e.motion.y = y, e.motion.which = which;
    } else {
        e.button.x = x, e.button.y = y, e.button.which = which, e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, not in pixels.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x, e.tfinger.y = y;
    return e;
}

TEST(DeviceInput, KeysHoldTheirButtonsAndPressOnceWhateverTheRepeats) {
    DeviceInput d;
    d.handle(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    d.handle(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, true));
    InputFrame f = d.next();
    EXPECT_TRUE(f.isHeld(VirtualButton::Jump));
    EXPECT_TRUE(f.isPressed(VirtualButton::Jump));
    EXPECT_EQ(f.horizontal, 1);
    // D goes down before the right arrow comes up, so the button is never without a key. That is
    // why the next frame reports it held but not pressed again.
    d.handle(key(SDL_KEYDOWN, SDL_SCANCODE_D)); // a second key for the same button
    d.handle(key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    f = d.next();
    EXPECT_TRUE(f.isHeld(VirtualButton::Jump)) << "D still holds gas";
    EXPECT_FALSE(f.isPressed(VirtualButton::Jump));
    d.handle(key(SDL_KEYUP, SDL_SCANCODE_D));
    // Tapped between two frames: pressed in the next one, though no longer held.
    d.handle(key(SDL_KEYDOWN, SDL_SCANCODE_SPACE));
    d.handle(key(SDL_KEYUP, SDL_SCANCODE_SPACE));
    d.handle(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    f = d.next();
    EXPECT_FALSE(f.isHeld(VirtualButton::Jump));
    EXPECT_TRUE(f.isPressed(VirtualButton::Boom));
    EXPECT_FALSE(f.isHeld(VirtualButton::Boom));
    EXPECT_TRUE(f.escape);
    EXPECT_FALSE(d.next().escape);
}

TEST(DeviceInput, TheMouseIsOneTouchInFramePixelsAndAQuickClickStillEnds) {
    DeviceInput d;
    d.setScreen(640, 360, 1280, 720); // a high-density display: two pixels per point
    // Both events arrive before one frame is taken. The release has to wait for the following
    // frame, or the game would never see the touch begin. The position doubles from (100, 50) to
    // (200, 100).
    d.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 50));
    d.handle(mouse(SDL_MOUSEBUTTONUP, 100, 50));
    InputFrame f = d.next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].id, kMouseTouchId);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Began);
    EXPECT_EQ(f.touches[0].position, Vec2(200, 100));
    f = d.next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Ended);
    EXPECT_TRUE(d.next().touches.empty());
    // The mouse events SDL makes up for touches are not a second pointer.
    d.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(d.next().touches.empty());
}

TEST(DeviceInput, FingersAreTouchesOfTheirOwn) {
    DeviceInput d;
    d.setScreen(640, 360, 640, 360);
    // The fractions scale by the frame size: 0.5 * 640 = 320 and 0.25 * 360 = 90.
    d.handle(finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f));
    d.handle(finger(SDL_FINGERDOWN, 78, 0.1f, 0.9f));
    InputFrame f = d.next();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].position, Vec2(320, 90));
    EXPECT_NE(f.touches[0].id, f.touches[1].id);
    d.handle(finger(SDL_FINGERMOTION, 77, 0.25f, 0.25f));
    d.handle(finger(SDL_FINGERUP, 78, 0.1f, 0.9f));
    // A finger that moved is still reported as Held. The lifted one stays for this frame as Ended
    // and is dropped in the next, leaving one touch.
    f = d.next();
    ASSERT_EQ(f.touches.size(), 2u);
    EXPECT_EQ(f.touches[0].position, Vec2(160, 90));
    EXPECT_EQ(f.touches[0].phase, TouchPhase::Held);
    EXPECT_EQ(f.touches[1].phase, TouchPhase::Ended);
    EXPECT_EQ(d.next().touches.size(), 1u);
}

TEST(DeviceInput, CreatingByKeyOrRightButtonPlacesAtTheMousePointer) {
    DeviceInput d;
    // No screen size is set in this test, so window coordinates come through unscaled.
    d.handle(mouse(SDL_MOUSEMOTION, 300, 200));
    d.handle(key(SDL_KEYDOWN, SDL_SCANCODE_C));
    InputFrame f = d.next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.touches[0].synthetic) << "not a pointer for the interface";
    EXPECT_EQ(f.touches[0].position, Vec2(300, 200));
    // With C held a left click says where: the click is the touch.
    d.handle(mouse(SDL_MOUSEBUTTONDOWN, 500, 100));
    f = d.next();
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_FALSE(f.touches[0].synthetic);
    EXPECT_EQ(f.touches[0].position, Vec2(500, 100));
    d.handle(mouse(SDL_MOUSEBUTTONUP, 500, 100));
    d.handle(key(SDL_KEYUP, SDL_SCANCODE_C));
    // This frame uses up the click's end and the release of C, so the right-button part starts
    // with nothing held.
    d.next();

    SDL_Event right = mouse(SDL_MOUSEBUTTONDOWN, 640, 300);
    right.button.button = SDL_BUTTON_RIGHT;
    d.handle(right);
    f = d.next();
    EXPECT_TRUE(f.isHeld(VirtualButton::Create));
    ASSERT_EQ(f.touches.size(), 1u);
    EXPECT_TRUE(f.touches[0].synthetic) << "the right button clicks no control";
    EXPECT_EQ(f.touches[0].position, Vec2(640, 300));
    // Releasing the right button removes the synthetic touch at once, without the Ended frame that
    // a real click gets.
    right.type = SDL_MOUSEBUTTONUP;
    d.handle(right);
    f = d.next();
    EXPECT_FALSE(f.isHeld(VirtualButton::Create));
    EXPECT_TRUE(f.touches.empty());
}

} // namespace
