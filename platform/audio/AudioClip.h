// A sound in memory: interleaved float samples in [-1, 1] at a sample rate, mono or stereo. Clips
// are immutable once made and shared between the library and the voices that play them. A clip can
// also be deferred: its length is known at once and its samples are made the first time something
// reads them, so a run that only needs to know when a sound ends (nothing mixes it) never makes them.
#pragma once

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    AudioClip() = default;
    // `samples` holds frames × channels values, channel by channel within each frame.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);
    // A clip of `frames` frames whose samples `make` returns when they are first read (once, whichever
    // thread reads first; copies share them). What `make` returns is cut or padded with silence to
    // the length given here.
    static AudioClip deferred(std::string name, int sampleRate, int channels, std::size_t frames,
                              std::function<std::vector<float>()> make);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    double duration() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0; }
    // Makes a deferred clip's samples if nothing has yet.
    const std::vector<float>& samples() const;
    float sample(std::size_t frame, int channel) const { return samples()[frame * channels_ + channel]; }
    // False for a deferred clip whose samples nothing has read yet.
    bool made() const;

    // Reads a RIFF/WAVE file: PCM 8, 16, 24 or 32 bit, or 32-bit float, mono or stereo. On failure
    // returns nothing and sets `error` to a line that names the file and what is wrong with it.
    static std::optional<AudioClip> fromWav(const std::filesystem::path& path, std::string& error);
    // The same from bytes already in memory; `name` is used for the clip and in errors.
    static std::optional<AudioClip> fromWavBytes(const std::vector<unsigned char>& bytes,
                                                 const std::string& name, std::string& error);
    // Writes the clip as 16-bit PCM; returns "" or an error line.
    std::string writeWav(const std::filesystem::path& path) const;

private:
    struct Deferred {
        std::once_flag once;
        std::function<std::vector<float>()> make;
        std::vector<float> samples;
        std::atomic<bool> made = false;
    };

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    std::vector<float> samples_;
    std::shared_ptr<Deferred> deferred_;
};

} // namespace platform
