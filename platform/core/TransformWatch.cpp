/*
 * Keeps a count on each object of the watches at or below it, and a list of objects reported as
 * moved. Watching and unwatching change the count on the object and its whole parent chain, so the
 * object alone tells whether anything below it is watched. Its pointer to the watch stays while
 * the count or a pending report needs it, and taking the list settles the reports.
 */
#include "platform/core/TransformWatch.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/SceneObject.h"

namespace platform {

TransformWatch::~TransformWatch() {
    // Reported objects that are watched no more still point here until they are taken.
    for (SceneObject* o : moved_) {
        o->moveReported_ = false;
        release(*o);
    }
}

void TransformWatch::watch(SceneObject& object) {
    if (object.watch_ && object.watch_ != this)
        throw std::logic_error("TransformWatch: " + object.path() + " is watched by another watch already");
    ++object.watchedHere_;
    countUp(&object, 1);
}

void TransformWatch::unwatch(SceneObject& object) {
    if (object.watch_ != this || object.watchedHere_ == 0) return;
    --object.watchedHere_;
    countUp(&object, -1);
}

void TransformWatch::countUp(SceneObject* from, std::int64_t delta) {
    for (SceneObject* o = from; o; o = o->parent_) {
        o->watchedBelow_ = static_cast<std::uint32_t>(o->watchedBelow_ + delta);
        if (o->watchedBelow_) {
            o->watch_ = this;
        } else {
            release(*o);
        }
    }
}

// The object stops pointing here once nothing at or below it is watched and no move is pending.
void TransformWatch::release(SceneObject& object) {
    if (!object.watchedBelow_ && !object.moveReported_) object.watch_ = nullptr;
}

void TransformWatch::report(SceneObject& object) {
    object.moveReported_ = true;
    moved_.push_back(&object);
}

// Must run while parent_ still names the old parent: that chain gives up the count which the new
// chain gains.
void TransformWatch::reparenting(SceneObject& object, SceneObject* newParent) {
    reparented_ = true;
    // Widened before negating: a count of 2 negated as a 32-bit unsigned number would be
    // 4294967294 instead of -2.
    countUp(object.parent_, -static_cast<std::int64_t>(object.watchedBelow_));
    countUp(newParent, object.watchedBelow_);
}

void TransformWatch::forget(SceneObject& object) {
    object.moveReported_ = false;
    std::erase(moved_, &object);
}

void TransformWatch::takeMoved(std::vector<SceneObject*>& out) {
    out.clear();
    for (SceneObject* o : moved_) {
        o->moveReported_ = false;
        // The object may have been unwatched between the report and this call.
        if (o->watchedBelow_) {
            out.push_back(o);
        } else {
            release(*o);
        }
    }
    moved_.clear();
}

void TransformWatch::watchedAt(SceneObject& top, std::vector<SceneObject*>& out) {
    if (!top.watchedBelow_) return;
    if (top.watchedHere_) out.push_back(&top);
    for (auto& child : top.children_)
        watchedAt(*child, out);
}

} // namespace platform
