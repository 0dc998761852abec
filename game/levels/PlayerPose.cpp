/*
 * Enabling the component restores the stored index and shows that pose. Stepping forward or back
 * changes curPose first and then goes through ShowPose, which does the switching. ShowPose also
 * writes curPose to the preferences, where the next enable picks it up.
 */
#include "game/levels/PlayerPose.h"

#include "game/Prefs.h"

namespace ragride {

void PlayerPose::describe(platform::Describe<PlayerPose>& d) {
    d.field("_pose", &PlayerPose::_pose)
        .switchesObjects()
        .field("curPose", &PlayerPose::curPose)
        .operation("ShowPose", &PlayerPose::ShowPose)
        .operation("NextPose", &PlayerPose::NextPose)
        .operation("BackPose", &PlayerPose::BackPose);
}

void PlayerPose::onEnable() {
    if (prefs(*this).hasKey(keys::riderPose)) curPose = prefs(*this).getInt(keys::riderPose);
    ShowPose(curPose);
}

void PlayerPose::ShowPose(int count) {
    if (_pose.empty()) return;
    // A pose stored for a vehicle with more poses than this one shows the first pose instead.
    if (count < 0 || static_cast<std::size_t>(count) >= _pose.size()) {
        // Both are reset so that the pose shown and the index stored agree: a stored 4 with three
        // poses shows and stores 0.
        count = 0;
        curPose = 0;
    }
    for (auto& p : _pose) {
        if (p) p->setActive(false);
    }
    if (auto& shown = _pose[static_cast<std::size_t>(count)]) shown->setActive(true);
    prefs(*this).setInt(keys::riderPose, curPose);
}

void PlayerPose::NextPose() {
    if (_pose.empty()) return;
    curPose += 1;
    // With three poses, 2 steps to 3 and wraps to 0.
    if (curPose >= static_cast<int>(_pose.size())) curPose = 0;
    ShowPose(curPose);
    prefs(*this).setInt(keys::riderPose, curPose);
}

void PlayerPose::BackPose() {
    if (_pose.empty()) return;
    curPose -= 1;
    // With three poses, 0 steps to -1 and wraps to 2.
    if (curPose < 0) curPose = static_cast<int>(_pose.size()) - 1;
    ShowPose(curPose);
    prefs(*this).setInt(keys::riderPose, curPose);
}

} // namespace ragride
