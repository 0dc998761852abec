/*
 * Recounts from scratch on each call, in one pass over the price list, and puts the result in the
 * field, the badge's visibility and its text.
 */
#include "game/shop/PushBadge.h"

#include <string>

#include "game/Prefs.h"
#include "game/shop/ShopItems.h"
#include "platform/ui/Text.h"

namespace ragride {

void PushBadge::onSetUp() {
    if (_push) _push->setActive(false);
    RefreshPurchase();
}

void PushBadge::onEnable() {
    // Does nothing before set-up, since onSetUp makes the first count itself.
    if (isSetUp()) RefreshPurchase();
}

void PushBadge::RefreshPurchase() {
    auto& store = prefs(*this);
    if (store.hasKey(keys::totalScore)) _totalScore = store.getInt(keys::totalScore);
    int count = 0;
    for (std::size_t i = 0; i < price.size(); ++i) {
        // A free item is open from the start: there is nothing to buy.
        if (price[i] <= 0) continue;
        std::string key = itemKey(prefix(), static_cast<int>(i));
        bool locked = !store.hasKey(key) || store.getInt(key) == 0;
        // Each price is compared with the whole total: with 500 points, locked items at 300 and
        // 500 both count, and one at 501 does not.
        if (locked && _totalScore >= price[i]) ++count;
    }
    _avaliable = count;
    if (!_push) return;
    _push->setActive(count >= 1);
    if (count >= 1) {
        if (auto* text = _push->componentInChildren<platform::Text>(true)) text->text = std::to_string(count);
    }
}

} // namespace ragride
