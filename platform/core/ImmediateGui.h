// The engine's immediate-mode label pass: once per drawn frame, after the world and the user
// interface, every active component with an onGui hook lays out its labels in screen pixels from the
// top left. Nothing is kept from one frame to the next; diagnostics such as a frame-rate readout use
// it, the game's own interface does not.
#pragma once

#include <string_view>

namespace platform {

class ImmediateGui {
public:
    virtual ~ImmediateGui() = default;
    // Labels from here on stack downwards from the area's top left, clipped to its size.
    virtual void beginArea(float x, float y, float width, float height) = 0;
    virtual void endArea() = 0;
    // One label under the one before; "\n" breaks it into lines.
    virtual void label(std::string_view text) = 0;
};

} // namespace platform
