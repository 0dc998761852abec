// Value types shared by the physics components: body types, force modes, materials and motors.
// Angles in the physics API are degrees and angular speeds degrees per second; lengths are world
// units (metres).
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "platform/core/Reflection.h"

namespace platform {

enum class BodyType { Dynamic, Kinematic, Static };

// How addForce / addTorque interpret their value.
enum class ForceMode {
    Force,         // acts during the next physics step only (N, or N·m for torque)
    Impulse,       // changes the momentum at once (N·s, or N·m·s)
    Acceleration,  // a force scaled by the mass (or the rotational inertia), for one step
    VelocityChange // changes the velocity at once (units/s, or degrees/s for torque)
};

enum class CapsuleDirection { Vertical, Horizontal };

template <>
struct EnumNames<BodyType> {
    static constexpr std::array<std::pair<std::string_view, BodyType>, 3> values{
        {{"Dynamic", BodyType::Dynamic}, {"Kinematic", BodyType::Kinematic}, {"Static", BodyType::Static}}};
};

template <>
struct EnumNames<CapsuleDirection> {
    static constexpr std::array<std::pair<std::string_view, CapsuleDirection>, 2> values{
        {{"Vertical", CapsuleDirection::Vertical}, {"Horizontal", CapsuleDirection::Horizontal}}};
};

// Surface of a collider. Friction of two surfaces mixes as the square root of the product, bounciness
// as the larger of the two.
struct PhysicsMaterial {
    static constexpr const char* kTypeName = "PhysicsMaterial";
    static void describe(Describe<PhysicsMaterial>& d) {
        d.field("friction", &PhysicsMaterial::friction).field("bounciness", &PhysicsMaterial::bounciness);
    }

    float friction = 0.4f;
    float bounciness = 0;

    bool operator==(const PhysicsMaterial&) const = default;
};

// Motor of a hinge or wheel joint: the target speed of the joint's own body relative to the connected
// one, in degrees per second (positive is counter-clockwise; a wheel turning at a negative speed rolls
// towards +x), and the largest torque the motor may use to reach it.
struct JointMotor {
    static constexpr const char* kTypeName = "JointMotor";
    static void describe(Describe<JointMotor>& d) {
        d.field("speed", &JointMotor::speed).field("maxTorque", &JointMotor::maxTorque);
    }

    float speed = 0;
    float maxTorque = 10000;

    bool operator==(const JointMotor&) const = default;
};

// Motor of a slider joint: the target speed along the slider axis in units per second and the largest
// force the motor may use to reach it.
struct SliderMotor {
    static constexpr const char* kTypeName = "SliderMotor";
    static void describe(Describe<SliderMotor>& d) {
        d.field("speed", &SliderMotor::speed).field("maxForce", &SliderMotor::maxForce);
    }

    float speed = 0;
    float maxForce = 10000;

    bool operator==(const SliderMotor&) const = default;
};

} // namespace platform
