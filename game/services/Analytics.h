// The game's hook points for reports: the level and style of the game scene for reports, and three
// operations for a bought animation, bought items and a gameplay event, which report nothing and
// which nothing calls yet.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace ragride {

class Analytics : public platform::Behaviour<Analytics> {
public:
    static constexpr const char* kTypeName = "Analytics";
    static void describe(platform::Describe<Analytics>& d);

    std::string sceneName;  // the scene's name for reports
    int _level = 0;         // the level for reports, counted from 1
    int _style = 0;         // the visual style: 0 classic, 1 retro
    std::string _styleName; // "Classic" or "Retro"

    void BuyAnimation(const std::string& _name);
    void BuyItems(const std::string& _name);
    void EventGame(const std::string& _name);

    void onSetUp() override;
};

} // namespace ragride
