// Fuzz target: a WAV file from the assets' sounds folder. A clip that is read must hold whole frames
// of samples within [-1, 1].
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<unsigned char> bytes(data, data + size);
    std::string error;
    auto clip = platform::AudioClip::fromWavBytes(bytes, "fuzz.wav", error);
    if (!clip) {
        if (error.empty()) fuzz::broken("a refused clip without a reason");
        return 0;
    }
    if (clip->channels() < 1 || clip->channels() > 2 || clip->sampleRate() <= 0) fuzz::broken("a bad format");
    if (clip->samples().size() != clip->frames() * static_cast<std::size_t>(clip->channels()))
        fuzz::broken("a part frame");
    for (float s : clip->samples()) {
        if (!(s >= -1.0f && s <= 1.0f)) fuzz::broken("a sample out of range");
    }
    return 0;
}
