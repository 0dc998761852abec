// The component types of this folder (explosives, machines, fire and breakable props), for the
// scene-file registry.
#include "game/GameTypes.h"

#include "game/hazards/Flammable.h"
#include "game/hazards/Furniture.h"
#include "game/hazards/ItemsTnt.h"
#include "game/hazards/ItemsUp.h"
#include "game/hazards/Jernova.h"
#include "game/hazards/Lopasti.h"
#include "game/hazards/Mover.h"
#include "game/hazards/Press.h"
#include "game/hazards/Rope.h"
#include "game/hazards/ShownWhileSolid.h"

namespace ragride {

std::vector<const platform::TypeInfo*> hazardsComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<Press>(),     &TypeInfo::of<Jernova>(),   &TypeInfo::of<Rope>(),
        &TypeInfo::of<Lopasti>(),   &TypeInfo::of<Mover>(),     &TypeInfo::of<ShownWhileSolid>(),
        &TypeInfo::of<ItemsTnt>(),  &TypeInfo::of<Flammable>(), &TypeInfo::of<Furniture>(),
        &TypeInfo::of<Items::Up>(),
    };
}

} // namespace ragride
