/*
 * Moves the object a small step each frame.
 */
#include "game/hazards/Mover.h"

namespace ragride {

void Mover::describe(platform::Describe<Mover>& d) {
    d.field("speed", &Mover::speed).field("_curve", &Mover::_curve).field("direction", &Mover::direction);
}

void Mover::onFrame(float frameTime) {
    float length = direction.length();
    if (length <= 0) return;
    // Direction (3, 4, 0), speed 10, curve value 1 and 0.02 s give a step of (0.12, 0.16, 0).
    platform::Vec3 step = direction / length * (speed * _curve.evaluate(frameTime) * frameTime);
    object().setPosition(object().position() + step);
}

} // namespace ragride
