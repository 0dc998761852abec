// The component types of this folder (the advertising facade, consent, promotion, links, analytics
// and the SDK starters), for the scene-file registry.
#include "game/GameTypes.h"

#include "game/services/Ads.h"
#include "game/services/Analytics.h"
#include "game/services/AttributionStarter.h"
#include "game/services/GetCountry.h"
#include "game/services/LinkButton.h"
#include "game/services/SocialSdkStarter.h"
#include "game/services/UrlButton.h"

namespace ragride {

std::vector<const platform::TypeInfo*> servicesComponentTypes() {
    using platform::TypeInfo;
    return {
        &TypeInfo::of<Ads>(),        &TypeInfo::of<GetCountry>(),       &TypeInfo::of<UrlButton>(),
        &TypeInfo::of<LinkButton>(), &TypeInfo::of<SocialSdkStarter>(), &TypeInfo::of<AttributionStarter>(),
        &TypeInfo::of<Analytics>(),
    };
}

} // namespace ragride
