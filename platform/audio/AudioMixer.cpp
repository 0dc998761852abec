/*
 * Mixes a fixed pool of voices into stereo float frames, or moves them on in time without making
 * sound. play finds a slot and apply turns settings into targets, which runVoice glides towards
 * frame by frame for both render and advance. A handle pairs a slot with its generation, so it
 * goes stale as soon as its voice ends, is stopped or loses the slot. Once the mixer is built,
 * calls that touch voices or the global volume hold mutex_, so they may come from other threads
 * than render.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A gain or pitch this close to its target is set to it, so glides end exactly.
constexpr float kSnap = 1e-4f;
// Below this pitch a voice is held still; a held sample would be a constant offset, so it fades out
// until the pitch comes back.
constexpr float kStillPitch = 1e-3f;
constexpr float kGainGlideSeconds = 0.004f;
constexpr float kPitchGlideSeconds = 0.012f;
constexpr float kReleaseSeconds = 0.005f;
// The limiter passes everything below the knee untouched and bends the rest smoothly towards 1.
constexpr float kKnee = 0.8f;

// Each step covers a fixed share of what is left, which alone would only creep up on the target;
// the snap ends it.
float approach(float value, float target, float factor) {
    float next = value + (target - value) * factor;
    return std::fabs(target - next) < kSnap ? target : next;
}

// The bend leaves the knee with slope 1, so there is no corner: 1 becomes 0.8 + 0.2 * tanh(1),
// about 0.95.
float softClip(float x) {
    float a = std::fabs(x);
    if (a <= kKnee) return x;
    float bent = kKnee + (1 - kKnee) * std::tanh((a - kKnee) / (1 - kKnee));
    return x < 0 ? -bent : bent;
}

// Four-point cubic Hermite (Catmull-Rom) between x0 and x1; at t = 0 it is exactly x0.
float interpolate(float xm1, float x0, float x1, float x2, float t) {
    float c1 = 0.5f * (x1 - xm1);
    float c2 = xm1 - 2.5f * x0 + 2 * x1 - 0.5f * x2;
    float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    return ((c3 * t + c2) * t + c1) * t + x0;
}

// Share of the gap to close per frame: 0.004 s at 48000 Hz is 192 frames, so about 0.0052.
float glideFactor(float seconds, int rate) {
    return 1 - std::exp(-1.0f / (seconds * static_cast<float>(rate)));
}

} // namespace

// One slot of the pool. The clip pointer is a plain one: the owners_ entry of the same index keeps
// the clip alive.
struct AudioMixer::Voice {
    enum class State { Free, Playing, Releasing };

    const AudioClip* clip = nullptr;
    State state = State::Free;
    std::uint32_t generation = 1;
    std::uint64_t order = 0; // when it started, for choosing among equals
    double position = 0;     // in clip frames
    float step = 1;          // clip frames per output frame
    float stepTarget = 1;
    float gain = 0;
    float gainTarget = 0;
    bool loop = false;
    int priority = 128;
    int releaseLeft = 0;

    void end() {
        state = State::Free;
        ++generation;
    }
};

AudioMixer::AudioMixer() : AudioMixer(Config{}) {}

// The limits come first because the sizes and factors below derive from them. A release of at
// least 1 frame keeps the fade's divisor above 0.
AudioMixer::AudioMixer(Config config) : config_(config) {
    config_.sampleRate = std::max(config_.sampleRate, 1000);
    config_.voices = std::max(config_.voices, 1);
    voices_.resize(config_.voices);
    owners_.resize(config_.voices);
    smoothing_ = glideFactor(kGainGlideSeconds, config_.sampleRate);
    pitchSmoothing_ = glideFactor(kPitchGlideSeconds, config_.sampleRate);
    releaseFrames_ = std::max(1, static_cast<int>(kReleaseSeconds * config_.sampleRate));
}

AudioMixer::~AudioMixer() = default;

// The caller must hold mutex_. A releasing voice counts as gone, though it can still be heard
// fading.
AudioMixer::Voice* AudioMixer::find(VoiceHandle h) {
    if (h.slot >= voices_.size()) return nullptr;
    Voice& v = voices_[h.slot];
    return v.state == Voice::State::Playing && v.generation == h.generation ? &v : nullptr;
}

const AudioMixer::Voice* AudioMixer::find(VoiceHandle h) const {
    return const_cast<AudioMixer*>(this)->find(h);
}

// Prefers a free slot, then the first releasing one, then the playing voice with the highest
// priority number, oldest first among equals. That one gives way only if its number is no lower
// than the request's: with every voice at 100, a request at 128 gets ~0u and is not played.
std::uint32_t AudioMixer::pickSlot(int priority) {
    std::uint32_t releasing = ~0u, victim = ~0u;
    for (std::uint32_t i = 0; i < voices_.size(); ++i) {
        const Voice& v = voices_[i];
        if (v.state == Voice::State::Free) return i;
        if (v.state == Voice::State::Releasing) {
            if (releasing == ~0u) releasing = i;
            continue;
        }
        if (victim == ~0u || v.priority > voices_[victim].priority ||
            (v.priority == voices_[victim].priority && v.order < voices_[victim].order))
            victim = i;
    }
    if (releasing != ~0u) return releasing;
    if (victim != ~0u && voices_[victim].priority >= priority) return victim;
    return ~0u;
}

void AudioMixer::apply(Voice& v, const VoiceSettings& s, bool immediately) {
    float pitch = std::clamp(std::isfinite(s.pitch) ? s.pitch : 1.0f, 0.0f, kMaxPitch);
    float volume = std::clamp(std::isfinite(s.volume) ? s.volume : 0.0f, 0.0f, 1.0f);
    // A 22050 Hz clip at pitch 1 in a 44100 Hz mix steps 0.5 clip frames per output frame.
    v.stepTarget = pitch < kStillPitch ? 0
                                       : pitch * static_cast<float>(v.clip->sampleRate()) /
                                             static_cast<float>(config_.sampleRate);
    v.gainTarget = s.muted || pitch < kStillPitch ? 0 : volume;
    v.loop = s.loop;
    v.priority = std::clamp(s.priority, kMinPriority, kMaxPriority);
    // A new voice must not glide from the gain and step its slot was left with.
    if (immediately) {
        v.step = v.stepTarget;
        v.gain = v.gainTarget;
    }
}

VoiceHandle AudioMixer::play(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
    if (!clip || clip->frames() == 0 || clip->sampleRate() <= 0 || clip->channels() < 1) return {};
    if (prepareOnPlay_) clip->samples(); // made here, before the device's thread can reach it
    std::lock_guard lock(mutex_);
    std::uint32_t slot = pickSlot(std::clamp(settings.priority, kMinPriority, kMaxPriority));
    if (slot == ~0u) return {};
    Voice& v = voices_[slot];
    // Makes handles to the slot's previous voice stale, also when it was cut off while playing.
    ++v.generation;
    v.clip = clip.get();
    // Moved only after get() above; the previous clip is let go here, under the lock, when render
    // can't be reading it.
    owners_[slot] = std::move(clip);
    v.state = Voice::State::Playing;
    v.order = ++starts_;
    v.position = 0;
    v.releaseLeft = 0;
    apply(v, settings, true);
    return {slot, v.generation};
}

void AudioMixer::update(VoiceHandle h, const VoiceSettings& settings) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(h)) apply(*v, settings, false);
}

void AudioMixer::stop(VoiceHandle h) {
    std::lock_guard lock(mutex_);
    if (Voice* v = find(h)) {
        // The handle goes stale at once, so isPlaying is false and updates are ignored while the
        // fade runs.
        v->state = Voice::State::Releasing;
        ++v->generation;
        v->releaseLeft = releaseFrames_;
    }
}

void AudioMixer::stopAll() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.state != Voice::State::Playing) continue;
        v.state = Voice::State::Releasing;
        ++v.generation;
        v.releaseLeft = releaseFrames_;
    }
}

bool AudioMixer::isPlaying(VoiceHandle h) const {
    std::lock_guard lock(mutex_);
    return find(h) != nullptr;
}

double AudioMixer::position(VoiceHandle h) const {
    std::lock_guard lock(mutex_);
    const Voice* v = find(h);
    return v ? v->position / v->clip->sampleRate() : -1.0;
}

void AudioMixer::setGlobalVolume(float volume) {
    std::lock_guard lock(mutex_);
    // Sets the target only; render and advance glide to it, and globalVolume reports it at once.
    globalTarget_ = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
}

float AudioMixer::globalVolume() const {
    std::lock_guard lock(mutex_);
    return globalTarget_;
}

int AudioMixer::playingVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [](const Voice& v) { return v.state == Voice::State::Playing; }));
}

// With kMix false, out may be null: positions, glides and endings move on the same way but no
// sample is read.
template <bool kMix>
void AudioMixer::runVoice(Voice& v, float* out, int frames) {
    const AudioClip& clip = *v.clip;
    // Time alone needs only the clip's length: a deferred clip is not made for it.
    const float* data = kMix ? clip.samples().data() : nullptr;
    const long n = static_cast<long>(clip.frames());
    const int channels = clip.channels();
    const bool loop = v.loop;
    auto at = [&](long i, int c) -> float {
        if (i < 0 || i >= n) {
            if (!loop) return i < 0 ? data[c] : 0.0f; // silence after the end; the start held before it
            // The second % brings negatives back in: -1 with n = 100 gives 99.
            i = ((i % n) + n) % n;
        }
        return data[i * channels + c];
    };

    for (int f = 0; f < frames; ++f) {
        if (v.gain != v.gainTarget) v.gain = approach(v.gain, v.gainTarget, smoothing_);
        if (v.step != v.stepTarget) v.step = approach(v.step, v.stepTarget, pitchSmoothing_);
        float envelope = 1;
        if (v.state == Voice::State::Releasing) {
            if (v.releaseLeft <= 0) {
                v.state = Voice::State::Free;
                return;
            }
            // Falls in a straight line from 1 on the first frame to 1 / releaseFrames_ on the
            // last.
            envelope = static_cast<float>(v.releaseLeft--) / static_cast<float>(releaseFrames_);
        }
        float gain = v.gain * envelope;
        // A silent voice skips the mixing but still moves on below, so it comes back at the right
        // place.
        if (kMix && gain > 0) {
            long i0 = static_cast<long>(v.position);
            float t = static_cast<float>(v.position - static_cast<double>(i0));
            float left, right;
            if (i0 >= 1 && i0 + 2 < n) { // away from the ends: nothing to wrap or pad
                const float* p = data + (i0 - 1) * channels;
                left = interpolate(p[0], p[channels], p[2 * channels], p[3 * channels], t);
                right = channels == 1
                            ? left
                            : interpolate(p[1], p[channels + 1], p[2 * channels + 1], p[3 * channels + 1], t);
            } else {
                left = interpolate(at(i0 - 1, 0), at(i0, 0), at(i0 + 1, 0), at(i0 + 2, 0), t);
                right = channels == 1
                            ? left
                            : interpolate(at(i0 - 1, 1), at(i0, 1), at(i0 + 1, 1), at(i0 + 2, 1), t);
            }
            out[2 * f] += left * gain;
            out[2 * f + 1] += right * gain;
        }
        v.position += v.step;
        if (v.position >= static_cast<double>(n)) {
            if (loop) {
                // Keeps the overshoot so the loop stays in time: 99.5 + 1.25 with n = 100 goes on
                // at 0.75.
                v.position = std::fmod(v.position, static_cast<double>(n));
            } else {
                // A releasing voice had its generation raised when it was stopped; just the
                // playing one still needs that.
                if (v.state == Voice::State::Playing) {
                    v.end();
                } else {
                    v.state = Voice::State::Free;
                }
                return;
            }
        }
    }
}

void AudioMixer::render(float* out, int frames) {
    if (frames <= 0) return;
    std::fill(out, out + static_cast<std::size_t>(frames) * kChannels, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.state != Voice::State::Free) runVoice<true>(v, out, frames);
    }
    // The limiter works on the sum of all voices, after the global gain.
    for (int f = 0; f < frames; ++f) {
        globalGain_ = approach(globalGain_, globalTarget_, smoothing_);
        out[2 * f] = softClip(out[2 * f] * globalGain_);
        out[2 * f + 1] = softClip(out[2 * f + 1] * globalGain_);
    }
}

void AudioMixer::advance(int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.state != Voice::State::Free) runVoice<false>(v, nullptr, frames);
    }
    // The global glide settles on its target and stays there, as render's does.
    for (int f = 0; f < frames && globalGain_ != globalTarget_; ++f)
        globalGain_ = approach(globalGain_, globalTarget_, smoothing_);
}

} // namespace platform
