// The shop's items as the store keeps them: an item is "level" or "vehicle" followed by its number
// counted from 1 ("level2" is the level with index 1), stored 1 once bought. An item priced 0 or
// less is free: it is open from the start and never offered.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/store/PreferencesStore.h"

namespace platform {
class Scene;
}

namespace ragride {

inline constexpr const char* kLevelItems = "level";
inline constexpr const char* kVehicleItems = "vehicle";

// The item key of the item with this index (from 0) in its list.
std::string itemKey(std::string_view prefix, int index);

bool isBought(const platform::PreferencesStore& store, const std::string& key);

// Whether the item may be played: free by its price (`prices[index]`; an index beyond the list is not
// for sale) or bought.
bool isOpen(const platform::PreferencesStore& store, std::string_view prefix, int index,
            const std::vector<int>& prices);

// Recounts every badge of the scene after the total or a purchase changed.
void refreshBadges(platform::Scene& scene);

} // namespace ragride
