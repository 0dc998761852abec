/*
 * Numbers the launch from the stored count at set-up, and writes the blood setting on the first
 * two launches only.
 */
#include "game/menus/PreLoader.h"

#include <limits>

#include "game/Prefs.h"

namespace ragride {

void PreLoader::describe(platform::Describe<PreLoader>& d) {
    d.field("zapusk", &PreLoader::zapusk);
}

void PreLoader::onSetUp() {
    auto& store = prefs(*this);
    if (!store.hasKey(keys::launchCount)) {
        store.setInt(keys::launchCount, 0);
        store.setInt(keys::blood, 0);
        zapusk = 0;
        return;
    }
    int n = store.getInt(keys::launchCount);
    // The counter saturates rather than wrapping after two thousand million launches.
    zapusk = n < std::numeric_limits<int>::max() ? n + 1 : n;
    // A stored 0 was left by the first launch, so this is the second. From the third on, the
    // player's own setting stays.
    if (n == 0) store.setInt(keys::blood, 1);
    store.setInt(keys::launchCount, zapusk);
}

} // namespace ragride
