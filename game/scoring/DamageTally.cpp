/*
 * Records the worst harm each bone has met, in two lists matched by index, and translates harm
 * levels to and from names. Bones enter through enlist, or through mark if they never enlisted,
 * and marks count until the manager's finish flag is set.
 */
#include "game/scoring/DamageTally.h"

#include <algorithm>

#include "game/scoring/IGameManager.h"
#include "platform/core/Scene.h"

namespace ragride {

namespace {
constexpr const char* kNames[kHarmKinds] = {"untouched", "hit", "fractured", "tornOff"};
}

const char* harmName(Harm harm) {
    int i = static_cast<int>(harm);
    return i >= 0 && i < kHarmKinds ? kNames[i] : kNames[0];
}

std::optional<Harm> harmByName(std::string_view name) {
    for (int i = 0; i < kHarmKinds; ++i) {
        if (name == kNames[i]) return static_cast<Harm>(i);
    }
    return std::nullopt;
}

HarmCounts countHarm(std::span<const int> harm) {
    HarmCounts c;
    // Out-of-range values are clamped: -1 counts as untouched, 7 as torn off.
    for (int h : harm)
        ++c.of[std::clamp(h, 0, kHarmKinds - 1)];
    return c;
}

void DamageTally::describe(platform::Describe<DamageTally>& d) {
    d.field("bones", &DamageTally::bones).field("harm", &DamageTally::harm);
}

void DamageTally::onSetUp() {
    manager_ = scene().findFirst<IGameManager>();
}

void DamageTally::enlist(const std::string& bone) {
    // Enlisting a bone again keeps the harm it already has.
    if (std::find(bones.begin(), bones.end(), bone) != bones.end()) return;
    bones.push_back(bone);
    harm.resize(bones.size(), static_cast<int>(Harm::Untouched));
}

void DamageTally::reserve(std::size_t count) {
    bones.reserve(count);
    harm.reserve(count);
}

void DamageTally::mark(const std::string& bone, Harm what) {
    if (manager_ && manager_->finish) return;
    auto at = std::find(bones.begin(), bones.end(), bone);
    if (at == bones.end()) {
        enlist(bone);
        // Enlisting may move the list's storage, so the iterator is taken afresh; the new bone is
        // the last one.
        at = bones.end() - 1;
    }
    harm.resize(bones.size(), static_cast<int>(Harm::Untouched));
    int& h = harm[static_cast<std::size_t>(at - bones.begin())];
    // Relies on Harm being numbered from least to worst: a hit (1) after a fracture (2) leaves 2.
    h = std::max(h, static_cast<int>(what));
}

Harm DamageTally::harmOf(std::string_view bone) const {
    for (std::size_t i = 0; i < bones.size() && i < harm.size(); ++i) {
        if (bones[i] == bone) return static_cast<Harm>(std::clamp(harm[i], 0, kHarmKinds - 1));
    }
    return Harm::Untouched;
}

} // namespace ragride
