#include "game/ragdoll/SoundManager.h"

#include "platform/core/Random.h"

namespace ragride {

void SoundManager::describe(platform::Describe<SoundManager>& d) {
    d.field("_audioCry", &SoundManager::_audioCry).field("_boom", &SoundManager::_boom);
}

void SoundManager::PlayCry(platform::AudioSource& _audio) {
    // A scene without cries stays silent rather than picking from nothing.
    if (_audioCry.empty()) return;
    int index = random().range(0, static_cast<int>(_audioCry.size()));
    _audio.clip = _audioCry[static_cast<std::size_t>(index)];
    _audio.play();
}

} // namespace ragride
