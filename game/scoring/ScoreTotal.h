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

    platform::Ref<GameController> _gController; // the scene's score bank
    int _totalScore = 0;                        // the total last read from the bank
    int _currentScore = 0;                      // the run score last read from the bank
    platform::Ref<platform::Text> _txt;         // the label on the same object
    std::string score_space;                    // the text last shown, digits grouped by spaces
    int _scoreLenght2 = 0;                      // texts longer than this are grouped
    int _scoreLenght1 = 0;                      // length of the last ungrouped text
    bool isCurrentScore = false;                // show the run score instead of the total

    void onSetUp() override;
    void onFrame(float frameTime) override;
};

} // namespace ragride
