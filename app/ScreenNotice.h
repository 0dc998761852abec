// One line put over the game in a window for a few seconds, for what the player must hear of at
// once: a replay saved, or progress that will not be saved.
#pragma once

#include <string>

namespace platform {
class Presentation;
}

namespace ragride {

class ScreenNotice {
public:
    void show(std::string text, double now, double seconds = 2.5);
    // Every frame, before drawing: labels last one frame, so the line is put up again each time.
    void draw(platform::Presentation& presentation, double now) const;

private:
    std::string text_;
    double until_ = 0;
};

} // namespace ragride
