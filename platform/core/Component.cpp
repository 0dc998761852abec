/*
 * Reaches the engine's services through the owning object's scene: the accessors build on scene(),
 * so they throw std::logic_error outside one. Enabling and sequences go by way of the scene and
 * engine too.
 */
#include "platform/core/Component.h"

#include <stdexcept>

#include "platform/core/Engine.h"

namespace platform {

Component::~Component() {
    // Otherwise the scene's lists would keep a dangling pointer.
    if (indexedIn_) indexedIn_->unindex(*this);
}

bool Component::inScene() const {
    return object_ && object_->scene();
}

Scene& Component::scene() const {
    if (!inScene()) throw std::logic_error(std::string(type().name) + ": not in a scene");
    return *object_->scene();
}

Engine& Component::engine() const {
    return scene().engine();
}
Time& Component::time() const {
    return engine().time();
}
Log& Component::log() const {
    return engine().log();
}
Random& Component::random() const {
    return engine().random();
}

void Component::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Outside a scene, before creation, under an inactive object or during removal, only the flag
    // changes.
    if (!inScene() || !created_ || !object_->activeInHierarchy() || destroying_) return;
    if (enabled) {
        object_->scene()->enable(*this);
    } else {
        object_->scene()->disable(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && object_ && object_->activeInHierarchy();
}

void Component::startSequence(Sequence sequence) {
    engine().sequences().start(*this, std::move(sequence));
}

void Component::stopSequences() {
    // Unlike startSequence, does nothing outside a scene.
    if (inScene()) engine().sequences().stopOwnedBy(*this);
}

} // namespace platform
