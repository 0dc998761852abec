// A surface that things can be stood on in a data file: an object written with "onGround" is
// placed at the height of the highest surface under its x. The level's ground curves are such
// surfaces, so nobody works out ground heights by hand.
#pragma once

#include <optional>
#include <utility>

namespace platform {

class Surface {
public:
    virtual ~Surface() = default;
    // The world y of the surface at world x; nothing where the surface does not reach.
    virtual std::optional<float> surfaceAt(float worldX) const = 0;
    // The world x range the surface spans, for messages.
    virtual std::pair<float, float> surfaceSpan() const = 0;
};

} // namespace platform
