/*
 * Checks reading and writing of WAV data by decoding files that are mostly built byte by byte in
 * memory. The builder starts with a header and appends chunks; its format and data methods return
 * the builder, so a file reads as one chained expression. Valid files are compared sample by
 * sample with exact floats, and broken ones must yield no clip and an error that names both file
 * and reason. The last test goes through a real file in a temporary directory.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSynth.h"

using namespace platform;

namespace {

// Builds a WAV file in memory, chunk by chunk, so each test can break exactly one thing.
struct WavBytes {
    std::vector<unsigned char> bytes;

    // Writes exactly four characters, so the text needs at least four; the format tag is padded
    // with a space.
    void tag(const char* t) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<unsigned char>(t[i]));
    }
    // WAV numbers are little-endian, so the low byte goes first: 0xFFFE becomes FE FF.
    void u16(std::uint16_t v) {
        bytes.push_back(v & 0xFF);
        bytes.push_back(v >> 8);
    }
    void u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back((v >> (8 * i)) & 0xFF);
    }
    void raw(std::initializer_list<unsigned char> b) {
        for (unsigned char c : b)
            bytes.push_back(c);
    }

    static WavBytes header() {
        WavBytes w;
        w.tag("RIFF");
        w.u32(0); // the RIFF size is not relied upon
        w.tag("WAVE");
        return w;
    }
    // A negative blockAlign means the matching size is worked out: 16-bit stereo gives 2 * 16 / 8
    // = 4 bytes. Passing a value lets a test store one that disagrees with the other fields.
    WavBytes& fmt(std::uint16_t format, int channels, int rate, int bits, int blockAlign = -1) {
        tag("fmt ");
        u32(16);
        u16(format);
        u16(static_cast<std::uint16_t>(channels));
        u32(static_cast<std::uint32_t>(rate));
        u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
        u16(static_cast<std::uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8));
        u16(static_cast<std::uint16_t>(bits));
        return *this;
    }
    // The default of all bits set means the true size is written; any other value is stored as
    // given, so a chunk can claim more bytes than follow.
    WavBytes& data(std::initializer_list<unsigned char> b, std::uint32_t declared = ~0u) {
        tag("data");
        u32(declared != ~0u ? declared : static_cast<std::uint32_t>(b.size()));
        raw(b);
        // Chunks are aligned to even offsets; the padding byte isn't counted in the stored size.
        if (b.size() & 1) bytes.push_back(0);
        return *this;
    }
};

// The expectation reports the decoder's error, and the early return keeps a failed decode from
// dereferencing an empty result.
std::vector<float> decode(const WavBytes& w, int expectedChannels = 1) {
    std::string error;
    auto clip = AudioClip::fromWavBytes(w.bytes, "test.wav", error);
    EXPECT_TRUE(clip) << error;
    if (!clip) return {};
    EXPECT_EQ(clip->channels(), expectedChannels);
    return clip->samples();
}

TEST(Wav, DecodesEveryPcmWidthAndFloat) {
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -1 and 255 becomes 127/128.
    EXPECT_EQ(decode(WavBytes::header().fmt(1, 1, 8000, 8).data({0, 128, 255})),
              (std::vector<float>{-1, 0, 127 / 128.0f}));
    // Wider samples are signed, low byte first: 00 80 is -32768, or -1, and 00 40 is 16384, or
    // 0.5.
    EXPECT_EQ(decode(WavBytes::header().fmt(1, 1, 8000, 16).data({0x00, 0x80, 0x00, 0x40})),
              (std::vector<float>{-1, 0.5f}));
    // 00 00 C0 is -4194304 once its sign is extended, and dividing by 8388608 gives -0.5.
    EXPECT_EQ(decode(WavBytes::header().fmt(1, 1, 8000, 24).data({0x00, 0x00, 0xC0, 0xFF, 0xFF, 0x7F})),
              (std::vector<float>{-0.5f, 8388607 / 8388608.0f}));
    EXPECT_EQ(decode(WavBytes::header().fmt(1, 1, 8000, 32).data({0, 0, 0, 0x40})),
              (std::vector<float>{0.5f}));
    // Format 3 stores floats as they are, so the bits are copied without conversion.
    float quarter = 0.25f;
    unsigned char f[4];
    std::memcpy(f, &quarter, 4);
    EXPECT_EQ(decode(WavBytes::header().fmt(3, 1, 8000, 32).data({f[0], f[1], f[2], f[3]})),
              (std::vector<float>{0.25f}));
    // One stereo frame: the left sample comes first, and the samples stay interleaved after
    // decoding.
    auto stereo = decode(WavBytes::header().fmt(1, 2, 8000, 16).data({0x00, 0x40, 0x00, 0xC0}), 2);
    EXPECT_EQ(stereo, (std::vector<float>{0.5f, -0.5f}));
}

TEST(Wav, ReadsTheExtensibleFormatAndSkipsOtherChunks) {
    WavBytes w = WavBytes::header();
    w.tag("LIST");
    // The stored size is 3 but four bytes follow; a reader that skips only three would miss the
    // next chunk's start.
    w.u32(3);
    w.raw({'a', 'b', 'c', 0}); // odd size, padded
    w.tag("fmt ");
    // Forty bytes are the 16 basic ones, a two-byte extension size and the 22 bytes of the
    // extension.
    w.u32(40);
    // This code says that the real sample format stands in the extension's sub-format.
    w.u16(0xFFFE);
    w.u16(1);
    w.u32(22050);
    w.u32(44100);
    w.u16(2);
    w.u16(16);
    w.u16(22);
    w.u16(16);
    w.u32(4);
    w.u16(1); // sub-format: PCM
    w.raw({0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71});
    w.data({0x00, 0x40});
    std::string error;
    auto clip = AudioClip::fromWavBytes(w.bytes, "ext.wav", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->sampleRate(), 22050);
    EXPECT_EQ(clip->samples(), (std::vector<float>{0.5f}));
}

TEST(Wav, BadFilesAreRefusedWithAReason) {
    // The reason only has to appear somewhere in the error, so the rest of the message may change
    // freely.
    struct Case {
        const char* what;
        WavBytes file;
        const char* reason;
    };
    WavBytes text;
    text.raw({'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'});
    WavBytes noFormat = WavBytes::header();
    noFormat.data({0, 0});
    // Each entry has one main defect. The 12-bit case passes its block size because 12 / 8 would
    // round down to 1, the bad block claims 3 bytes where 16-bit mono needs 2, and the cut-short
    // data declares 1000 bytes but holds 2.
    std::vector<Case> cases = {
        {"empty", WavBytes{}, "not a WAV file"},
        {"text", text, "not a WAV file"},
        {"no format", noFormat, "no format chunk"},
        {"no data", WavBytes::header().fmt(1, 1, 8000, 16), "no data chunk"},
        {"3 channels", WavBytes::header().fmt(1, 3, 8000, 16).data({0, 0, 0, 0, 0, 0}), "3 channels"},
        {"ADPCM", WavBytes::header().fmt(2, 1, 8000, 4).data({0, 0}), "unsupported sample format 2"},
        {"12-bit", WavBytes::header().fmt(1, 1, 8000, 12, 2).data({0, 0}), "12-bit"},
        {"64-bit float", WavBytes::header().fmt(3, 1, 8000, 64).data({0, 0, 0, 0, 0, 0, 0, 0}),
         "64-bit float"},
        {"zero rate", WavBytes::header().fmt(1, 1, 0, 16).data({0, 0}), "invalid sample rate"},
        {"bad block", WavBytes::header().fmt(1, 1, 8000, 16, 3).data({0, 0, 0}), "block size"},
        {"cut short", WavBytes::header().fmt(1, 1, 8000, 16).data({0, 0}, 1000), "cut short"},
        {"no samples", WavBytes::header().fmt(1, 1, 8000, 16).data({}), "no samples"},
    };
    for (auto& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::fromWavBytes(c.file.bytes, "bad.wav", error)) << c.what;
        EXPECT_NE(error.find("bad.wav"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

TEST(Wav, WrittenClipsReadBackUnderTheirFileName) {
    // The process id keeps test runs at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("ragride-wav-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    AudioClip original = synth::click(22050);
    ASSERT_EQ(original.writeWav(dir / "tick.wav"), "");
    std::string error;
    auto back = AudioClip::fromWav(dir / "tick.wav", error);
    ASSERT_TRUE(back) << error;
    // The name comes from the file name without its extension, not from the clip that was written.
    EXPECT_EQ(back->name(), "tick");
    EXPECT_EQ(back->sampleRate(), 22050);
    ASSERT_EQ(back->frames(), original.frames());
    // The margin is slightly more than one 16-bit step of 1/32768, which leaves room for rounding.
    for (std::size_t i = 0; i < original.frames(); ++i)
        ASSERT_NEAR(back->sample(i, 0), original.sample(i, 0), 1.0 / 32000);

    EXPECT_FALSE(AudioClip::fromWav(dir / "missing.wav", error));
    EXPECT_NE(error.find("missing.wav: cannot be opened"), std::string::npos) << error;
    std::filesystem::remove_all(dir);
}

} // namespace
