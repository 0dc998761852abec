// Seeded random numbers for the game, so that a run with the same seed repeats.
#pragma once

#include <cstdint>
#include <random>

namespace platform {

class Random {
public:
    explicit Random(std::uint32_t seed = 0) : gen_(seed) {}

    void seed(std::uint32_t seed) { gen_.seed(seed); }
    // A raw 32-bit draw.
    std::uint32_t next() { return static_cast<std::uint32_t>(gen_()); }

    // A whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive) {
        if (maxExclusive <= minInclusive) return minInclusive;
        return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(gen_);
    }
    // A number in [min, max].
    float range(float min, float max) {
        if (max <= min) return min;
        return min + (max - min) * value();
    }
    // A number in [0, 1].
    float value() {
        return static_cast<float>(gen_() - std::mt19937::min()) / static_cast<float>(std::mt19937::max());
    }

private:
    std::mt19937 gen_;
};

} // namespace platform
