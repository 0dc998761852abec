/*
 * Translates buttons and menu keys to names and back through tables indexed by enum value, and
 * finds new presses by comparing two frames' holds.
 */
#include "platform/input/InputFrame.h"

namespace platform {

namespace {
// Must keep the order of VirtualButton: Turn has the value 3, so it reads the fourth entry.
constexpr std::array<const char*, kVirtualButtonCount> kNames = {"Jump", "Brake",  "Boom",
                                                                 "Turn", "Create", "Fire1"};
constexpr std::array<const char*, kNavKeyCount> kNavNames = {"up",   "down",     "left",  "right",
                                                             "next", "previous", "submit"};
} // namespace

const char* navKeyName(NavKey key) {
    return kNavNames[static_cast<int>(key)];
}

std::optional<NavKey> navKeyByName(std::string_view name) {
    for (int i = 0; i < kNavKeyCount; ++i) {
        if (name == kNavNames[i]) return static_cast<NavKey>(i);
    }
    return std::nullopt;
}

const char* virtualButtonName(VirtualButton button) {
    return kNames[static_cast<int>(button)];
}

std::optional<VirtualButton> virtualButtonByName(std::string_view name) {
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        if (name == kNames[i]) return static_cast<VirtualButton>(i);
    }
    // The match is exact, case included: "jump" finds nothing.
    return std::nullopt;
}

void InputFrame::derivePresses(const InputFrame& previous) {
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        // Presses are only added, so one the source already reported survives even if the button
        // is up again.
        if (held[i] && !previous.held[i]) pressed[i] = true;
    }
}

} // namespace platform
