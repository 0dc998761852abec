#include "game/vehicles/Pedal.h"

#include <algorithm>

namespace ragride {

namespace {
constexpr float kFastestWalk = -6; // degrees a frame
} // namespace

void Pedal::describe(platform::Describe<Pedal>& d) {
    d.field("_speed", &Pedal::_speed)
        .field("_body", &Pedal::_body)
        .field("_walk", &Pedal::_walk)
        .field("demo", &Pedal::demo);
}

void Pedal::onSetUp() {
    _body = get<platform::RigidBody>();
}

void Pedal::turn(float degrees) {
    object().setLocalRotation(object().localRotation() + degrees);
}

// Turning is per frame, not per second: it is a drawing cue that follows the frame rate.
void Pedal::onFrame(float) {
    if (demo) turn(_speed);
    if (!_walk) {
        turn(_speed);
        return;
    }
    float speedSquared = _body ? _body->velocity().lengthSquared() : 0;
    _speed = std::clamp(-speedSquared, kFastestWalk, 0.0f);
    turn(_speed);
}

} // namespace ragride
