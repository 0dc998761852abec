#include "platform/input/ScriptedInput.h"

#include <algorithm>
#include <utility>

namespace platform {

void ScriptedInput::hold(std::string_view button) {
    if (auto b = virtualButtonByName(button)) held_[static_cast<int>(*b)] = true;
}

void ScriptedInput::release(std::string_view button) {
    if (auto b = virtualButtonByName(button)) held_[static_cast<int>(*b)] = false;
}

void ScriptedInput::releaseAll() {
    held_.fill(false);
}

void ScriptedInput::tap(std::string_view button) {
    if (auto b = virtualButtonByName(button)) tapped_[static_cast<int>(*b)] = true;
}

void ScriptedInput::touchDown(int id, Vec2 position) {
    // A touch put down again before a frame ran replaces the earlier one.
    std::erase_if(touches_, [&](const Touch& t) { return t.id == id; });
    std::erase(clickedIds_, id);
    touches_.push_back(Touch{id, position, TouchPhase::Began, false});
    if (id == kMouseTouchId) pointer_ = position;
}

void ScriptedInput::touchMove(int id, Vec2 position) {
    for (auto& t : touches_) {
        if (t.id == id && t.phase != TouchPhase::Ended) t.position = position;
    }
    if (id == kMouseTouchId) pointer_ = position;
}

void ScriptedInput::touchUp(int id) {
    for (auto& t : touches_) {
        if (t.id != id) continue;
        // One that has not been seen yet is released in the frame after it went down.
        if (t.phase == TouchPhase::Began) {
            clickedIds_.push_back(id);
        } else {
            t.phase = TouchPhase::Ended;
        }
    }
}

void ScriptedInput::click(Vec2 position) {
    touchDown(kMouseTouchId, position);
    touchUp(kMouseTouchId);
}

InputFrame ScriptedInput::next() {
    InputFrame f;
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        f.held[i] = held_[i] || tapped_[i];
        f.pressed[i] = tapped_[i];
    }
    tapped_.fill(false);
    f.horizontal = horizontal_;
    f.escape = std::exchange(escape_, false);
    f.nav = std::exchange(nav_, {});
    f.focus = std::exchange(focus_, AppFocus::Unchanged);
    f.pointer = pointer_;
    f.touches = touches_;

    // Advance the touches for the frame after: began ones are held, ended ones are gone, and the
    // clicks that were lifted at once end now.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Held;
        if (std::find(clickedIds_.begin(), clickedIds_.end(), t.id) != clickedIds_.end())
            t.phase = TouchPhase::Ended;
    }
    clickedIds_.clear();
    return f;
}

} // namespace platform
