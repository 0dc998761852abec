/*
 * Gathers the reflection data of the toolkit's component types into one list, which a registry can
 * take in a single call.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/FocusGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OnScreenButton.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiCanvas.h"
#include "platform/ui/UiRect.h"

namespace platform {

std::vector<const TypeInfo*> uiComponentTypes() {
    // A new component type needs its header above and an entry here.
    return {&TypeInfo::of<UiCanvas>(),       &TypeInfo::of<UiRect>(),    &TypeInfo::of<Text>(),
            &TypeInfo::of<Image>(),          &TypeInfo::of<Button>(),    &TypeInfo::of<Slider>(),
            &TypeInfo::of<OnScreenButton>(), &TypeInfo::of<FocusGroup>()};
}

} // namespace platform
