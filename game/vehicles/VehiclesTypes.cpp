// The component types of this folder (the player's vehicle and its parts, the simpler drives), for the
// scene-file registry.
#include "game/GameTypes.h"

#include "game/vehicles/Bullet.h"
#include "game/vehicles/CarControl.h"
#include "game/vehicles/CarNitro.h"
#include "game/vehicles/Chassis.h"
#include "game/vehicles/ChassisConnect.h"
#include "game/vehicles/Nitro.h"
#include "game/vehicles/Panzer.h"
#include "game/vehicles/Pedal.h"
#include "game/vehicles/PlayerController.h"
#include "game/vehicles/Rampa.h"
#include "game/vehicles/TntVehicle.h"
#include "game/vehicles/TurnHint.h"
#include "game/vehicles/carController.h"
#include "game/vehicles/carControllerAi.h"

namespace ragride {

// Builds a new vector on each call. Its entries point at the objects TypeInfo::of refers to, so
// copying or dropping the vector leaves the type descriptions untouched.
std::vector<const platform::TypeInfo*> vehiclesComponentTypes() {
    using platform::TypeInfo;
    // A further component type needs its header included above and an entry here. Leaving out the
    // entry still compiles, so the build does not point to the gap.
    return {
        &TypeInfo::of<carController>(),    &TypeInfo::of<Chassis>(),    &TypeInfo::of<ChassisConnect>(),
        &TypeInfo::of<CarNitro>(),         &TypeInfo::of<Nitro>(),      &TypeInfo::of<carControllerAi>(),
        &TypeInfo::of<PlayerController>(), &TypeInfo::of<Pedal>(),      &TypeInfo::of<Rampa>(),
        &TypeInfo::of<CarControl>(),       &TypeInfo::of<TntVehicle>(), &TypeInfo::of<Panzer>(),
        &TypeInfo::of<Bullet>(),           &TypeInfo::of<TurnHint>(),
    };
}

} // namespace ragride
