// Animation as data: a clip is a set of tracks, each a curve over time driving one channel of an
// object below the animator (local position, rotation, scale, a colour channel or any float field of
// one of its components), and events that call bound operations at set times.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Curve.h"
#include "platform/core/OperationCall.h"
#include "platform/core/Reflection.h"

namespace platform {

enum class AnimatedProperty {
    PositionX,
    PositionY,
    PositionZ,
    Rotation, // degrees about z
    ScaleX,
    ScaleY,
    ColorR, // a channel of a colour field of a component, such as a sprite's colour
    ColorG,
    ColorB,
    ColorA,
    Value, // a float field of a component
};

template <>
struct EnumNames<AnimatedProperty> {
    static constexpr std::pair<const char*, AnimatedProperty> values[] = {
        {"positionX", AnimatedProperty::PositionX}, {"positionY", AnimatedProperty::PositionY},
        {"positionZ", AnimatedProperty::PositionZ}, {"rotation", AnimatedProperty::Rotation},
        {"scaleX", AnimatedProperty::ScaleX},       {"scaleY", AnimatedProperty::ScaleY},
        {"colorR", AnimatedProperty::ColorR},       {"colorG", AnimatedProperty::ColorG},
        {"colorB", AnimatedProperty::ColorB},       {"colorA", AnimatedProperty::ColorA},
        {"value", AnimatedProperty::Value},
    };
};

bool isColorChannel(AnimatedProperty property);

struct AnimationTrack {
    static constexpr const char* kTypeName = "AnimationTrack";
    static void describe(Describe<AnimationTrack>& d) {
        d.field("path", &AnimationTrack::path)
            .field("property", &AnimationTrack::property)
            .field("component", &AnimationTrack::component)
            .field("field", &AnimationTrack::field)
            .field("curve", &AnimationTrack::curve);
    }

    // Copied with every spawned animator, as all of a clip is: recycled storage.
    RecycledString path; // child path from the animator's object ("arm/hand"); "" is the object itself
    AnimatedProperty property = AnimatedProperty::PositionX;
    // For colour channels and values: the component type holding the field ("" = the first component
    // that has one) and the field's name ("" = "color" for colour channels).
    RecycledString component;
    RecycledString field;
    Curve curve;
};

struct AnimationEvent {
    static constexpr const char* kTypeName = "AnimationEvent";
    static void describe(Describe<AnimationEvent>& d) {
        d.field("time", &AnimationEvent::time).field("call", &AnimationEvent::call);
    }

    float time = 0; // seconds into the clip
    // With no target, the operation is called on the animator's own object.
    OperationCall call;
};

struct AnimationClip {
    static constexpr const char* kTypeName = "AnimationClip";
    static void describe(Describe<AnimationClip>& d) {
        d.field("name", &AnimationClip::name)
            .field("loop", &AnimationClip::loop)
            .field("length", &AnimationClip::length)
            .field("tracks", &AnimationClip::tracks)
            .field("events", &AnimationClip::events);
    }

    RecycledString name;
    bool loop = false; // starts over at its end; otherwise holds the last pose and stops
    float length = 0;  // seconds; 0 = up to the last key or event
    RecycledVector<AnimationTrack> tracks;
    RecycledVector<AnimationEvent> events;

    // The length in seconds that playing goes by.
    float duration() const;
};

} // namespace platform
