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

    bool slowMo = false; // slow motion is in effect
    bool _pause = false; // the game is paused (OnPause)
    bool finish = false; // the run reached the finish; counters and run texts stop changing
    platform::Ref<platform::SceneObject> _scoreTable; // the result table shown at the finish
    int totalScore = 0;                               // a copy of the score bank's total, for display
    int curentScore = 0;                              // the run score
    int scoreUdary = 0;                               // hit points ("udary": hits)
    int scorePerelomy = 0;                            // fracture points ("perelomy": fractures)
    int scoreBodyParts = 0;                           // body parts torn off
    int scoreInFly = 0;                               // air-time points, 30 per counted second
    float flyTime = 0;                                // seconds of counted air time, in game time
    int scorePart = 0;                                // points for torn-off parts, 4 per part
    platform::Ref<platform::Text> _txttotalScore;     // shows totalScore
    platform::Ref<platform::Text> _txtcurentScore;    // shows curentScore
    platform::Ref<platform::Text> _txtscoreUdary;     // shows scoreUdary
    platform::Ref<platform::Text> _txtscorePerelomy;  // shows scorePerelomy
    platform::Ref<platform::Text> _txtscoreBodyParts; // shows the part points and the part count
    platform::Ref<platform::Text> _txtscoreInFly;     // shows the air points and the air seconds
    platform::Ref<platform::SceneObject> _btnTurn;    // the turn button, shown while driving
    platform::Ref<platform::SceneObject> _btnPanel;   // the pre-start panel (pose and vehicle changes)
    platform::Ref<platform::SceneObject> _btnFire;    // the fire button of a vehicle with a gun
    float _slowMo = 1.7f;                             // slow-motion strength; slow motion runs at 2 minus it
    int mute = 0;                                     // the sound setting: 0 sound on, 1 sound off
    bool play = false;                                // the player has started driving in this run
    bool isMainMenu = false;                          // this is the menu scene's manager
    platform::Ref<LevelManager> _levelManager;        // the scene's level spawner, if any
    platform::Ref<TransportManager> _transport;       // the scene's vehicle spawner, if any
    int curLevel = 0;                                 // index of the level built
    int curTransport = 0;                             // index of the vehicle built
    platform::Ref<GameController> _gController;       // the score bank on the same object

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
