/*
 * Polls the "Boom" button each frame and switches the flame object only when its state differs;
 * without input it stays off.
 */
#include "game/vehicles/CarNitro.h"

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace ragride {

void CarNitro::onSetUp() {
    if (_nitro) _nitro->setActive(false);
}

void CarNitro::onFrame(float) {
    auto* input = engine().find<platform::Input>();
    bool held = input && input->held("Boom");
    if (_nitro && _nitro->activeSelf() != held) _nitro->setActive(held);
}

} // namespace ragride
