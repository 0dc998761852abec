/*
 * Each frame copies both scores from the controller found at set-up, picks one by the flag, turns
 * it into text and writes that to the label. Without a controller the last copied numbers stay in
 * use, and without a label the text is still built.
 */
#include "game/scoring/ScoreTotal.h"

#include "game/scoring/GameController.h"
#include "game/scoring/SpaceString.h"
#include "platform/core/Scene.h"

namespace ragride {

void ScoreTotal::describe(platform::Describe<ScoreTotal>& d) {
    d.field("_gController", &ScoreTotal::_gController)
        .field("_totalScore", &ScoreTotal::_totalScore)
        .field("_currentScore", &ScoreTotal::_currentScore)
        .field("_txt", &ScoreTotal::_txt)
        .field("score_space", &ScoreTotal::score_space)
        .field("_scoreLenght2", &ScoreTotal::_scoreLenght2)
        .field("_scoreLenght1", &ScoreTotal::_scoreLenght1)
        .field("isCurrentScore", &ScoreTotal::isCurrentScore);
}

void ScoreTotal::onSetUp() {
    _gController = scene().findFirst<GameController>();
    _txt = object().get<platform::Text>();
}

void ScoreTotal::onFrame(float) {
    if (_gController) {
        _totalScore = _gController->totalScore;
        _currentScore = _gController->currentScore;
    }
    score_space = std::to_string(isCurrentScore ? _currentScore : _totalScore);
    _scoreLenght1 = static_cast<int>(score_space.size());
    // With _scoreLenght2 at 4, 1234 stays as it is, because 4 is not more than 4, and 12345
    // becomes 12 345.
    if (_scoreLenght1 > _scoreLenght2) score_space = SpaceString(score_space);
    if (_txt) _txt->text = score_space;
}

} // namespace ragride
