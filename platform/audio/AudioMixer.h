// Our own software mixer: a fixed number of voices that play clips with volume, real pitch
// (resampled, so a lower pitch plays slower and lower), looping and priority, summed into
// interleaved stereo floats with a global volume and a soft limiter so a loud pile-up never wraps.
//
// The game talks to it on the main thread; an output (the sound device's thread, or the silent
// output in headless runs) pulls `render`. Every change to a playing voice — volume, pitch, mute,
// global volume — glides over a few milliseconds, because the game sets pitch every frame from the
// time scale and a jump would click.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"

namespace platform {

// Names one start of one voice; it goes stale when that voice ends, is stopped or is taken over.
struct VoiceHandle {
    std::uint32_t slot = ~0u;
    std::uint32_t generation = 0;
    explicit operator bool() const { return slot != ~0u; }
    bool operator==(const VoiceHandle&) const = default;
};

struct VoiceSettings {
    float volume = 1;
    float pitch = 1; // 1 = as recorded; 0.5 plays half as fast and an octave lower
    bool loop = false;
    bool muted = false;
    int priority = 128; // 0 (most important) .. 256 (least)

    bool operator==(const VoiceSettings&) const = default;
};

class AudioMixer {
public:
    static constexpr int kChannels = 2;
    static constexpr int kMinPriority = 0;
    static constexpr int kMaxPriority = 256;
    static constexpr float kMaxPitch = 8;

    struct Config {
        int sampleRate = 48000;
        int voices = 32;
    };

    AudioMixer();
    explicit AudioMixer(Config config);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Starts the clip on a free voice. When none is free, the least important playing voice (the
    // highest priority number, the oldest among equals) gives way if it is not more important than
    // the new sound; otherwise the new sound does not play and the handle is empty.
    VoiceHandle play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings);
    // Changes a playing voice; stale handles are ignored.
    void update(VoiceHandle voice, const VoiceSettings& settings);
    // Fades the voice out over a few milliseconds; its handle is stale at once.
    void stop(VoiceHandle voice);
    void stopAll();
    bool isPlaying(VoiceHandle voice) const;
    // Seconds into the clip (in the clip's own time), or -1 for a stale handle.
    double position(VoiceHandle voice) const;

    void setGlobalVolume(float volume);
    float globalVolume() const;

    int sampleRate() const { return config_.sampleRate; }
    int voiceCount() const { return config_.voices; }
    int playingVoices() const;

    // Mixes the next `frames` frames into `out` (frames × kChannels floats, overwritten). Safe to
    // call from the output's thread while the game changes voices.
    void render(float* out, int frames);
    // With a device pulling `render` on its own thread, a deferred clip is made when it starts
    // playing, on the game's thread, so the device never waits for one. Off, as when nothing listens,
    // a clip is made only if `render` reaches it.
    void setPrepareClipsOnPlay(bool prepare) { prepareOnPlay_ = prepare; }
    // Moves time on by `frames` frames exactly as render would (voices advance, glide, end and free
    // their slots at the same frames) without making any sound: for when nothing listens.
    void advance(int frames);

private:
    struct Voice;

    Voice* find(VoiceHandle handle);
    const Voice* find(VoiceHandle handle) const;
    std::uint32_t pickSlot(int priority);
    void apply(Voice& voice, const VoiceSettings& settings, bool immediately);
    // Plays the voice on for `frames` frames, mixing into `out` when kMix (one loop for both, so that
    // a silent run keeps time exactly as an audible one).
    template <bool kMix>
    void runVoice(Voice& voice, float* out, int frames);

    Config config_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    // Keeps each slot's clip alive; replaced only on the game's thread, so the output thread never
    // frees a clip.
    std::vector<std::shared_ptr<const AudioClip>> owners_;
    std::uint64_t starts_ = 0;
    float globalTarget_ = 1;
    float globalGain_ = 1;
    float smoothing_ = 0;      // per-frame approach factor of gains
    float pitchSmoothing_ = 0; // per-frame approach factor of pitch
    int releaseFrames_ = 0;
    bool prepareOnPlay_ = false;
};

} // namespace platform
