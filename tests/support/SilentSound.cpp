/*
 * Gives a headless engine a mixer, a clip library and an output pumped by frame time.
 */
#include "tests/support/SilentSound.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/audio/AudioSynth.h"

namespace testing_support {

namespace {

const std::vector<std::shared_ptr<const platform::AudioClip>>& synthesisedClips(int sampleRate) {
    // Kept for the whole process, one list per sample rate; an empty list means not made yet.
    // Later instances share the same immutable clips.
    static std::map<int, std::vector<std::shared_ptr<const platform::AudioClip>>> made;
    auto& clips = made[sampleRate];
    if (clips.empty()) {
        for (auto& clip : platform::synth::allClips(sampleRate))
            clips.push_back(std::make_shared<const platform::AudioClip>(std::move(clip)));
    }
    return clips;
}

} // namespace

SilentSound::SilentSound(platform::AudioMixer::Config config, bool builtIn) : mixer(config) {
    if (!builtIn) return;
    for (auto& clip : synthesisedClips(mixer.sampleRate()))
        clips.add(clip);
}

void SilentSound::attachSound(platform::Engine& engine, platform::FrameLoop& loop) {
    engine.provide(mixer);
    engine.provide(clips);
    // The hook keeps `this` and a reference to the engine, so both must outlive the loop's last
    // frame.
    loop.stages().afterFrame = [this, &engine] { output.pump(engine.time().realFrameTime); };
}

} // namespace testing_support
