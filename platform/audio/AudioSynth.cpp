#include "platform/audio/AudioSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace platform::synth {

namespace {

constexpr double kTau = 6.283185307179586;

// Small seeded noise source, so every run synthesises the same samples.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1) {}
    float next() { // uniform in [-1, 1]
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ / 2147483647.5 - 1.0);
    }

private:
    std::uint32_t state_;
};

// Second-order filter after the usual audio cookbook formulas.
class Biquad {
public:
    void lowPass(double freq, double q, int rate) { design(freq, q, rate, false); }
    void bandPass(double freq, double q, int rate) { design(freq, q, rate, true); }
    float process(float x) {
        double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
        x2_ = x1_;
        x1_ = x;
        y2_ = y1_;
        y1_ = y;
        return static_cast<float>(y);
    }

private:
    void design(double freq, double q, int rate, bool band) {
        freq = std::clamp(freq, 10.0, 0.45 * rate);
        double w = kTau * freq / rate, cw = std::cos(w), alpha = std::sin(w) / (2 * q);
        double a0 = 1 + alpha;
        if (band) { // constant 0 dB peak gain
            b0_ = alpha / a0;
            b1_ = 0;
            b2_ = -alpha / a0;
        } else {
            b0_ = (1 - cw) / 2 / a0;
            b1_ = (1 - cw) / a0;
            b2_ = b0_;
        }
        a1_ = -2 * cw / a0;
        a2_ = (1 - alpha) / a0;
    }
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

int framesFor(double seconds, int rate) {
    return std::max(1, static_cast<int>(seconds * rate));
}

// Scales so that the loudest sample reaches `peak`.
void normalise(std::vector<float>& s, float peak) {
    float max = 0;
    for (float v : s)
        max = std::max(max, std::fabs(v));
    if (max > 0)
        for (float& v : s)
            v *= peak / max;
}

// A short linear fade at both ends, so no clip starts or stops with a click.
void fadeEdges(std::vector<float>& s, int rate, double inSeconds, double outSeconds) {
    int in = std::min<int>(framesFor(inSeconds, rate), static_cast<int>(s.size()));
    int out = std::min<int>(framesFor(outSeconds, rate), static_cast<int>(s.size()));
    for (int i = 0; i < in; ++i)
        s[i] *= static_cast<float>(i) / in;
    for (int i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / out;
}

struct Vowel {
    double f1, f2, f3;
};

// sin(k·theta) for k = 1, 2, ... by the recurrence sin(kθ) = 2·cos θ·sin((k−1)θ) − sin((k−2)θ): one
// sine and one cosine for a whole harmonic series instead of one sine per harmonic.
class Harmonics {
public:
    explicit Harmonics(double theta) : twoCos_(2 * std::cos(theta)), current_(std::sin(theta)) {}
    double next() { // sin(kθ) for the next k, from k = 1
        double value = current_;
        double following = twoCos_ * current_ - previous_;
        previous_ = current_;
        current_ = following;
        return value;
    }

private:
    double twoCos_;
    double previous_ = 0, current_;
};

constexpr double kCryLength[kCryVariants] = {0.75, 0.9, 0.6, 0.8};
constexpr double kExplosionLength = 1.8;
constexpr double kShotLength = 0.45;
constexpr double kClickLength = 0.05;

std::vector<float> engineHumSamples(int rate) {
    // Whole numbers of cycles of every periodic part fit the one-second loop, and the noise is
    // filtered around the loop twice, so the end runs into the start without a seam.
    const int n = rate;
    const double firing = 42; // combustions per second at idle
    const double wobble = 21; // an uneven cylinder every other firing
    Noise noise(0xE461u);
    std::vector<float> raw(n);
    for (float& v : raw)
        v = noise.next();
    Biquad rumble;
    rumble.lowPass(380, 0.8, rate);
    std::vector<float> filtered(n);
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i)
            filtered[i] = rumble.process(raw[i]);

    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double phase = firing * t;
        double within = phase - std::floor(phase); // 0 at each combustion
        double tone = 0;
        // A buzzy harmonic series, strongest in the second and third harmonics where a small engine
        // growls.
        const double weights[] = {0.7, 1.0, 0.8, 0.45, 0.3, 0.22, 0.15, 0.1, 0.07, 0.05};
        Harmonics h(kTau * phase + 0.7);
        for (int k = 1; k <= 10; ++k)
            tone += weights[k - 1] / k * h.next();
        double pop = std::min(1.0, within / 0.04) * std::exp(-within * 7.0); // soft onset: no tick
        double uneven = 0.85 + 0.15 * std::sin(kTau * wobble * t);
        s[i] = static_cast<float>(uneven * (0.75 * tone + 1.6 * filtered[i] * (0.35 + 0.65 * pop)));
    }
    normalise(s, 0.6f);
    return s;
}

std::vector<float> crySamples(int rate, int variant) {
    // Each voice: pitch, length and vowel ("ah", "oh", "eh", "aw").
    const double basePitch[] = {330, 250, 420, 290};
    const double* length = kCryLength;
    const Vowel vowels[] = {{800, 1200, 2800}, {550, 900, 2600}, {650, 1750, 2700}, {700, 1050, 2500}};
    const Vowel& vowel = vowels[variant];
    const int n = framesFor(length[variant], rate);
    Noise noise(0xC41u + 97u * static_cast<std::uint32_t>(variant));
    Biquad formant[3];
    formant[0].bandPass(vowel.f1, 6, rate);
    formant[1].bandPass(vowel.f2, 8, rate);
    formant[2].bandPass(vowel.f3, 10, rate);
    const double formantGain[] = {1.0, 0.7, 0.35};

    std::vector<float> s(n);
    double phase = 0;
    double jitter = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double u = t / length[variant];
        // A yell jumps up at the start, then falls off as the breath runs out.
        double contour = (1 + 0.3 * std::exp(-t / 0.06) * std::sin(kTau * 4 * t)) * (1.12 - 0.4 * u * u);
        if (i % 64 == 0) jitter = 0.015 * noise.next();
        double f0 = basePitch[variant] * contour * (1 + 0.035 * std::sin(kTau * 5.5 * t) + jitter);
        phase += f0 / rate;
        // The vocal folds: a band-limited sawtooth.
        double source = 0;
        Harmonics h(kTau * phase);
        for (int k = 1; k * f0 < 0.45 * rate && k <= 40; ++k)
            source += h.next() / k;
        double breath = 0.25 * noise.next();
        double voiced = 0;
        for (int f = 0; f < 3; ++f)
            voiced += formantGain[f] * formant[f].process(static_cast<float>(source + breath));
        double envelope = std::min(1.0, t / 0.025) * (u < 0.7 ? 1.0 : std::pow((1 - u) / 0.3, 1.5));
        s[i] = static_cast<float>(voiced * envelope);
    }
    normalise(s, 0.7f);
    fadeEdges(s, rate, 0.002, 0.01);
    return s;
}

std::vector<float> explosionSamples(int rate) {
    const double length = kExplosionLength;
    const int n = framesFor(length, rate);
    Noise noise(0xB00Bu);
    Biquad body, crackle;
    crackle.bandPass(2500, 0.9, rate);
    std::vector<float> s(n);
    double thumpPhase = 0;
    double brown = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        // The fireball's roar darkens as it spreads: a low-pass sweeping down from 3.5 kHz.
        if (i % 32 == 0) body.lowPass(150 + 3350 * std::exp(-t / 0.18), 0.9, rate);
        float white = noise.next();
        double attack = std::min(1.0, t / 0.004);
        double roar = body.process(white) * attack * std::exp(-t / 0.38);
        // The first instant is a sharp crack.
        double crack = crackle.process(white) * std::exp(-t / 0.02) * 1.4;
        // The pressure wave: a falling sine thump.
        thumpPhase += (35 + 65 * std::exp(-t / 0.12)) / rate;
        double thump = std::sin(kTau * thumpPhase) * attack * std::exp(-t / 0.28) * 0.9;
        // A long low rumble of debris.
        brown = 0.995 * brown + 0.05 * white;
        double rumble = brown * std::exp(-t / 0.75) * 0.8;
        // Scattered crackles of debris during the first half second.
        double debris = 0;
        if (t < 0.6 && noise.next() > 0.9985f) debris = noise.next() * 0.8 * (1 - t / 0.6);
        s[i] = static_cast<float>(roar * 1.3 + crack + thump + rumble + debris);
    }
    normalise(s, 0.9f);
    fadeEdges(s, rate, 0.0005, 0.05);
    return s;
}

std::vector<float> shotSamples(int rate) {
    const double length = kShotLength;
    const int n = framesFor(length, rate);
    Noise noise(0x5407u);
    Biquad snap, boom;
    snap.bandPass(1800, 0.7, rate);
    std::vector<float> s(n);
    double thumpPhase = 0;
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        if (i % 32 == 0) boom.lowPass(200 + 900 * std::exp(-t / 0.05), 0.8, rate);
        float white = noise.next();
        double crack = snap.process(white) * std::exp(-t / 0.025) * 1.5;
        double body = boom.process(white) * std::exp(-t / 0.11) * 1.2;
        thumpPhase += (50 + 90 * std::exp(-t / 0.03)) / rate;
        double thump = std::sin(kTau * thumpPhase) * std::exp(-t / 0.06);
        s[i] = static_cast<float>((crack + body + thump) * std::min(1.0, t / 0.0008));
    }
    normalise(s, 0.85f);
    fadeEdges(s, rate, 0.0002, 0.03);
    return s;
}

std::vector<float> clickSamples(int rate) {
    const double length = kClickLength;
    const int n = framesFor(length, rate);
    Noise noise(0xC11Cu);
    Biquad tick;
    tick.bandPass(4000, 1.5, rate);
    std::vector<float> s(n);
    for (int i = 0; i < n; ++i) {
        double t = static_cast<double>(i) / rate;
        double tone = std::sin(kTau * 1700 * t) + 0.4 * std::sin(kTau * 3400 * t + 0.5);
        double body = tone * std::exp(-t / 0.007);
        double edge = tick.process(noise.next()) * std::exp(-t / 0.0015) * 2;
        s[i] = static_cast<float>(body + edge);
    }
    normalise(s, 0.5f);
    fadeEdges(s, rate, 0.0002, 0.005);
    return s;
}

} // namespace

// Each clip is deferred: its length is known here, its samples are made when first mixed.
AudioClip engineHum(int rate) {
    return AudioClip::deferred("engine", rate, 1, rate, [rate] { return engineHumSamples(rate); });
}

AudioClip cry(int rate, int variant) {
    variant = ((variant % kCryVariants) + kCryVariants) % kCryVariants;
    return AudioClip::deferred("cry" + std::to_string(variant + 1), rate, 1,
                               framesFor(kCryLength[variant], rate),
                               [rate, variant] { return crySamples(rate, variant); });
}

AudioClip explosion(int rate) {
    return AudioClip::deferred("explosion", rate, 1, framesFor(kExplosionLength, rate),
                               [rate] { return explosionSamples(rate); });
}

AudioClip shot(int rate) {
    return AudioClip::deferred("shot", rate, 1, framesFor(kShotLength, rate),
                               [rate] { return shotSamples(rate); });
}

AudioClip click(int rate) {
    return AudioClip::deferred("click", rate, 1, framesFor(kClickLength, rate),
                               [rate] { return clickSamples(rate); });
}

std::vector<AudioClip> allClips(int rate) {
    std::vector<AudioClip> out;
    out.push_back(engineHum(rate));
    for (int v = 0; v < kCryVariants; ++v)
        out.push_back(cry(rate, v));
    out.push_back(explosion(rate));
    out.push_back(shot(rate));
    out.push_back(click(rate));
    return out;
}

} // namespace platform::synth
