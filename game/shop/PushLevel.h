// The levels' badge: how many locked levels the stored total covers.
#pragma once

#include "game/shop/PushBadge.h"
#include "game/shop/ShopItems.h"

namespace ragride {

class PushLevel : public platform::Behaviour<PushLevel, PushBadge> {
public:
    static constexpr const char* kTypeName = "PushLevel";
    static void describe(platform::Describe<PushLevel>& d) { describeCommon(d); }

protected:
    const char* prefix() const override { return kLevelItems; }
};

} // namespace ragride
