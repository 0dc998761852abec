// The component types of this folder (menus and their button handlers), for the scene-file registry.
#include "game/GameTypes.h"

#include "game/menus/CamEffect.h"
#include "game/menus/ChooserPreview.h"
#include "game/menus/GameMenu.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuChooser.h"
#include "game/menus/PreLoader.h"
#include "game/menus/lvlButton.h"

namespace ragride {

std::vector<const platform::TypeInfo*> menusComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<GameMenu>(),       &TypeInfo::of<MainMenu>(),  &TypeInfo::of<lvlButton>(),
        &TypeInfo::of<CamEffect>(),      &TypeInfo::of<PreLoader>(), &TypeInfo::of<MenuChooser>(),
        &TypeInfo::of<ChooserPreview>(),
    };
}

} // namespace ragride
