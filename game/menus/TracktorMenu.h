// On the body of the main menu's demo tractor: notices when the tractor lies on its body with both
// wheels off the ground, and after more than a second of it asks once for its replacement under the
// black fade. Also runs the tractor's greyscale flash when the scene calls for it.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class ChassisConnect;

class TracktorMenu : public platform::Behaviour<TracktorMenu> {
public:
    static constexpr const char* kTypeName = "TracktorMenu";
    static void describe(platform::Describe<TracktorMenu>& d);

    bool isFly = false; // lying on its body with both wheel sensors off the ground
    std::vector<platform::Ref<ChassisConnect>> _chassis; // the tractor's wheel sensors; the first two count
    bool _onGround = false;                              // the body touches the ground layer
    bool resp = false;                                   // the replacement was asked for (once per tractor)
    float tmpTimer = 0;                                  // seconds spent lying on the body

    // The greyscale flash: the ramp offset runs 0.1, 0, -0.1 ... -1 and back to 0.
    void PlayScreenBlack();

    void onSetUp() override;
    void onFrame(float frameTime) override;
    void onCollisionBegin(const platform::Collision& collision) override;
    void onCollisionEnd(const platform::Collision& collision) override;

private:
    bool wheelOnGround(std::size_t index) const;
    platform::Sequence GreyscaleFlash();
};

} // namespace ragride
