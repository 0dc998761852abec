#include "game/ragdoll/Ignore2D.h"

#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace ragride {

namespace {
template <class A, class B>
void ignore(platform::PhysicsWorld& world, const platform::Ref<A>& a, const platform::Ref<B>& b) {
    if (a && b) world.ignoreCollision(*a, *b);
}
} // namespace

void Ignore2D::IgnoreBody() {
    auto* world = engine().find<platform::PhysicsWorld>();
    if (!world) return;
    if (!_circle.empty()) {
        // Circle i is paired with the circles after it in the same pass as box i, so circles only
        // ignore each other as far as there are boxes to walk through.
        for (std::size_t i = 0; i < _box.size(); ++i) {
            for (auto& circle : _circle)
                ignore(*world, _box[i], circle);
            if (i < _circle.size()) {
                for (std::size_t k = i + 1; k < _circle.size(); ++k)
                    ignore(*world, _circle[i], _circle[k]);
            }
        }
    }
    if (_poly.empty()) return;
    for (auto& box : _box) {
        for (auto& poly : _poly)
            ignore(*world, box, poly);
    }
    if (!_circle.empty()) {
        for (auto& circle : _circle) {
            for (auto& poly : _poly)
                ignore(*world, circle, poly);
        }
    }
}

} // namespace ragride
