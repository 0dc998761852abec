// A pedal or crank: turns its object about z every frame, by a fixed number of degrees or, walking,
// by its own body's speed (faster the faster it goes, at most 6 degrees a frame).
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/RigidBody.h"

namespace ragride {

class Pedal : public platform::Behaviour<Pedal> {
public:
    static constexpr const char* kTypeName = "Pedal";
    static void describe(platform::Describe<Pedal>& d);

    float _speed = 0; // degrees a frame; overwritten while walking
    platform::Ref<platform::RigidBody> _body;
    bool _walk = false; // turn by the body's speed instead of the fixed rate
    bool demo = false;  // turn by _speed once more every frame

    void onSetUp() override;
    void onFrame(float frameTime) override;

private:
    void turn(float degrees);
};

} // namespace ragride
