/*
 * Takes one frame from each source and folds the second into the first, which is returned.
 */
#include "platform/input/MergedInput.h"

namespace platform {

InputFrame MergedInput::next() {
    InputFrame a = first_.next();
    InputFrame b = second_.next();
    for (int i = 0; i < kVirtualButtonCount; ++i) {
        a.held[i] = a.held[i] || b.held[i];
        a.pressed[i] = a.pressed[i] || b.pressed[i];
    }
    for (int i = 0; i < kNavKeyCount; ++i)
        a.nav[i] = a.nav[i] || b.nav[i];
    a.touches.insert(a.touches.end(), b.touches.begin(), b.touches.end());
    // The axes are not summed: -1 and +1 give -1.
    if (a.horizontal == 0) a.horizontal = b.horizontal;
    a.escape = a.escape || b.escape;
    return a;
}

} // namespace platform
