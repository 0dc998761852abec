/*
 * Holds sound samples in memory and converts them from and to WAV. fromWav reads a whole file and
 * hands the bytes to fromWavBytes, which walks the chunks, has checkFormat vet the format and only
 * then decodes the samples to floats. A deferred clip keeps its state in a shared block that
 * samples() fills once, and copies of the clip point to the same block. writeWav goes the other
 * way through samples(), so it also makes a deferred clip.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

// frames_ counts whole frames only: 5 values in stereo give 2. It reads the size of the parameter
// before samples_ moves from it, which holds because frames_ is declared first in the class.
AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<float> samples)
    : name_(std::move(name)), sampleRate_(sampleRate), channels_(channels),
      frames_(channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0),
      samples_(std::move(samples)) {}

AudioClip AudioClip::deferred(std::string name, int sampleRate, int channels, std::size_t frames,
                              std::function<std::vector<float>()> make) {
    AudioClip clip(std::move(name), sampleRate, channels, {});
    // The constructor got an empty vector and counted 0 frames, so the promised length is set
    // here.
    clip.frames_ = channels > 0 ? frames : 0;
    clip.deferred_ = std::make_shared<Deferred>();
    clip.deferred_->make = std::move(make);
    return clip;
}

const std::vector<float>& AudioClip::samples() const {
    if (!deferred_) return samples_;
    Deferred& d = *deferred_;
    // Threads that arrive while the first is still making the samples wait here, then read the
    // finished vector. If make throws, the flag stays unset and the next read tries again.
    std::call_once(d.once, [&] {
        d.samples = d.make ? d.make() : std::vector<float>{};
        // Forces the promised length, so indexing by frames() stays in range even when make is
        // null or returns too little.
        d.samples.resize(frames_ * static_cast<std::size_t>(std::max(channels_, 0)), 0.0f);
        d.make = nullptr;
        d.made = true;
    });
    return d.samples;
}

bool AudioClip::made() const {
    return !deferred_ || deferred_->made;
}

namespace {

constexpr int kMaxSampleRate = 384000;
constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Little-endian whatever the host's byte order. The top byte is widened to unsigned first, since
// shifting 128 or more by 24 would not fit an int.
std::uint32_t readU32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t readU16(const unsigned char* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int rate = 0;
    int blockAlign = 0;
    int bits = 0;
};

// One sample of `bits` width at `p`, as a float in [-1, 1].
float decode(const unsigned char* p, const Format& f) {
    switch (f.bits) {
    case 8:
        return (static_cast<int>(p[0]) - 128) / 128.0f; // 8-bit WAV is the one unsigned width
    case 16:
        return static_cast<std::int16_t>(readU16(p)) / 32768.0f;
    case 24: {
        std::int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
        // Extends the sign by hand: bytes 00 00 80 give 8388608, less 16777216 is -8388608, which
        // decodes to -1.
        if (v & 0x800000) v -= 0x1000000;
        return v / 8388608.0f;
    }
    case 32:
        if (f.tag == kFormatFloat) {
            float v;
            std::uint32_t bits = readU32(p);
            std::memcpy(&v, &bits, sizeof v);
            return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f;
        }
        return static_cast<float>(static_cast<std::int32_t>(readU32(p)) / 2147483648.0);
    }
    return 0;
}

// Returns an empty string when the format can be decoded. Passing also means blockAlign is at
// least 1, which the frame count divides by.
std::string checkFormat(const Format& f) {
    if (f.tag != kFormatPcm && f.tag != kFormatFloat)
        return "unsupported sample format " + std::to_string(f.tag) + " (only PCM and 32-bit float)";
    if (f.channels < 1 || f.channels > 2)
        return "has " + std::to_string(f.channels) + " channels (only mono and stereo)";
    if (f.rate <= 0 || f.rate > kMaxSampleRate)
        return "has an invalid sample rate of " + std::to_string(f.rate);
    bool pcmBits = f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32;
    if (f.tag == kFormatPcm && !pcmBits)
        return "has " + std::to_string(f.bits) + "-bit samples (only 8, 16, 24 and 32)";
    if (f.tag == kFormatFloat && f.bits != 32)
        return "has " + std::to_string(f.bits) + "-bit float samples (only 32)";
    // Stereo at 16 bits must give 2 * 16 / 8 = 4; decoding steps through samples packed this
    // tightly.
    if (f.blockAlign != f.channels * f.bits / 8)
        return "has a block size of " + std::to_string(f.blockAlign) +
               " bytes that does not match its format";
    return "";
}

} // namespace

std::optional<AudioClip> AudioClip::fromWavBytes(const std::vector<unsigned char>& bytes,
                                                 const std::string& name, std::string& error) {
    auto fail = [&](const std::string& why) -> std::optional<AudioClip> {
        error = name + ": " + why;
        return std::nullopt;
    };
    const unsigned char* data = bytes.data();
    std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a WAV file (no RIFF/WAVE header)");

    std::optional<Format> format;
    const unsigned char* samples = nullptr;
    std::size_t sampleBytes = 0;
    std::size_t at = 12;
    // Chunks may come in either order and unknown ones are skipped; when a kind repeats, the last
    // wins. Fewer than 8 bytes left over can't hold a chunk header and end the walk.
    while (at + 8 <= size) {
        const unsigned char* chunk = data + at;
        std::size_t chunkSize = readU32(chunk + 4);
        std::size_t body = at + 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16 || body + chunkSize > size) return fail("format chunk is too short");
            const unsigned char* p = data + body;
            Format f;
            f.tag = readU16(p);
            f.channels = readU16(p + 2);
            // A rate above the limit is held at one past it: that fits an int and still fails
            // checkFormat.
            f.rate = static_cast<int>(std::min<std::uint32_t>(readU32(p + 4), kMaxSampleRate + 1));
            f.blockAlign = readU16(p + 12);
            f.bits = readU16(p + 14);
            if (f.tag == kFormatExtensible) {
                // The real format is the first two bytes of the sub-format identifier.
                if (chunkSize < 40) return fail("extensible format chunk is too short");
                f.tag = readU16(p + 24);
            }
            format = f;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (body + chunkSize > size)
                return fail("data chunk is cut short (declares " + std::to_string(chunkSize) + " bytes, " +
                            std::to_string(size - body) + " present)");
            samples = data + body;
            sampleBytes = chunkSize;
        }
        // Chunks are padded to an even length.
        at = body + chunkSize + (chunkSize & 1);
    }
    if (!format) return fail("has no format chunk");
    if (std::string why = checkFormat(*format); !why.empty()) return fail(why);
    if (!samples) return fail("has no data chunk");
    // Bytes of an incomplete last frame are dropped: 10 bytes at 4 a frame give 2 frames.
    std::size_t frames = sampleBytes / format->blockAlign;
    if (frames == 0) return fail("has no samples");

    int bytesPerSample = format->bits / 8;
    std::vector<float> out(frames * format->channels);
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = decode(samples + i * bytesPerSample, *format);
    return AudioClip(name, format->rate, format->channels, std::move(out));
}

std::optional<AudioClip> AudioClip::fromWav(const std::filesystem::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": cannot be opened";
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path.string() + ": read failed";
        return std::nullopt;
    }
    auto clip = fromWavBytes(bytes, path.string(), error);
    // Set only after parsing, so errors name the full path while the clip goes by its file name
    // without extension.
    if (clip) clip->name_ = path.stem().string();
    return clip;
}

namespace {

void putU32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void putU16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void putTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

} // namespace

std::string AudioClip::writeWav(const std::filesystem::path& path) const {
    if (channels_ < 1 || sampleRate_ <= 0) return path.string() + ": the clip is empty";
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples().size() * 2);
    std::vector<unsigned char> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    // The size leaves out the 8 bytes of tag and size before it: 44 of header less 8 is 36.
    putU32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    putU32(out, 16);
    putU16(out, kFormatPcm);
    putU16(out, static_cast<std::uint16_t>(channels_));
    putU32(out, static_cast<std::uint32_t>(sampleRate_));
    putU32(out, static_cast<std::uint32_t>(sampleRate_ * channels_ * 2));
    putU16(out, static_cast<std::uint16_t>(channels_ * 2));
    putU16(out, 16);
    putTag(out, "data");
    putU32(out, dataBytes);
    for (float s : samples()) {
        // Scaling by 32767 keeps 1 in range of 16 bits, where 32768 would not fit. 0.5 becomes
        // 16383.5 and rounds to 16384.
        long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        putU16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return path.string() + ": cannot be written";
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    // Closing flushes the buffer, so a failure at that point still shows in the test below.
    file.close();
    if (!file) return path.string() + ": write failed";
    return "";
}

} // namespace platform
