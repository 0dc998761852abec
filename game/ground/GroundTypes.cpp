// The component types of this folder (the level ground), for the scene-file registry.
#include "game/GameTypes.h"

#include "game/ground/ColliderCreator.h"
#include "game/ground/Terrain2D.h"

namespace ragride {

std::vector<const platform::TypeInfo*> groundComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<Terrain2D>(),
        &TypeInfo::of<ColliderCreator>(),
    };
}

} // namespace ragride
