/*
 * Turns list indexes into store keys and decides from price and store whether an item is open.
 */
#include "game/shop/ShopItems.h"

#include "game/shop/PushBadge.h"
#include "platform/core/Scene.h"

namespace ragride {

std::string itemKey(std::string_view prefix, int index) {
    return std::string(prefix) + std::to_string(index + 1);
}

bool isBought(const platform::PreferencesStore& store, const std::string& key) {
    // Just a stored 1 counts as bought; a missing key or another value does not.
    return store.hasKey(key) && store.getInt(key) == 1;
}

bool isOpen(const platform::PreferencesStore& store, std::string_view prefix, int index,
            const std::vector<int>& prices) {
    // Must come before the cast below, where a negative index would become a huge size and pass as
    // not for sale.
    if (index < 0) return false;
    if (static_cast<std::size_t>(index) >= prices.size() || prices[static_cast<std::size_t>(index)] <= 0)
        return true;
    return isBought(store, itemKey(prefix, index));
}

void refreshBadges(platform::Scene& scene) {
    for (PushBadge* badge : scene.findAll<PushBadge>())
        badge->RefreshPurchase();
}

} // namespace ragride
