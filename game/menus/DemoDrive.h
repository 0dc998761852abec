// On the root of a vehicle of the main menu's showcase: takes the vehicle over when it is created
// (its player controls, its break-up and its engine sound are switched off, so it neither waits for
// the player nor takes the camera) and drives it as if gas were held, with the wheels and gas tuning
// of its carController. A vehicle that makes no headway for `giveUpSeconds` (stuck on its side,
// wedged) is replaced as the showcase replaces its vehicles: the demo tractor under the black fade,
// a parade vehicle by the next one.
#pragma once

#include "platform/core/Component.h"
#include "platform/physics/PhysicsTypes.h"

namespace ragride {

class carController;

class DemoDrive : public platform::Behaviour<DemoDrive> {
public:
    static constexpr const char* kTypeName = "DemoDrive";
    static void describe(platform::Describe<DemoDrive>& d);

    float gas = 1;           // how far the pedal is down: scales the gas limit and the motor torque
    float giveUpSeconds = 6; // seconds without headway after which the vehicle is replaced; 0 never
    float headway = 1;       // world units along x that count as progress
    bool breakUp = false;    // the vehicle may come apart as in a level run

    void onCreate() override;
    void onSetUp() override;
    void onFrame(float frameTime) override;

private:
    void giveUp();

    platform::Ref<carController> car_;
    platform::JointMotor front_{0, 0}, back_{0, 0};
    float curSpeed_ = 0;
    float furthest_ = 0; // the x the vehicle last made headway from
    float stuck_ = 0;    // seconds since then
    bool gaveUp_ = false;
};

} // namespace ragride
