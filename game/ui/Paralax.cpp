/*
 * Shifts each layer by a multiple of the camera's travel since set-up, the multiple depending on
 * the layer's index.
 */
#include "game/ui/Paralax.h"

#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace ragride {

// A camera already assigned wins over the main one; the result is null when there is neither.
platform::SceneObject* cameraFor(platform::Component& component, platform::SceneObject* cam) {
    if (cam) return cam;
    platform::Camera* main = platform::Camera::main(component.scene());
    return main ? &main->object() : nullptr;
}

void Paralax::describe(platform::Describe<Paralax>& d) {
    d.field("_cam", &Paralax::_cam)
        .field("_camStartPos", &Paralax::_camStartPos)
        .field("_camDefference", &Paralax::_camDefference)
        .field("layers", &Paralax::layers);
}

void Paralax::onSetUp() {
    _cam = cameraFor(*this, _cam.get());
    if (_cam) _camStartPos = _cam->position();
}

void Paralax::onFrame(float) {
    if (!_cam) return;
    // Start minus current: a camera going from x 2 to x 5 gives −3, scaled per layer below.
    _camDefference = _camStartPos - _cam->position();
    for (std::size_t i = 0; i < layers.size(); ++i) {
        if (layers[i]) layers[i]->setLocalPosition(_camDefference * factor(static_cast<int>(i)));
    }
}

} // namespace ragride
