/*
 * Set-up sizes the segment list from the line's points, then builds the segments from the template
 * into it. On each later frame the data flows the other way, from the segments' positions back
 * into the line. Without a line the count is zero and nothing is built.
 */
#include "game/hazards/Rope.h"

#include "platform/core/Scene.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/RigidBody.h"

namespace ragride {

void Rope::describe(platform::Describe<Rope>& d) {
    d.field("_line", &Rope::_line)
        .field("_count", &Rope::_count)
        .field("_empty", &Rope::_empty)
        .needsOnTemplate({"RigidBody", "HingeJoint"})
        .field("units", &Rope::units)
        .field("_target", &Rope::_target)
        .field("stepX", &Rope::stepX)
        .field("stepY", &Rope::stepY);
}

void Rope::onSetUp() {
    _line = get<platform::LineRenderer>();
    _count = _line ? static_cast<int>(_line->points.size()) : 0;
    // Sized before AddRope, which writes by index and does not grow the list.
    units.assign(static_cast<std::size_t>(_count), nullptr);
    AddRope();
}

void Rope::AddRope() {
    if (!_empty) return;
    // Segments are laid from the rope's place in its parent, the first furthest out.
    const platform::Vec3 origin = object().localPosition();
    const float count = static_cast<float>(_count);
    for (int i = 0; i < _count; ++i) {
        platform::SceneObject& copy = scene().instantiate(*_empty, &object());
        const float fi = static_cast<float>(i);
        // With 3 points and steps of 1 the offsets from the origin are 3, 2 and 1 on both axes.
        copy.setPosition(origin + platform::Vec3{count - stepX * fi, count - stepY * fi, 0});
        units[static_cast<std::size_t>(i)] = &copy;
        auto* body = copy.get<platform::RigidBody>();
        // The first segment has no predecessor, so its hinge keeps the connection the template
        // gave it.
        if (i > 0) {
            auto* previous = units[static_cast<std::size_t>(i - 1)].get();
            auto* hinge = copy.get<platform::HingeJoint>();
            if (hinge && previous) hinge->setConnectedBody(previous->get<platform::RigidBody>());
        }
        if (i == _count - 1 && _target && body) _target->setConnectedBody(body);
    }
}

void Rope::onFrame(float) {
    RefreshPosition();
}

void Rope::RefreshPosition() {
    if (!_line) return;
    auto& points = _line->points;
    points.resize(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        // A segment that was destroyed leaves its point where it was last seen.
        if (auto* unit = units[i].get()) points[i] = object().inverseTransformPoint(unit->position().xy());
    }
}

} // namespace ragride
