/*
 * Keeps the last committed frame and answers queries by button name from it, so answers stay the
 * same until the next commit.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace platform {

void Input::commit(InputFrame frame) {
    // Has to come before frame_ is replaced, because it compares with the previous frame's holds.
    frame.derivePresses(frame_);
    frame.horizontal = clamp(frame.horizontal, -1.0f, 1.0f);
    frame_ = std::move(frame);
    if (onCommit) onCommit(frame_);
}

std::optional<VirtualButton> Input::lookUp(std::string_view button) const {
    auto b = virtualButtonByName(button);
    // Without a log, an unknown name is not remembered either; it just reads as not held.
    if (!b && log_ && std::find(unknownNames_.begin(), unknownNames_.end(), button) == unknownNames_.end()) {
        unknownNames_.emplace_back(button);
        log_->error("input: there is no button named '" + std::string(button) + "'");
    }
    return b;
}

bool Input::held(std::string_view button) const {
    auto b = lookUp(button);
    return b && frame_.isHeld(*b);
}

bool Input::pressed(std::string_view button) const {
    auto b = lookUp(button);
    return b && frame_.isPressed(*b);
}

Touch Input::touch(int index) const {
    if (index < 0 || index >= touchCount()) return {};
    return frame_.touches[static_cast<std::size_t>(index)];
}

} // namespace platform
