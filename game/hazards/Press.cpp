#include "game/hazards/Press.h"

#include "platform/physics/RigidBody.h"
#include "platform/render/Sprite.h"

namespace ragride {

namespace {
// Heights relative to the press's frame at which the motor turns on and off; between them the part
// keeps doing what it did, so it does not chatter at one height.
constexpr float kUpperTurn = 5;
constexpr float kLowerTurn = -5;
// A press head is the heavy part that does the crushing.
constexpr float kHeadMassFactor = 3;
} // namespace

void Press::describe(platform::Describe<Press>& d) {
    d.field("_slide", &Press::_slide).field("_up", &Press::_up);
}

void Press::onSetUp() {
    _slide = get<platform::SliderJoint>();
    auto* sprite = get<platform::Sprite>();
    auto* body = get<platform::RigidBody>();
    if (sprite && body && sprite->spriteName == "Head") body->setMass(body->getMass() * kHeadMassFactor);
}

void Press::onFrame(float) {
    float height = object().localPosition().y;
    if (height > kUpperTurn) {
        _up = true;
    } else if (height < kLowerTurn) {
        _up = false;
    }
    if (_slide) _slide->setUseMotor(_up);
}

} // namespace ragride
