/*
 * Merges the spans that cover a frame into one InputFrame. The spans are sorted once by first
 * frame, and advanceTo() moves a cursor over them and keeps the active set that the other methods
 * read. The cursor only goes forward, so frames must be asked for in rising order.
 */
#include "platform/replay/InputPlayback.h"

#include <algorithm>

namespace platform {

namespace {

// A touch without a phase also reaches the frame after its line, to lift the finger there.
long reach(const InputSpan& s) {
    bool lifts = std::any_of(s.touches.begin(), s.touches.end(), [](const SpanTouch& t) { return !t.phase; });
    return lifts ? s.last + 1 : s.last;
}

} // namespace

InputPlayback::InputPlayback(const RunFile& file)
    : spans_(file.spans), defaultFrameTime_(file.frameTime), screen_(file.screen) {
    std::stable_sort(spans_.begin(), spans_.end(),
                     [](const InputSpan& a, const InputSpan& b) { return a.first < b.first; });
}

void InputPlayback::advanceTo(long frame) {
    // upcomingFrameTime(), upcomingScreen() and next() may all ask for the same frame; the work is
    // done once.
    if (frame == advancedTo_) return;
    advancedTo_ = frame;
    while (started_ < spans_.size() && spans_[started_].first <= frame) {
        const InputSpan& s = spans_[started_];
        // Pointer and screen are taken when a span begins and stay after it ends, until a later
        // span replaces them.
        if (s.pointer) pointer_ = *s.pointer;
        if (s.screen) screen_ = *s.screen;
        active_.push_back(started_);
        ++started_;
    }
    std::erase_if(active_, [&](std::size_t i) { return reach(spans_[i]) < frame; });
    // File order decides which of two overlapping lines has the last word.
    std::sort(active_.begin(), active_.end(), [&](std::size_t a, std::size_t b) {
        return spans_[a].line != spans_[b].line ? spans_[a].line < spans_[b].line : a < b;
    });
}

std::optional<float> InputPlayback::upcomingFrameTime() {
    advanceTo(upcoming_);
    std::optional<float> t = defaultFrameTime_;
    for (std::size_t i : active_) {
        const InputSpan& s = spans_[i];
        // A span kept only to lift its fingers no longer sets the frame time.
        if (s.frameTime && upcoming_ <= s.last) t = s.frameTime;
    }
    return t;
}

std::optional<Vec2> InputPlayback::upcomingScreen() {
    advanceTo(upcoming_);
    return screen_;
}

bool InputPlayback::exhausted() const {
    if (started_ < spans_.size()) return false;
    return std::none_of(active_.begin(), active_.end(),
                        [&](std::size_t i) { return reach(spans_[i]) >= upcoming_; });
}

InputFrame InputPlayback::next() {
    long n = upcoming_++;
    advanceTo(n);
    InputFrame f;
    f.pointer = pointer_;
    for (std::size_t i : active_) {
        const InputSpan& s = spans_[i];
        if (n > s.last) {
            // The frame after the line: only its fingers are lifted.
            for (auto& t : s.touches) {
                if (!t.phase) f.touches.push_back(Touch{t.id, t.position, TouchPhase::Ended, t.synthetic});
            }
            continue;
        }
        for (int b = 0; b < kVirtualButtonCount; ++b) {
            // Overlapping spans add up their buttons, escape and menu keys, while for axis and
            // focus the later line wins.
            f.held[b] = f.held[b] || s.held[b];
            f.pressed[b] = f.pressed[b] || s.pressed[b];
        }
        for (auto& t : s.touches) {
            // Without a phase, a touch on frames 5 to 7 is Began at 5, Held at 6 and 7, and Ended
            // at 8.
            TouchPhase phase = t.phase ? *t.phase : n == s.first ? TouchPhase::Began : TouchPhase::Held;
            f.touches.push_back(Touch{t.id, t.position, phase, t.synthetic});
        }
        if (s.axis) f.horizontal = *s.axis;
        f.escape = f.escape || s.escape;
        for (int k = 0; k < kNavKeyCount; ++k)
            f.nav[k] = f.nav[k] || s.nav[k];
        if (s.focus != AppFocus::Unchanged) f.focus = s.focus;
    }
    return f;
}

} // namespace platform
