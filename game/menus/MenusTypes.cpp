// The component types of this folder (menus and their button handlers), for the scene-file registry.
#include "game/GameTypes.h"

#include "game/menus/GameMenu.h"

namespace ragride {

std::vector<const platform::TypeInfo*> menusComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<GameMenu>(),
    };
}

} // namespace ragride
