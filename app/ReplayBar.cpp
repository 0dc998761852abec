/*
 * Lays out, draws and works a row of buttons over a replay. Sizes are in units of a screen 720
 * high and scaled by the real height, and both drawing and hit tests get their boxes from
 * buttonRect, so what is seen is what can be pressed. handle turns keys and touches into presses,
 * which change only the bar's own state. The owner reads that state through the getters and feeds
 * the replay's progress back with setProgress for draw to show.
 */
#include "app/ReplayBar.h"

#include <algorithm>
#include <cstdio>

#include "platform/render/Shapes.h"

namespace ragride {

using platform::Color;
using platform::Rect;
using platform::Vec2;

namespace {

const Color kPanel{1, 1, 1, 0.92f};
const Color kInk = Color::rgb(0x222428);
const Color kButton = Color::rgb(0xE9EDF1);
const Color kChosen = Color::rgb(0x2F6FD6);
const Color kMark = Color::rgb(0xD9412B);
const Color kWhite{1, 1, 1, 1};

// The last of the six buttons, 0 to 5; the speed with index i sits on button i + 1.
constexpr int kBack = ReplayBar::kButtons - 1;

// Button widths in reference units (a 720-high screen): pause, each speed, back.
float widthOf(int button) {
    return button == 0 ? 150.0f : button == kBack ? 130.0f : 84.0f;
}

constexpr float kGap = 10, kHeight = 56, kBottom = 28, kPad = 12;

float scaleOf(Vec2 screen) {
    return screen.y / 720.0f;
}

// Centres the bar and keeps it 28 units off the bottom. The widths add up to 616, the gaps to 50
// and the padding to 24, so on 1280x720 the bar is 690 by 80 at (295, 612).
Rect barRect(Vec2 screen) {
    float s = scaleOf(screen);
    float w = 0;
    for (int i = 0; i < ReplayBar::kButtons; ++i)
        w += widthOf(i) + (i ? kGap : 0);
    w += 2 * kPad;
    float h = kHeight + 2 * kPad;
    return {(screen.x - w * s) / 2, screen.y - (kBottom + h) * s, w * s, h * s};
}

// A rounded box, as the menus' panels and buttons are.
void fillRounded(platform::Canvas& canvas, Rect r, float radius, Color color) {
    // The outline's points are offsets from the box's centre; y is flipped because the canvas
    // counts it downwards.
    std::vector<Vec2> pts = platform::boxOutline({r.w, r.h}, radius, 6);
    for (Vec2& p : pts)
        p = {r.x + r.w / 2 + p.x, r.y + r.h / 2 - p.y};
    canvas.fillPolygon(pts, color);
}

void strokeRounded(platform::Canvas& canvas, Rect r, float radius, float width, Color color) {
    std::vector<Vec2> pts = platform::boxOutline({r.w, r.h}, radius, 6);
    for (Vec2& p : pts)
        p = {r.x + r.w / 2 + p.x, r.y + r.h / 2 - p.y};
    canvas.strokePolyline(pts, width, color, true);
}

std::string speedText(float speed) {
    char text[16];
    // Gives "0.25×", "0.5×", "1×" and "2×". Speeds of 1 and above are rounded to whole numbers, so
    // a 1.5 in kSpeeds would read as "2×".
    std::snprintf(text, sizeof text, speed < 1 ? "%.2g×" : "%.0f×", static_cast<double>(speed));
    return text;
}

} // namespace

Rect ReplayBar::buttonRect(int button, Vec2 screen) {
    float s = scaleOf(screen);
    Rect bar = barRect(screen);
    float x = bar.x + kPad * s;
    for (int i = 0; i < button; ++i)
        x += (widthOf(i) + kGap) * s;
    return {x, bar.y + kPad * s, widthOf(button) * s, kHeight * s};
}

void ReplayBar::setSpeedIndex(int index) {
    speedIndex_ = std::clamp(index, 0, static_cast<int>(kSpeeds.size()) - 1);
}

void ReplayBar::setProgress(float done, bool ended) {
    progress_ = std::clamp(done, 0.0f, 1.0f);
    // Only the change to ended moves the focus; later calls leave it where the player puts it.
    if (ended && !ended_) focused_ = kBack; // nothing is left to watch: back is what comes next
    ended_ = ended;
}

std::optional<int> ReplayBar::buttonAt(Vec2 p) const {
    for (int i = 0; i < kButtons; ++i) {
        Rect r = buttonRect(i, screen_);
        // The left and top edges belong to the button, the right and bottom ones don't; a point in
        // a gap hits nothing.
        if (p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h) return i;
    }
    return std::nullopt;
}

void ReplayBar::press(int button) {
    focused_ = button;
    if (button == 0) {
        paused_ = !paused_;
    } else if (button == kBack) {
        back_ = true;
    } else {
        speedIndex_ = button - 1;
    }
}

void ReplayBar::handle(const platform::InputFrame& in, Vec2 screen) {
    // Stored first, since buttonAt measures against it below. The size must match the canvas given
    // to draw, or clicks miss the buttons shown.
    screen_ = screen;
    using platform::NavKey;
    auto key = [&](NavKey k) { return in.nav[static_cast<int>(k)]; };
    if (in.escape) back_ = true;
    // Adding kButtons - 1 steps back without a negative remainder: from 0 it goes to 5. Submit is
    // read after the moves, so it presses the newly focused button.
    if (key(NavKey::Left) || key(NavKey::Previous)) focused_ = (focused_ + kButtons - 1) % kButtons;
    if (key(NavKey::Right) || key(NavKey::Next)) focused_ = (focused_ + 1) % kButtons;
    if (key(NavKey::Submit)) press(focused_);

    // A click is a press and a release on the same button.
    for (const platform::Touch& t : in.touches) {
        if (t.synthetic) continue;
        // Only the first downCount_ entries are live, and their order means nothing.
        auto slot = std::find_if(downOn_.begin(), downOn_.begin() + downCount_,
                                 [&](const auto& d) { return d.first == t.id; });
        bool known = slot != downOn_.begin() + downCount_;
        if (t.phase == platform::TouchPhase::Began && !known &&
            downCount_ < static_cast<int>(downOn_.size())) {
            // A press outside all buttons, or a ninth held at once, is not recorded, so its
            // release does nothing.
            if (auto b = buttonAt(t.position)) downOn_[static_cast<std::size_t>(downCount_++)] = {t.id, *b};
        } else if (t.phase == platform::TouchPhase::Ended && known) {
            // An empty buttonAt never equals a button, so letting go elsewhere cancels the click.
            // The last entry then fills the freed slot, which is why the slot must be read for the
            // press first.
            if (buttonAt(t.position) == slot->second) press(slot->second);
            *slot = downOn_[static_cast<std::size_t>(--downCount_)];
        }
    }
}

void ReplayBar::draw(platform::Canvas& canvas) const {
    Vec2 screen{static_cast<float>(canvas.width()), static_cast<float>(canvas.height())};
    float s = scaleOf(screen);
    platform::TextStyle text;
    text.bold = true;
    text.pixelSize = 22 * s;
    text.color = kInk;

    // The mark, beside the game's pause button at the top left.
    Rect mark{120 * s, 32 * s, 170 * s, 44 * s};
    fillRounded(canvas, mark, mark.h / 2, kMark);
    canvas.fillCircle({mark.x + 22 * s, mark.y + mark.h / 2}, 7 * s, kWhite);
    platform::TextStyle markText = text;
    markText.color = kWhite;
    canvas.drawText(words_.mark, {mark.x + 34 * s, mark.y, mark.w - 40 * s, mark.h}, markText);

    Rect bar = barRect(screen);
    fillRounded(canvas, bar, 24 * s, kPanel);
    // How far the replay has got, along the bar's top.
    Rect track{bar.x + 24 * s, bar.y + 4 * s, bar.w - 48 * s, 4 * s};
    canvas.fillRect(track, {0.13f, 0.14f, 0.16f, 0.15f});
    canvas.fillRect({track.x, track.y, track.w * progress_, track.h}, kChosen);
    for (int i = 0; i < kButtons; ++i) {
        Rect r = buttonRect(i, screen);
        bool chosen = i > 0 && i < kBack && i - 1 == speedIndex_;
        fillRounded(canvas, r, 18 * s, chosen ? kChosen : kButton);
        platform::TextStyle t = text;
        t.color = chosen ? kWhite : kInk;
        std::string label;
        if (i == 0) {
            label = ended_ ? words_.ended : paused_ ? words_.play : words_.pause;
            // The glyph: two bars to pause, a triangle to play on.
            float cx = r.x + 24 * s, cy = r.y + r.h / 2, g = 9 * s;
            if (ended_) {
                // no glyph: there is nothing left to play
            } else if (paused_) {
                canvas.fillPolygon({{cx - g * 0.7f, cy - g}, {cx + g, cy}, {cx - g * 0.7f, cy + g}}, kInk);
            } else {
                canvas.fillRect({cx - g, cy - g, g * 0.7f, 2 * g}, kInk);
                canvas.fillRect({cx + g * 0.3f, cy - g, g * 0.7f, 2 * g}, kInk);
            }
            // Moves the label to the right of the glyph. After this r is no longer the button's
            // box, so the focus ring below asks buttonRect again.
            if (!ended_) r = {r.x + 36 * s, r.y, r.w - 40 * s, r.h};
        } else if (i == kBack) {
            label = words_.back;
        } else {
            label = speedText(kSpeeds[static_cast<std::size_t>(i - 1)]);
        }
        canvas.drawText(label, r, t);
        if (i == focused_) strokeRounded(canvas, buttonRect(i, screen), 18 * s, 3 * s, kInk);
    }
}

} // namespace ragride
