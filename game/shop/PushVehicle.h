// The vehicles' badge: how many locked vehicles the stored total covers.
#pragma once

#include "game/shop/PushBadge.h"
#include "game/shop/ShopItems.h"

namespace ragride {

class PushVehicle : public platform::Behaviour<PushVehicle, PushBadge> {
public:
    static constexpr const char* kTypeName = "PushVehicle";
    static void describe(platform::Describe<PushVehicle>& d) { describeCommon(d); }

protected:
    const char* prefix() const override { return kVehicleItems; }
};

} // namespace ragride
