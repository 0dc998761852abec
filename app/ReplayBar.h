// The controls over a watched replay: a "replay" mark, pause and play, the four speeds and the way
// back, with how far the replay has got. Drawn over the replay in screen pixels and worked by the
// mouse or touches (a press and a release on the same button), the menu keys (left and right move
// the focus, Enter or the pad's A presses) and Escape or Back (back). It shows and answers; the
// viewer does what it asks.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "platform/input/InputFrame.h"
#include "platform/render/Canvas.h"

namespace ragride {

class ReplayBar {
public:
    static constexpr std::array<float, 4> kSpeeds{0.25f, 0.5f, 1.0f, 2.0f};

    // The words shown, in the player's language.
    struct Words {
        std::string mark = "REPLAY";
        std::string pause = "Pause";
        std::string play = "Play";
        std::string back = "Back";
        std::string ended = "The end";
    };

    explicit ReplayBar(Words words) : words_(std::move(words)) {}

    // Takes this frame's controls on a screen of that size.
    void handle(const platform::InputFrame& controls, platform::Vec2 screen);
    void draw(platform::Canvas& canvas) const;

    float speed() const { return kSpeeds[speedIndex_]; }
    int speedIndex() const { return speedIndex_; }
    void setSpeedIndex(int index);
    bool paused() const { return paused_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool backRequested() const { return back_; }
    // How far the replay has got, from 0 to 1, and whether it has ended.
    void setProgress(float done, bool ended);

    // The buttons in order: pause, the speeds, back.
    static constexpr int kButtons = 2 + static_cast<int>(kSpeeds.size());
    // Where a button is on a screen of that size.
    static platform::Rect buttonRect(int button, platform::Vec2 screen);

private:
    void press(int button);
    std::optional<int> buttonAt(platform::Vec2 point) const;

    Words words_;
    int speedIndex_ = 2;
    bool paused_ = false;
    bool back_ = false;
    int focused_ = 0;
    float progress_ = 0;
    bool ended_ = false;
    platform::Vec2 screen_{1280, 720};
    std::array<std::pair<int, int>, 8> downOn_{}; // touch id and the button it went down on
    int downCount_ = 0;
};

} // namespace ragride
