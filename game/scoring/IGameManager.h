// The level-run manager: keeps the running score of a level run and shows it, owns the flow of game
// time (slow motion after a knock-out, the time scale and the fixed step, pause), and switches the
// in-game buttons between the pre-start state and driving.
#pragma once

#include "platform/core/Component.h"
#include "platform/ui/Text.h"

namespace ragride {

class GameController;
class LevelManager;
class TransportManager;

class IGameManager : public platform::Behaviour<IGameManager> {
public:
    static constexpr const char* kTypeName = "IGameManager";
    static void describe(platform::Describe<IGameManager>& d);

    bool slowMo = false;
    bool _pause = false;
    bool finish = false;
    platform::Ref<platform::SceneObject> _scoreTable;
    int totalScore = 0;
    int curentScore = 0;
    int scoreUdary = 0;
    int scorePerelomy = 0;
    int scoreBodyParts = 0;
    int scoreInFly = 0;
    float flyTime = 0;
    int scorePart = 0;
    platform::Ref<platform::Text> _txttotalScore;
    platform::Ref<platform::Text> _txtcurentScore;
    platform::Ref<platform::Text> _txtscoreUdary;
    platform::Ref<platform::Text> _txtscorePerelomy;
    platform::Ref<platform::Text> _txtscoreBodyParts;
    platform::Ref<platform::Text> _txtscoreInFly;
    platform::Ref<platform::SceneObject> _btnTurn;
    platform::Ref<platform::SceneObject> _btnPanel;
    platform::Ref<platform::SceneObject> _btnFire;
    float _slowMo = 1.7f;
    int mute = 0;
    bool play = false;
    bool isMainMenu = false;
    platform::Ref<LevelManager> _levelManager;
    platform::Ref<TransportManager> _transport;
    int curLevel = 0;
    int curTransport = 0;
    platform::Ref<GameController> _gController;

    // Button handlers.
    void OnPause(bool _on);
    void AddCar();
    void NextPose();
    void BackPose();
    void ClearSave();
    // Starts slow motion unless it is already running (a running one is not extended).
    void PlaySlowMo();

    void onCreate() override;
    void onSetUp() override;
    void onFrame(float frameTime) override;

    // The time scale slow motion runs at; it never stops time, whatever strength is stored.
    float slowMotionScale() const;

private:
    platform::Sequence SlowMo();
    void refreshScore();
};

} // namespace ragride
