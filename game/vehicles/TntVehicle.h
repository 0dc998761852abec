// Marks a vehicle as explosive. It has no behaviour; templates carry it so that a vehicle can be told
// apart by what it is.
#pragma once

#include "platform/core/Component.h"

namespace ragride {

class TntVehicle : public platform::Behaviour<TntVehicle> {
public:
    static constexpr const char* kTypeName = "TntVehicle";
    static void describe(platform::Describe<TntVehicle>&) {}
};

} // namespace ragride
