// The in-game menu's button handlers: back to the menu, the same level again, the next level, pause
// of the bank, the click sound and quitting.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ragride {

class PushBadge;

class GameMenu : public platform::Behaviour<GameMenu> {
public:
    static constexpr const char* kTypeName = "GameMenu";
    static void describe(platform::Describe<GameMenu>& d);

    std::string _sfxClick; // a clip of the scene's sound library
    platform::Ref<platform::AudioSource> _audio;
    platform::Ref<platform::SceneObject>
        _btnNext; // the result table's next-level button; hidden on the last level
    // The levels' shop badge: a level it sells is next only once bought. Without it every level is open.
    platform::Ref<PushBadge> _levelShop;

    void BackMenu();
    // The stored level is still the current one, so the same level opens afresh.
    void RestartGame();
    // The level after the one built, when there is one and it is not locked in the shop.
    void NextLevel();
    void ResumeGame(bool _on);
    void PlayClickSound();
    void ExitGame();

    void onSetUp() override;
};

} // namespace ragride
