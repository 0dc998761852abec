// The component types of this folder (menus, their button handlers and the main menu's showcase), for
// the scene-file registry.
#include "game/GameTypes.h"

#include "game/menus/ArrowAnim.h"
#include "game/menus/BestRunsPanel.h"
#include "game/menus/CamEffect.h"
#include "game/menus/ChooserPreview.h"
#include "game/menus/DemoDrive.h"
#include "game/menus/GameMenu.h"
#include "game/menus/MMenuRespawn.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MenuChooser.h"
#include "game/menus/PreLoader.h"
#include "game/menus/RespawnMenu.h"
#include "game/menus/TracktorMenu.h"
#include "game/menus/lvlButton.h"

namespace ragride {

// Each component class needs its header included above and its entry in this list; the order of
// the two need not match.
std::vector<const platform::TypeInfo*> menusComponentTypes() {
    using platform::TypeInfo;
    // The list is built anew at each call and handed over by value. It holds plain pointers, so
    // the caller owns the list but not the type descriptions it points to.
    return {
        &TypeInfo::of<GameMenu>(),       &TypeInfo::of<MainMenu>(),     &TypeInfo::of<lvlButton>(),
        &TypeInfo::of<CamEffect>(),      &TypeInfo::of<PreLoader>(),    &TypeInfo::of<MenuChooser>(),
        &TypeInfo::of<ChooserPreview>(), &TypeInfo::of<TracktorMenu>(), &TypeInfo::of<RespawnMenu>(),
        &TypeInfo::of<MMenuRespawn>(),   &TypeInfo::of<ArrowAnim>(),    &TypeInfo::of<DemoDrive>(),
        &TypeInfo::of<BestRunsPanel>(),
    };
}

} // namespace ragride
