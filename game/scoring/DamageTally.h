// What happened to each bone of a figure in the level run, the worst of it: untouched, hit (a red
// pulse), fractured, torn off. The rider's figure carries one; its bones enlist at set-up and report
// to it until the run reaches the finish, so that it tells what the run did to the rider even after
// a torn limb has vanished.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Recycled.h"

namespace ragride {

class IGameManager;

// What happened to a bone, from the least to the worst.
enum class Harm { Untouched = 0, Hit = 1, Fractured = 2, TornOff = 3 };
inline constexpr int kHarmKinds = 4;

// "untouched", "hit", "fractured", "tornOff".
const char* harmName(Harm harm);
std::optional<Harm> harmByName(std::string_view name);

// How many bones of a tally fared each way, by Harm.
struct HarmCounts {
    int of[kHarmKinds] = {};
    int operator[](Harm h) const { return of[static_cast<int>(h)]; }
};
HarmCounts countHarm(std::span<const int> harm);

class DamageTally : public platform::Behaviour<DamageTally> {
public:
    static constexpr const char* kTypeName = "DamageTally";
    static void describe(platform::Describe<DamageTally>& d);

    // Filled again in each spawned figure, so kept in recycled storage.
    platform::RecycledVector<std::string> bones; // the figure's bones, by object name, as they enlisted
    platform::RecycledVector<int> harm;          // what happened to each (a Harm), in the same order

    // A bone of the figure; it starts untouched.
    void enlist(const std::string& bone);
    // Room for this many bones, so that enlisting them one by one grows no list.
    void reserve(std::size_t bones);
    // The bone met that harm; the worst one stays. Nothing changes once the run is finished.
    void mark(const std::string& bone, Harm what);
    Harm harmOf(std::string_view bone) const;

    void onSetUp() override;

private:
    platform::Ref<IGameManager> manager_;
};

} // namespace ragride
