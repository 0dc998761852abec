// The component types of this folder (the player's vehicle and its parts), for the scene-file registry.
#include "game/GameTypes.h"

#include "game/vehicles/CarNitro.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/Nitro.h"
#include "game/vehicles/carController.h"

namespace ragride {

std::vector<const platform::TypeInfo*> vehiclesComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<carController>(), &TypeInfo::of<Chassis>(), &TypeInfo::of<ChassisConnect>(),
        &TypeInfo::of<CarNitro>(),      &TypeInfo::of<Nitro>(),
    };
}

} // namespace ragride
