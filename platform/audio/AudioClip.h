// A sound in memory: interleaved float samples in [-1, 1] at a sample rate, mono or stereo. Clips
// are immutable once made and shared between the library and the voices that play them.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class AudioClip {
public:
    AudioClip() = default;
    // `samples` holds frames × channels values, channel by channel within each frame.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return channels_ > 0 ? samples_.size() / channels_ : 0; }
    double duration() const { return sampleRate_ > 0 ? static_cast<double>(frames()) / sampleRate_ : 0; }
    const std::vector<float>& samples() const { return samples_; }
    float sample(std::size_t frame, int channel) const { return samples_[frame * channels_ + channel]; }

    // Reads a RIFF/WAVE file: PCM 8, 16, 24 or 32 bit, or 32-bit float, mono or stereo. On failure
    // returns nothing and sets `error` to a line that names the file and what is wrong with it.
    static std::optional<AudioClip> fromWav(const std::filesystem::path& path, std::string& error);
    // The same from bytes already in memory; `name` is used for the clip and in errors.
    static std::optional<AudioClip> fromWavBytes(const std::vector<unsigned char>& bytes,
                                                 const std::string& name, std::string& error);
    // Writes the clip as 16-bit PCM; returns "" or an error line.
    std::string writeWav(const std::filesystem::path& path) const;

private:
    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::vector<float> samples_;
};

} // namespace platform
