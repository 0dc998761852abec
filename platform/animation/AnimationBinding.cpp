/*
 * Resolves an animation track to its target once, so that each later write needs no search.
 * Transform channels need only the object, while colour and value tracks look through its
 * components for a field of the right kind. bind stores the result and apply follows the same
 * split.
 */
#include "platform/animation/AnimationBinding.h"

#include "platform/core/Component.h"

namespace platform {

namespace {

// Defined by exclusion: a new enumerator that is not a colour channel would bind as a transform
// but write nothing until apply has a case for it.
bool transformChannel(AnimatedProperty p) {
    return !isColorChannel(p) && p != AnimatedProperty::Value;
}

} // namespace

AnimationBinding AnimationBinding::bind(SceneObject& root, const AnimationTrack& track, std::string& error) {
    AnimationBinding b;
    SceneObject* target = track.path.empty() ? &root : root.find(track.path);
    if (!target) {
        error = "no object '" + std::string(track.path) + "' below '" + root.name + "'";
        return b;
    }
    b.property_ = track.property;
    if (transformChannel(track.property)) {
        b.object_ = target;
        return b;
    }

    const bool colour = isColorChannel(track.property);
    const FieldKind wanted = colour ? FieldKind::Color : FieldKind::Float;
    // Only colour tracks have a default field name; a value track without one fails just below.
    std::string_view fieldName = track.field.empty() && colour ? std::string_view("color") : track.field;
    if (fieldName.empty()) {
        error = "a value track needs the name of a float field";
        return b;
    }
    for (auto& c : target->components()) {
        if (c->isDestroying()) continue;
        if (!track.component.empty() && c->type().name != std::string_view(track.component)) continue;
        const FieldInfo* f = c->type().field(fieldName);
        // apply accesses the field as a float or a Color on the strength of this kind check. The
        // first match in component order wins.
        if (!f || f->type->kind != wanted) continue;
        // Set only on success, because bound() tests object_ alone.
        b.object_ = target;
        b.component_ = c.get();
        b.field_ = f;
        return b;
    }
    std::string where = track.component.empty() ? "any component" : std::string(track.component);
    error = "'" + target->name + "' has no " + (colour ? "colour" : "float") + " field '" +
            std::string(fieldName) + "' on " + where;
    return b;
}

void AnimationBinding::apply(float value) const {
    SceneObject* o = object_.get();
    if (!o) return;
    switch (property_) {
    case AnimatedProperty::PositionX:
    case AnimatedProperty::PositionY:
    case AnimatedProperty::PositionZ: {
        // Reads the whole position and replaces one axis, so tracks driving the other axes keep
        // their values.
        Vec3 p = o->localPosition();
        (property_ == AnimatedProperty::PositionX   ? p.x
         : property_ == AnimatedProperty::PositionY ? p.y
                                                    : p.z) = value;
        o->setLocalPosition(p);
        return;
    }
    case AnimatedProperty::Rotation:
        o->setLocalRotation(value);
        return;
    case AnimatedProperty::ScaleX:
    case AnimatedProperty::ScaleY: {
        Vec3 s = o->localScale();
        (property_ == AnimatedProperty::ScaleX ? s.x : s.y) = value;
        o->setLocalScale(s);
        return;
    }
    default:
        break;
    }
    Component* c = component_.get();
    // The component can go while its object lives on, so it is checked separately.
    if (!c || !field_) return;
    void* owner = c->type().self(c);
    if (property_ == AnimatedProperty::Value) {
        field_->as<float>(owner) = value;
        return;
    }
    // A reference, so the channel write below lands in the component and leaves the other channels
    // alone.
    Color& colour = field_->as<Color>(owner);
    switch (property_) {
    case AnimatedProperty::ColorR:
        colour.r = value;
        break;
    case AnimatedProperty::ColorG:
        colour.g = value;
        break;
    case AnimatedProperty::ColorB:
        colour.b = value;
        break;
    default:
        colour.a = value;
        break;
    }
}

} // namespace platform
