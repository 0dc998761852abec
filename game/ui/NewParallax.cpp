/*
 * Set-up settles the camera and the drawing order; each frame then derives offsets and position
 * from the camera's current place alone.
 */
#include "game/ui/NewParallax.h"

#include "game/ui/Paralax.h"

namespace ragride {

void NewParallax::describe(platform::Describe<NewParallax>& d) {
    d.field("_cam", &NewParallax::_cam).field("_layers", &NewParallax::_layers);
}

void NewParallax::onSetUp() {
    _cam = cameraFor(*this, _cam.get());
    for (auto& layer : _layers) {
        if (layer) layer->sortingOrder = kSortingOrder;
    }
}

void NewParallax::onFrame(float) {
    if (!_cam) return;
    platform::Vec3 at = _cam->position();
    for (auto& layer : _layers) {
        // A camera at x 40 gives an offset of −1 in x.
        if (layer) layer->textureOffset = {kScroll * at.x, kScroll * at.y};
    }
    object().setPosition({at.x, at.y, 0});
}

} // namespace ragride
