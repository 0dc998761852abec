// Tells its owner which watched objects code moved: a watched object, or any object above one, that
// had its local transform set or was moved under another parent since the owner last asked. The
// physics world watches the objects that carry its bodies, so that before a step it looks only at
// what was moved instead of at every body. An object is watched by one watch at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

class SceneObject;

class TransformWatch {
public:
    // With room for `room` objects moved between two calls of takeMoved.
    explicit TransformWatch(std::size_t room = 0) { moved_.reserve(room); }
    TransformWatch(const TransformWatch&) = delete;
    TransformWatch& operator=(const TransformWatch&) = delete;
    // Every watch must have been ended by then (its objects would point at it).
    ~TransformWatch();

    // Counted: an object watched twice needs two unwatch calls.
    void watch(SceneObject& object);
    void unwatch(SceneObject& object);

    // The objects moved since the last call (oldest first, each once), into `out` (emptied first);
    // they are forgotten here. One that neither is watched nor has a watched object below it now is
    // left out.
    void takeMoved(std::vector<SceneObject*>& out);
    // Whether a watched object, or one above one, went under another parent since the last call.
    bool takeReparented() {
        bool r = reparented_;
        reparented_ = false;
        return r;
    }

    // `top` and the objects below it that are watched themselves, parents first, added to `out`.
    static void watchedAt(SceneObject& top, std::vector<SceneObject*>& out);

    // The owner's own write of a watched object's local place (say, a body's pose after a step): it
    // is not reported back as a move.
    static void place(SceneObject& object, Vec3 localPosition, float localRotation);
    // Where `place` writes, for a pass over many objects to ask for it early.
    static const void* placeAddress(const SceneObject& object);

private:
    friend class SceneObject;
    void report(SceneObject& object);
    void reparenting(SceneObject& object, SceneObject* newParent);
    void forget(SceneObject& object);
    // Adds `delta` to the count of watched objects at or below each object from `from` up.
    void countUp(SceneObject* from, std::int64_t delta);
    void release(SceneObject& object);

    std::vector<SceneObject*> moved_;
    bool reparented_ = false;
};

} // namespace platform
