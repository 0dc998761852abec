#include "game/menus/GameMenu.h"

#include "game/scoring/GameController.h"
#include "platform/core/Engine.h"

namespace ragride {

namespace {
constexpr int kMenuScene = 1;
constexpr int kGameScene = 2;
} // namespace

void GameMenu::describe(platform::Describe<GameMenu>& d) {
    d.field("_sfxClick", &GameMenu::_sfxClick)
        .field("_audio", &GameMenu::_audio)
        .operation("BackMenu", &GameMenu::BackMenu)
        .operation("RestartGame", &GameMenu::RestartGame)
        .operation("ResumeGame", &GameMenu::ResumeGame)
        .operation("PlayClickSound", &GameMenu::PlayClickSound)
        .operation("ExitGame", &GameMenu::ExitGame);
}

void GameMenu::onSetUp() {
    _audio = get<platform::AudioSource>();
}

void GameMenu::BackMenu() {
    engine().loadScene(kMenuScene);
}

void GameMenu::RestartGame() {
    engine().loadScene(kGameScene);
}

void GameMenu::ResumeGame(bool _on) {
    if (auto* bank = scene().findFirst<GameController>()) bank->_pause = _on;
}

void GameMenu::PlayClickSound() {
    if (_audio && !_sfxClick.empty()) _audio->playOnce(_sfxClick);
}

void GameMenu::ExitGame() {
    engine().requestQuit();
}

} // namespace ragride
