// Keeps a finished level run among the level's best: when the run reaches the finish, a run that is
// among the three best scores of its level is kept with its replay (the run's recording from the
// level's start, on the engine's replay shelf) and what the run did to the rider; the replay of a run
// that falls out of the three is deleted. Without a replay shelf (a sweep, a run on preferences in
// memory) nothing is kept.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ragride {

class IGameManager;
struct BestRun;

class BestRunKeeper : public platform::Behaviour<BestRunKeeper> {
public:
    static constexpr const char* kTypeName = "BestRunKeeper";
    static void describe(platform::Describe<BestRunKeeper>& d);

    int place = -1; // where the finished run went among the level's best (0 the best), -1 for nowhere

    void onSetUp() override;
    void onFrame(float frameTime) override;

    // The run as it stands now: its score and parts, vehicle, date and the rider's damage.
    BestRun describeRun() const;

private:
    void keep();

    platform::Ref<IGameManager> manager_;
    bool done_ = false;
};

} // namespace ragride
