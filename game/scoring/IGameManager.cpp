#include "game/scoring/IGameManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/Prefs.h"
#include "game/levels/LevelManager.h"
#include "game/levels/PlayerPose.h"
#include "game/levels/TransportManager.h"
#include "game/scoring/GameController.h"
#include "platform/audio/AudioMixer.h"

namespace ragride {

namespace {
constexpr float kNormalStep = 0.02f;
constexpr float kSlowMotionSeconds = 0.5f;
// A stored strength of 2 or more would stop or reverse time: the strength is held below 2, so slow
// motion never runs slower than a twentieth of normal speed.
constexpr float kStrongest = 1.95f;
constexpr float kDefaultStrength = 1.7f;

float heldStrength(float s) {
    if (!std::isfinite(s)) return kDefaultStrength;
    return std::min(s, kStrongest);
}

void show(const platform::Ref<platform::SceneObject>& object, bool visible) {
    if (object) object->setActive(visible);
}
void setText(const platform::Ref<platform::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}
} // namespace

void IGameManager::describe(platform::Describe<IGameManager>& d) {
    d.field("slowMo", &IGameManager::slowMo)
        .field("_pause", &IGameManager::_pause)
        .field("finish", &IGameManager::finish)
        .field("_scoreTable", &IGameManager::_scoreTable)
        .field("totalScore", &IGameManager::totalScore)
        .field("curentScore", &IGameManager::curentScore)
        .field("scoreUdary", &IGameManager::scoreUdary)
        .field("scorePerelomy", &IGameManager::scorePerelomy)
        .field("scoreBodyParts", &IGameManager::scoreBodyParts)
        .field("scoreInFly", &IGameManager::scoreInFly)
        .field("flyTime", &IGameManager::flyTime)
        .field("scorePart", &IGameManager::scorePart)
        .field("_txttotalScore", &IGameManager::_txttotalScore)
        .field("_txtcurentScore", &IGameManager::_txtcurentScore)
        .field("_txtscoreUdary", &IGameManager::_txtscoreUdary)
        .field("_txtscorePerelomy", &IGameManager::_txtscorePerelomy)
        .field("_txtscoreBodyParts", &IGameManager::_txtscoreBodyParts)
        .field("_txtscoreInFly", &IGameManager::_txtscoreInFly)
        .field("_btnTurn", &IGameManager::_btnTurn)
        .field("_btnPanel", &IGameManager::_btnPanel)
        .field("_btnFire", &IGameManager::_btnFire)
        .field("_slowMo", &IGameManager::_slowMo)
        .field("mute", &IGameManager::mute)
        .field("play", &IGameManager::play)
        .field("isMainMenu", &IGameManager::isMainMenu)
        .field("_levelManager", &IGameManager::_levelManager)
        .field("_transport", &IGameManager::_transport)
        .field("curLevel", &IGameManager::curLevel)
        .field("curTransport", &IGameManager::curTransport)
        .field("_gController", &IGameManager::_gController)
        .operation("OnPause", &IGameManager::OnPause)
        .operation("AddCar", &IGameManager::AddCar)
        .operation("NextPose", &IGameManager::NextPose)
        .operation("BackPose", &IGameManager::BackPose)
        .operation("ClearSave", &IGameManager::ClearSave)
        .operation("PlaySlowMo", &IGameManager::PlaySlowMo)
        // The bones copy the level and vehicle indices from the manager at their own set-up, and the
        // manager copies the total from the bank at its set-up: bank first, then manager, then the rest.
        .setUpPriority(-100);
}

void IGameManager::onCreate() {
    show(_btnFire, false);
    show(_btnPanel, true);
    _gController = object().get<GameController>();
}

void IGameManager::onSetUp() {
    if (_gController) totalScore = _gController->totalScore;
    show(_scoreTable, false);

    auto& store = prefs(*this);
    if (store.hasKey(keys::slowMotionStrength)) {
        _slowMo = heldStrength(store.getFloat(keys::slowMotionStrength));
    } else {
        _slowMo = kDefaultStrength;
        store.setFloat(keys::slowMotionStrength, kDefaultStrength);
    }

    if (store.hasKey(keys::soundOff)) mute = store.getInt(keys::soundOff);
    if (auto* mixer = engine().find<platform::AudioMixer>()) {
        if (mute == 0) mixer->setGlobalVolume(1);
        if (mute == 1) mixer->setGlobalVolume(0);
    }

    show(_btnTurn, false);

    _levelManager = scene().findFirst<LevelManager>();
    _transport = scene().findFirst<TransportManager>();
    if (_levelManager) curLevel = _levelManager->curLevel;
}

void IGameManager::onFrame(float) {
    if (_transport) curTransport = _transport->curPlayer;
    if (play) {
        show(_btnTurn, true);
        show(_btnPanel, false);
    }
    if (!finish) refreshScore();

    // The total follows the bank also after the finish, so a rewarded doubling shows at once.
    if (_gController) totalScore = _gController->totalScore;
    setText(_txttotalScore, std::to_string(totalScore));

    platform::Time& t = time();
    if (_pause) {
        t.setTimeScale(0);
    } else if (!slowMo || isMainMenu) {
        t.setTimeScale(1);
        t.setFixedStep(kNormalStep);
    } else {
        t.setTimeScale(slowMotionScale());
        t.setFixedStep(kNormalStep * t.timeScale);
    }
}

void IGameManager::refreshScore() {
    scorePart = 4 * scoreBodyParts;
    // The air points are last frame's: the run score catches up one frame after a landing. A hit
    // can score up to the largest int (a level number far past the last level), so the sum holds
    // there rather than wrap round.
    curentScore =
        saturatingAdd(saturatingAdd(saturatingAdd(scoreUdary, scorePart), scorePerelomy), scoreInFly);
    scoreInFly = static_cast<int>(flyTime * 30);
    if (_gController) totalScore = _gController->totalScore;

    setText(_txttotalScore, std::to_string(totalScore));
    setText(_txtcurentScore, std::to_string(curentScore));
    setText(_txtscoreUdary, std::to_string(scoreUdary));
    setText(_txtscorePerelomy, std::to_string(scorePerelomy));
    setText(_txtscoreBodyParts,
            std::to_string(scorePart) + " (" + std::to_string(scoreBodyParts) + " parts)");
    setText(_txtscoreInFly,
            std::to_string(scoreInFly) + " (" + std::to_string(static_cast<int>(flyTime)) + " sec.)");
}

float IGameManager::slowMotionScale() const {
    return 1 - (heldStrength(_slowMo) - 1);
}

void IGameManager::OnPause(bool _on) {
    _pause = _on;
}

void IGameManager::AddCar() {
    if (!_transport) return;
    _transport->AddCarPose(prefs(*this).getInt(keys::chosenVehicle));
}

void IGameManager::NextPose() {
    AddCar();
    if (_transport && _transport->curCar) {
        if (auto* pose = _transport->curCar->componentInChildren<PlayerPose>()) pose->NextPose();
    }
}

void IGameManager::BackPose() {
    AddCar();
    if (_transport && _transport->curCar) {
        if (auto* pose = _transport->curCar->componentInChildren<PlayerPose>()) pose->BackPose();
    }
}

void IGameManager::ClearSave() {
    prefs(*this).deleteAll();
}

void IGameManager::PlaySlowMo() {
    if (slowMo) return;
    startSequence(SlowMo());
}

platform::Sequence IGameManager::SlowMo() {
    slowMo = true;
    co_await wait(kSlowMotionSeconds);
    // The menu's manager never changes the time scale, so its flag may stay raised.
    if (!isMainMenu) slowMo = false;
}

} // namespace ragride
