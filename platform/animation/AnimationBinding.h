// One animation track tied to what it drives: an object's transform channel, or a colour channel or
// float field of one of its components, found by reflection so the animation layer need not know the
// renderer or any game type.
#pragma once

#include <string>

#include "platform/animation/AnimationClip.h"
#include "platform/core/Ref.h"

namespace platform {

class Component;
class SceneObject;

class AnimationBinding {
public:
    AnimationBinding() = default;
    // Finds the track's target below `root`. When it cannot, the binding stays unbound and `error`
    // says why.
    static AnimationBinding bind(SceneObject& root, const AnimationTrack& track, std::string& error);

    bool bound() const { return static_cast<bool>(object_); }
    // Writes the value; does nothing once the target has been destroyed.
    void apply(float value) const;

private:
    AnimatedProperty property_ = AnimatedProperty::PositionX;
    Ref<SceneObject> object_;
    Ref<Component> component_;
    const FieldInfo* field_ = nullptr;
};

} // namespace platform
