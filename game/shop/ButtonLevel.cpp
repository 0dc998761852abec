/*
 * Sells one item, either for points from the total or for a watched video. onFrame keeps
 * isEnoughMoney current, and ConfirmBuy uses it to word the shared panel and to wire its OK button
 * to Buy or to a rewarded video whose reward is BuyToWatch. Both purchases write to the store
 * first and change the fields only when that succeeded, so the game does not show an item as
 * bought that the store lacks.
 */
#include "game/shop/ButtonLevel.h"

#include "game/Prefs.h"
#include "game/scoring/GameController.h"
#include "game/services/Ads.h"
#include "game/shop/BuyLevel.h"
#include "game/shop/ShopItems.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace ragride {

namespace {

// The placement label of a purchase by video.
constexpr const char* kPlacement = "hghgh";

// The creation mode's figure buttons that a level bought with the total opens.
int openIconFor(const std::string& item) {
    // A result of 0 means the item opens no figure button, and Buy then leaves that key unwritten.
    if (item == "level2") return 1;
    if (item == "level4") return 2;
    if (item == "level6") return 3;
    if (item == "level8") return 4;
    return 0;
}

} // namespace

void ButtonLevel::describe(platform::Describe<ButtonLevel>& d) {
    d.field("Name", &ButtonLevel::Name)
        .field("price", &ButtonLevel::price)
        .field("ok", &ButtonLevel::ok)
        .field("_panel", &ButtonLevel::_panel)
        .field("_mMenu", &ButtonLevel::_mMenu)
        .field("_gController", &ButtonLevel::_gController)
        .field("totalScore", &ButtonLevel::totalScore)
        .field("_btn", &ButtonLevel::_btn)
        .field("_txt", &ButtonLevel::_txt)
        .field("state", &ButtonLevel::state)
        .field("_parentButton", &ButtonLevel::_parentButton)
        .field("purchased", &ButtonLevel::purchased)
        .field("_anim", &ButtonLevel::_anim)
        .field("isEnoughMoney", &ButtonLevel::isEnoughMoney)
        .operation("ConfirmBuy", &ButtonLevel::ConfirmBuy)
        .operation("Buy", &ButtonLevel::Buy)
        .operation("BuyToWatch", &ButtonLevel::BuyToWatch);
}

void ButtonLevel::onSetUp() {
    platform::Ref<ButtonLevel> self = this;
    // The advertising facade may hold this callback beyond the button's life, so it captures a
    // weak link and does nothing once the button is gone.
    callbackReward = [self] {
        if (self) self->BuyToWatch();
    };
    _gController = scene().findFirst<GameController>();
    _mMenu = scene().findFirst<BuyLevel>();
    if (_mMenu) {
        ok = _mMenu->_okBuy;
        _panel = _mMenu->_panelBuy;
    }
    _btn = get<platform::Button>();
    for (auto& child : object().children()) {
        // The first match wins: later children are searched only for what is still not found.
        if (!_txt) _txt = child->componentInChildren<platform::Text>(true);
        if (!_anim) _anim = child->componentInChildren<platform::Animator>(true);
    }
    setHighlight(false);
    if (platform::SceneObject* parent = object().parent()) _parentButton = parent->get<platform::Button>();
    // Locked before the stored state is read, because unlock below may open it again.
    if (_parentButton) _parentButton->interactable = false;
    if (_txt) _txt->text = std::to_string(price);
    auto& store = prefs(*this);
    // A missing key leaves the state as it was set before, and only exactly 1 counts as bought.
    if (store.hasKey(Name)) state = store.getInt(Name);
    if (state == 1) unlock();
}

void ButtonLevel::onFrame(float) {
    // Hides an item found bought at set-up or earned by video, since neither unlock nor BuyToWatch
    // hides it; Buy does so itself.
    if (purchased) {
        object().setActive(false);
        return;
    }
    if (_gController) totalScore = _gController->totalScore;
    // Pressable even when the total is too small, because the press then offers a video instead.
    if (_btn) _btn->interactable = true;
    // An exact match is enough: at a price of 500, a total of 500 can buy and 499 cannot.
    isEnoughMoney = totalScore >= price;
    setHighlight(isEnoughMoney);
}

void ButtonLevel::setHighlight(bool on) {
    if (!_anim) return;
    // Off means gone, not frozen half-way through a glow.
    _anim->setEnabled(on);
    // When the animator sits on this same object only the component is switched; deactivating the
    // object would take the button away with it.
    if (&_anim->object() != &object()) _anim->object().setActive(on);
}

// Changes memory only, so the purchase must already be in the store when this is called.
void ButtonLevel::unlock() {
    state = 1;
    purchased = true;
    if (_parentButton) _parentButton->interactable = true;
}

void ButtonLevel::ConfirmBuy() {
    if (!_panel || !ok) {
        log().info("ButtonLevel " + object().path() + ": the scene has no confirmation panel");
        return;
    }
    _panel->setActive(true);
    if (auto* question = _panel->componentInChildren<platform::Text>(true))
        question->text = isEnoughMoney ? "Buy?" : "Watch video?";
    // The panel is shared: its OK button does what the latest confirmation asked, nothing else.
    ok->clicked.clear();
    platform::Ref<ButtonLevel> self = this;
    platform::Ref<BuyLevel> panel = _mMenu;
    // The route is fixed at this moment: a total that changes while the panel is open does not
    // turn a video offer into a purchase, or the reverse.
    if (isEnoughMoney) {
        ok->clicked.add([self] {
            if (self) self->Buy();
        });
    } else {
        ok->clicked.add([self] {
            if (self) Ads::Instance(self->scene()).ShowRewardedVideo(kPlacement, self->callbackReward);
        });
    }
    ok->clicked.add([panel] {
        if (panel) panel->PlayClickSound();
    });
}

void ButtonLevel::Buy() {
    // The total as it is now, not as the panel saw it: a stale "Buy?" must not take it below zero.
    int total = _gController ? _gController->totalScore : totalScore;
    // Refuses silently when already bought, when the price is negative, which would raise the
    // total, or when the total is short. At a price of 300, a total of 250 stops here and a total
    // of 300 goes on and leaves 0.
    if (purchased || price < 0 || total < price) return;
    int left = total - price;
    // The item and the total it was paid from are stored together or not at all.
    std::vector<platform::PreferencesStore::Entry> writes{{Name, 1}, {keys::totalScore, left}};
    // The entry joins the same write as the item, so "level4" stores its own 1, the new total and
    // figure button 2 together.
    if (int icon = openIconFor(Name)) writes.push_back({keys::highestFigureButton, icon});
    if (!prefs(*this).setAll(writes)) {
        log().info("ButtonLevel: " + Name + " could not be stored; nothing was bought");
        return;
    }
    unlock();
    // The bank must get the stored value too, or the next onFrame would copy the old total back
    // and the item would seem unpaid.
    if (_gController) _gController->totalScore = left;
    totalScore = left;
    object().setActive(false);
    if (_panel) _panel->setActive(false);
    refreshBadges(scene());
}

// Checks neither price nor total, since the video is the payment, and leaves the total alone. The
// object itself goes at its next onFrame, which sees purchased.
void ButtonLevel::BuyToWatch() {
    if (!prefs(*this).setInt(Name, 1)) {
        log().info("ButtonLevel: " + Name + " could not be stored; it stays locked");
        return;
    }
    unlock();
    if (_panel) _panel->setActive(false);
    refreshBadges(scene());
}

} // namespace ragride
