// Shows the banked total (or the run score) on its text label, with the digits grouped by spaces.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace ragride {

class GameController;

class ScoreTotal : public platform::Behaviour<ScoreTotal> {
public:
    static constexpr const char* kTypeName = "ScoreTotal";
    static void describe(platform::Describe<ScoreTotal>& d);

    platform::Ref<GameController> _gController;
    int _totalScore = 0;
    int _currentScore = 0;
    platform::Ref<platform::Text> _txt;
    std::string score_space;
    int _scoreLenght2 = 0;
    int _scoreLenght1 = 0;
    bool isCurrentScore = false;

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

} // namespace ragride
