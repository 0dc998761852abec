// A small particle effect: blood, dust, sparks, smoke. It throws out `burst` particles when it
// starts, at its set-up (so fields set by code right after adding it count), and `rate` per second
// while it plays, each flying at about `speed` in a cone of `spread`
// degrees around `direction`, falling with `gravity`, fading from `color` to `endColor` and growing
// or shrinking from `size` to `endSize` over its `lifetime`. The particles are for the eye only:
// they live in game time (slow motion slows them) but never touch physics or game logic, and they
// draw on their own random numbers so they never shift the game's.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace platform {

struct Particle {
    Vec2 position; // world
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
};

class ParticleEmitter : public Behaviour<ParticleEmitter> {
public:
    static constexpr const char* kTypeName = "ParticleEmitter";
    static void describe(Describe<ParticleEmitter>& d) {
        d.field("burst", &ParticleEmitter::burst)
            .field("rate", &ParticleEmitter::rate)
            .field("duration", &ParticleEmitter::duration)
            .field("speed", &ParticleEmitter::speed)
            .field("speedVariation", &ParticleEmitter::speedVariation)
            .field("direction", &ParticleEmitter::direction)
            .field("spread", &ParticleEmitter::spread)
            .field("gravity", &ParticleEmitter::gravity)
            .field("lifetime", &ParticleEmitter::lifetime)
            .field("color", &ParticleEmitter::color)
            .field("endColor", &ParticleEmitter::endColor)
            .field("size", &ParticleEmitter::size)
            .field("endSize", &ParticleEmitter::endSize)
            .field("shape", &ParticleEmitter::shape)
            .field("sortingOrder", &ParticleEmitter::sortingOrder)
            .field("playOnCreate", &ParticleEmitter::playOnCreate)
            .field("maxParticles", &ParticleEmitter::maxParticles);
    }

    int burst = 12;
    float rate = 0;              // particles per second while playing
    float duration = 0;          // seconds of emitting at `rate`; 0 for as long as it plays
    float speed = 4;             // world units per second
    float speedVariation = 0.4f; // each particle's speed and lifetime vary by up to this fraction
    float direction = 90;        // degrees from the object's +x axis, turned with the object
    float spread = 360;          // degrees of the cone around `direction`
    float gravity = 9.81f;       // world units per second squared, downwards
    float lifetime = 0.8f;       // seconds
    Color color{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    float size = 0.25f; // world units
    float endSize = 0.1f;
    SpriteShape shape = SpriteShape::Circle; // circle or box
    int sortingOrder = 20;
    bool playOnCreate = true; // starts before its first frame, as animators and sounds do
    int maxParticles = 500;

    void play();
    void stop(); // stops emitting; the particles in flight live on
    void emit(int count);
    bool playing() const { return playing_; }
    const RecycledVector<Particle>& particles() const { return particles_; }

    void onCreate() override;
    void onSetUp() override;
    void onFrame(float frameTime) override;
    void takeRoomForPlay() override;

private:
    float unit(); // in [0, 1)
    // As many particles as can be in flight at once with these fields.
    std::size_t mostInFlight() const;

    RecycledVector<Particle> particles_; // effects come and go: their buffers are recycled too
    std::minstd_rand rng_;
    bool playing_ = false;
    float playedFor_ = 0;
    float rateCarry_ = 0;
};

} // namespace platform
