/*
 * Moves, ages and throws out particles in world space. Setting up calls `play`, which makes room
 * and emits the burst; each frame then moves and drops the old particles before it adds new ones
 * at `rate`. The random generator is seeded when the emitter is created, before it first emits.
 */
#include "platform/render/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Engine.h"

namespace platform {

void ParticleEmitter::onCreate() {
    // Seeded from where and when it appears, so that a run draws the same every time.
    Vec3 p = object().position();
    std::size_t h = std::hash<std::string>()(object().name);
    h ^= std::hash<float>()(p.x) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= std::hash<float>()(p.y) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= static_cast<std::size_t>(time().frameCount) * 2654435761u;
    // A seed from 1 to 2147483646, since this generator's state must not be 0.
    rng_.seed(static_cast<std::uint32_t>(h % 2147483646u + 1));
}

void ParticleEmitter::onSetUp() {
    if (playOnCreate) play();
}

float ParticleEmitter::unit() {
    return static_cast<float>(rng_() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min() + 1);
}

// The longest life counts, plus two to spare: with the default fields 12 + 0 * 1.12 + 2 = 14.
std::size_t ParticleEmitter::mostInFlight() const {
    float lives = lifetime * (1 + std::max(speedVariation, 0.0f));
    float most = static_cast<float>(std::max(burst, 0)) + std::max(rate, 0.0f) * lives + 2;
    return static_cast<std::size_t>(std::clamp(most, 0.0f, static_cast<float>(std::max(maxParticles, 0))));
}

void ParticleEmitter::takeRoomForPlay() {
    particles_.reserve(mostInFlight());
}

void ParticleEmitter::play() {
    // Room for as many as can be in flight at once, so that a playing effect never grows its buffer.
    particles_.reserve(mostInFlight());
    playing_ = true;
    playedFor_ = 0;
    rateCarry_ = 0;
    emit(burst);
}

void ParticleEmitter::stop() {
    playing_ = false;
}

void ParticleEmitter::emit(int count) {
    Vec3 origin = object().position();
    float base = direction + object().rotation();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        float angle = base + (unit() - 0.5f) * spread;
        float v = speed * (1 + (unit() * 2 - 1) * speedVariation);
        float life = lifetime * (1 + (unit() * 2 - 1) * speedVariation);
        // The shortest life is kept above zero because drawing divides the age by it.
        particles_.push_back(Particle{origin.xy(), Vec2{1, 0}.rotated(angle) * v, 0, std::max(life, 0.01f)});
    }
}

void ParticleEmitter::onFrame(float dt) {
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    // Tested after the particles have moved and aged, so those in flight still finish once
    // emitting has stopped.
    if (!playing_ || rate <= 0) return;
    playedFor_ += dt;
    if (duration > 0 && playedFor_ > duration) {
        playing_ = false;
        return;
    }
    // The fraction is carried over: at 30 per second and frames of 0.02 s it goes 0.6, then 1.2,
    // which emits one and keeps 0.2.
    rateCarry_ += rate * dt;
    int n = static_cast<int>(rateCarry_);
    rateCarry_ -= static_cast<float>(n);
    emit(n);
}

} // namespace platform
