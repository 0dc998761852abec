// The main menu's button handlers: a new game of a level, loading a scene, the style, the click
// sound, clearing all progress and quitting; and the total shown as "Score: N".
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace ragride {

class GameController;

class MainMenu : public platform::Behaviour<MainMenu> {
public:
    static constexpr const char* kTypeName = "MainMenu";
    static void describe(platform::Describe<MainMenu>& d);

    int totalScore = 0;                      // the banked total: read at set-up, then the bank's
    platform::Ref<platform::Text> _txtScore; // shows the total
    std::string _sfxClick = "click";         // a clip of the scene's sound library
    platform::Ref<platform::AudioSource> _audio;

    // Stores the level and opens the game scene at once.
    void NewGame(int _level);
    void LoadLevel(int _level);
    void ChangeStyle(int _num);
    void PlayClickSound();
    void ClearSave();
    void ExitGame();

    void onSetUp() override;
    void onFrame(float frameTime) override;

private:
    platform::Ref<GameController> bank_; // the scene's score bank, which the shop pays from
};

} // namespace ragride
