// A notification badge of the shop: shows how many items of its list the stored total now covers
// and that are not bought yet. `PushLevel` counts the levels, `PushVehicle` the vehicles; each holds
// its own copy of the prices. It counts at set-up, whenever it is shown again, and after a purchase
// or a reward changed the total.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace ragride {

class PushBadge : public platform::Component {
public:
    platform::Ref<platform::SceneObject> _push; // the badge; its first text shows the count
    std::vector<int> price;                     // entry i: the price of item i + 1
    int _avaliable = 0;                         // the count last computed
    int _totalScore = 0;                        // the stored total as last read

    // Recomputes the count from the store and shows or hides the badge.
    void RefreshPurchase();

    void onSetUp() override;
    // A badge that was hidden with its panel counts again when it comes back.
    void onEnable() override;

protected:
    template <class T>
    static void describeCommon(platform::Describe<T>& d) {
        d.field("_push", &PushBadge::_push)
            .field("price", &PushBadge::price)
            .field("_avaliable", &PushBadge::_avaliable)
            .field("_totalScore", &PushBadge::_totalScore)
            .operation("RefreshPurchase", &PushBadge::RefreshPurchase);
    }
    // The item keys' prefix: "level" or "vehicle".
    virtual const char* prefix() const = 0;
};

} // namespace ragride
