/*
 * Shows the banked total and turns the menu's buttons into stored settings and scene loads. Set-up
 * takes the total from the store and looks up the bank; from then on each frame copies the bank's
 * figure, and without a bank the stored one stays on show. A new game hands its level to the game
 * scene through the store, so the write comes before the load.
 */
#include "game/menus/MainMenu.h"

#include "game/Prefs.h"
#include "game/SceneIndex.h"
#include "game/scoring/GameController.h"

namespace ragride {

void MainMenu::describe(platform::Describe<MainMenu>& d) {
    d.field("totalScore", &MainMenu::totalScore)
        .field("_txtScore", &MainMenu::_txtScore)
        .field("_sfxClick", &MainMenu::_sfxClick)
        .field("_audio", &MainMenu::_audio)
        .operation("NewGame", &MainMenu::NewGame)
        .operation("LoadLevel", &MainMenu::LoadLevel)
        .operation("ChangeStyle", &MainMenu::ChangeStyle)
        .operation("PlayClickSound", &MainMenu::PlayClickSound)
        .operation("ClearSave", &MainMenu::ClearSave)
        .operation("ExitGame", &MainMenu::ExitGame);
}

void MainMenu::onSetUp() {
    _audio = get<platform::AudioSource>();
    // Without a stored total the field keeps the value it already had.
    if (prefs(*this).hasKey(keys::totalScore)) totalScore = prefs(*this).getInt(keys::totalScore);
    bank_ = scene().findFirst<GameController>();
}

void MainMenu::onFrame(float) {
    // Purchases and rewards change the total while the menu is open: the label follows the bank.
    if (bank_) totalScore = bank_->totalScore;
    if (_txtScore) _txtScore->text = "Score: " + std::to_string(totalScore);
}

void MainMenu::NewGame(int _level) {
    prefs(*this).setInt(keys::chosenLevel, _level);
    engine().loadScene(scenes::game);
}

// Takes a scene number, not a level number: LoadLevel(2) opens scene 2 and leaves the stored level
// as it was.
void MainMenu::LoadLevel(int _level) {
    engine().loadScene(_level);
}

void MainMenu::ChangeStyle(int _num) {
    prefs(*this).setInt(keys::menuStyle, _num);
}

void MainMenu::PlayClickSound() {
    if (_audio && !_sfxClick.empty()) _audio->playOnce(_sfxClick);
}

void MainMenu::ClearSave() {
    // Empties the whole store, so the chosen level, vehicle and menu style go along with the
    // total.
    prefs(*this).deleteAll();
}

void MainMenu::ExitGame() {
    engine().requestQuit();
}

} // namespace ragride
