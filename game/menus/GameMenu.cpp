/*
 * Serves the in-game menu's buttons with scene loads, a pause flag, a click sound and a quit
 * request. Whether a next level exists is decided in one helper, asked at set-up to hide the
 * button and again when it is pressed. The level to play travels to the game scene through the
 * store: NextLevel writes the new number before loading, while RestartGame loads without touching
 * it.
 */
#include "game/menus/GameMenu.h"

#include "game/Prefs.h"
#include "game/SceneIndex.h"
#include "game/levels/LevelManager.h"
#include "game/scoring/GameController.h"
#include "game/shop/PushBadge.h"
#include "game/shop/ShopItems.h"
#include "platform/core/Engine.h"

namespace ragride {

namespace {

// The number of the level after the one built, or -1 when it is the last (or there is no level), or
// when the shop still sells it.
int nextLevelIndex(const GameMenu& menu) {
    auto* levels = menu.scene().findFirst<LevelManager>();
    if (!levels) return -1;
    int next = levels->curLevel + 1;
    // With three levels, curLevel 2 gives next 3, which is past the end, and curLevel -1 gives 0,
    // which is refused as well.
    if (next < 1 || static_cast<std::size_t>(next) >= levels->levels.size()) return -1;
    // An empty slot ends the search; the levels behind it are not tried.
    if (!levels->levels[static_cast<std::size_t>(next)]) return -1;
    if (PushBadge* shop = menu._levelShop.get(); shop && !isOpen(prefs(menu), kLevelItems, next, shop->price))
        return -1;
    return next;
}

} // namespace

void GameMenu::describe(platform::Describe<GameMenu>& d) {
    d.field("_sfxClick", &GameMenu::_sfxClick)
        .field("_audio", &GameMenu::_audio)
        .operation("BackMenu", &GameMenu::BackMenu)
        .field("_btnNext", &GameMenu::_btnNext)
        .field("_levelShop", &GameMenu::_levelShop)
        .operation("RestartGame", &GameMenu::RestartGame)
        .operation("NextLevel", &GameMenu::NextLevel)
        .operation("ResumeGame", &GameMenu::ResumeGame)
        .operation("PlayClickSound", &GameMenu::PlayClickSound)
        .operation("ExitGame", &GameMenu::ExitGame);
}

void GameMenu::onSetUp() {
    _audio = get<platform::AudioSource>();
    // Decided once, here: nothing in this class shows the button again later.
    if (_btnNext && nextLevelIndex(*this) < 0) _btnNext->setActive(false);
}

void GameMenu::BackMenu() {
    engine().loadScene(scenes::menu);
}

void GameMenu::RestartGame() {
    engine().loadScene(scenes::game);
}

void GameMenu::NextLevel() {
    int next = nextLevelIndex(*this);
    if (next < 0) return;
    // The number must be stored before the load, as the load itself carries no level.
    prefs(*this).setInt(keys::chosenLevel, next);
    engine().loadScene(scenes::game);
}

void GameMenu::ResumeGame(bool _on) {
    // The argument goes into the pause flag as it is, so true pauses the bank and false lets it go
    // on.
    if (auto* bank = scene().findFirst<GameController>()) bank->_pause = _on;
}

void GameMenu::PlayClickSound() {
    if (_audio && !_sfxClick.empty()) _audio->playOnce(_sfxClick);
}

void GameMenu::ExitGame() {
    engine().requestQuit();
}

} // namespace ragride
