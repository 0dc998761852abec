// The lock over one shop item's select button (its parent): shows the price, glows while the total
// covers it and, pressed, opens the scene's confirmation panel, which buys the item with the total or
// with a rewarded video. A bought item is stored under its key (`Name`, "level2") and the lock goes.
#pragma once

#include <functional>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/core/Component.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace ragride {

class BuyLevel;
class GameController;

class ButtonLevel : public platform::Behaviour<ButtonLevel> {
public:
    static constexpr const char* kTypeName = "ButtonLevel";
    static void describe(platform::Describe<ButtonLevel>& d);

    std::string Name = "level"; // the item key
    int price = 0;              // in score points
    platform::Ref<platform::Button> ok;
    platform::Ref<platform::SceneObject> _panel;
    platform::Ref<BuyLevel> _mMenu;
    platform::Ref<GameController> _gController;
    int totalScore = 0; // the bank's total, refreshed every frame while locked
    platform::Ref<platform::Button> _btn;
    platform::Ref<platform::Text> _txt; // the price
    int state = 0;                      // 1 when bought
    platform::Ref<platform::Button> _parentButton;
    bool purchased = false;
    platform::Ref<platform::Animator> _anim; // the highlight while affordable
    std::function<void()> callbackReward;    // BuyToWatch, for the rewarded video
    bool isEnoughMoney = false;

    // Opens the confirmation panel for this item.
    void ConfirmBuy();
    // Buys the item with the total.
    void Buy();
    // Unlocks the item after a watched video.
    void BuyToWatch();

    void onSetUp() override;
    void onFrame(float frameTime) override;

private:
    void setHighlight(bool on);
    void unlock();
};

} // namespace ragride
