/*
 * Finds the audio source on its own object at set-up and plays the click through it; the cancel
 * handler changes no state.
 */
#include "game/shop/BuyLevel.h"

namespace ragride {

void BuyLevel::describe(platform::Describe<BuyLevel>& d) {
    d.field("_okBuy", &BuyLevel::_okBuy)
        .field("_noBuy", &BuyLevel::_noBuy)
        .field("_panelBuy", &BuyLevel::_panelBuy)
        .field("_audio", &BuyLevel::_audio)
        .field("_clip", &BuyLevel::_clip)
        .operation("PlayClickSound", &BuyLevel::PlayClickSound)
        .operation("ButtonNo", &BuyLevel::ButtonNo);
}

void BuyLevel::onSetUp() {
    _audio = get<platform::AudioSource>();
}

void BuyLevel::PlayClickSound() {
    // Stays silent without a source or with an empty clip name.
    if (_audio && !_clip.empty()) _audio->playOnce(_clip);
}

void BuyLevel::ButtonNo() {}

} // namespace ragride
