// The component types of this folder (the unlock shop and the rewarded-video buttons), for the
// scene-file registry.
#include "game/GameTypes.h"

#include "game/shop/ButtonLevel.h"
#include "game/shop/BuyLevel.h"
#include "game/shop/PushLevel.h"
#include "game/shop/PushVehicle.h"
#include "game/shop/RewardedBtn.h"
#include "game/shop/RewardedDouble.h"
#include "game/shop/TextRewVideo.h"

namespace ragride {

std::vector<const platform::TypeInfo*> shopComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<ButtonLevel>(),  &TypeInfo::of<BuyLevel>(),    &TypeInfo::of<PushLevel>(),
        &TypeInfo::of<PushVehicle>(),  &TypeInfo::of<RewardedBtn>(), &TypeInfo::of<RewardedDouble>(),
        &TypeInfo::of<TextRewVideo>(),
    };
}

} // namespace ragride
