// The scene's cries and explosion sound: a figure's first hit plays one cry picked at random, and
// every TNT item takes its explosion sound from here.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace ragride {

class SoundManager : public platform::Behaviour<SoundManager> {
public:
    static constexpr const char* kTypeName = "SoundManager";
    static void describe(platform::Describe<SoundManager>& d);

    std::vector<std::string> _audioCry; // clip names of the scene's clip library
    std::string _boom;                  // the explosion clip every TNT item takes

    // Puts one of the cries, chosen uniformly at random, on `_audio` and plays it.
    void PlayCry(platform::AudioSource& _audio);
};

} // namespace ragride
