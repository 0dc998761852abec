// The component types of this folder (settings controls, labels in the player's language, icons,
// background layers, frame-rate overlays, the creation mode), for the scene-file registry.
#include "game/GameTypes.h"

#include "game/ui/BloodBtn.h"
#include "game/ui/ButtonEffect.h"
#include "game/ui/CreateStickman.h"
#include "game/ui/DamagePicture.h"
#include "game/ui/FrameRateGui.h"
#include "game/ui/GameSettings.h"
#include "game/ui/HandHelper.h"
#include "game/ui/LanguageBtn.h"
#include "game/ui/LanternFixer.h"
#include "game/ui/LocaleString.h"
#include "game/ui/LocalizationManager.h"
#include "game/ui/NewParallax.h"
#include "game/ui/Paralax.h"
#include "game/ui/SoundOptions.h"
#include "game/ui/VectorIcon.h"

namespace ragride {

std::vector<const platform::TypeInfo*> uiComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<GameSettings>(),
        &TypeInfo::of<SoundOptions>(),
        &TypeInfo::of<BloodBtn>(),
        &TypeInfo::of<ButtonEffect>(),
        &TypeInfo::of<LocalizationManager>(),
        &TypeInfo::of<LocaleString>(),
        &TypeInfo::of<VectorIcon>(),
        &TypeInfo::of<LanguageBtn>(),
        &TypeInfo::of<Paralax>(),
        &TypeInfo::of<NewParallax>(),
        &TypeInfo::of<LanternFixer>(),
        &TypeInfo::of<BasicGUI>(),
        &TypeInfo::of<CarGUI>(),
        &TypeInfo::of<LerpzGUI>(),
        &TypeInfo::of<CreateStickman>(),
        &TypeInfo::of<HandHelper>(),
        &TypeInfo::of<DamagePicture>(),
    };
}

} // namespace ragride
