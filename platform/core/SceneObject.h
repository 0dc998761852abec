// A scene object: name, tag, layer, active flag, place in the hierarchy, transform and components.
// An object outside any scene is a template (or a tree being built): its components get no hooks.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/TransformWatch.h"

namespace platform {

class Component;
class Scene;
class SceneIndex;
class SceneObject;

// An object's children and components, in recycled storage as the objects themselves are.
using ObjectList = RecycledVector<std::unique_ptr<SceneObject>>;
using ComponentList = RecycledVector<std::unique_ptr<Component>>;

// An object's tag: reads and compares as text; setting it keeps the scene's tag lookups current.
class ObjectTag {
public:
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other) { return *this = other.value_; }
    ObjectTag& operator=(std::string value);
    ObjectTag& operator=(const char* value) { return *this = std::string(value); }

    const std::string& str() const { return value_; }
    operator const std::string&() const { return value_; }
    bool empty() const { return value_.empty(); }
    friend bool operator==(const ObjectTag& a, std::string_view b) { return a.value_ == b; }
    friend bool operator==(const ObjectTag& a, const ObjectTag& b) { return a.value_ == b.value_; }

private:
    friend class SceneObject;
    explicit ObjectTag(SceneObject& owner) : owner_(owner) {}

    SceneObject& owner_;
    std::string value_ = "Untagged";
};

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag);

class SceneObject : public Trackable {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    std::string name;
    ObjectTag tag{*this};
    int layer = 0;

    // Activity. Setting it runs creation, enable and disable hooks as the hierarchy's state changes.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    const ObjectList& children() const { return children_; }
    std::size_t childCount() const { return children_.size(); }
    SceneObject& child(std::size_t i) const { return *children_[i]; }
    SceneObject& root();
    const SceneObject& root() const;
    bool isDescendantOf(const SceneObject& ancestor) const; // false for itself
    // Follows a relative path of child names ("arm/hand"); "" is this object, ".." the parent.
    SceneObject* find(std::string_view path);
    const SceneObject* find(std::string_view path) const {
        return const_cast<SceneObject*>(this)->find(path);
    }
    // Names from the hierarchy's root down to this object, joined by "/".
    std::string path() const;
    // Makes `child` (which has no parent and no scene) the last child of this object.
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    SceneObject& createChild(std::string childName);
    // Moves this object under `newParent` (nullptr: to the top of its scene). With keepWorld the world
    // position, rotation and scale stay as they were.
    void setParent(SceneObject* newParent, bool keepWorld = true);
    // Index among its siblings (or among the scene's top-level objects).
    std::size_t siblingIndex() const;

    // Local transform, relative to the parent. Rotation is in degrees; z is the one that matters in 2D.
    Vec3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        noteMoved();
    }
    Vec3 localEulerAngles() const { return localEuler_; }
    void setLocalEulerAngles(Vec3 e) {
        localEuler_ = e;
        noteMoved();
    }
    float localRotation() const { return localEuler_.z; }
    void setLocalRotation(float degrees) {
        localEuler_.z = degrees;
        noteMoved();
    }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        noteMoved();
    }

    // World transform.
    Vec3 position() const;
    void setPosition(Vec3 p);
    float rotation() const; // degrees about z
    void setRotation(float degrees);
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    Vec3 lossyScale() const;
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;
    Vec2 transformDirection(Vec2 local) const; // rotation only

    // Components, in the order they were added.
    const ComponentList& components() const { return components_; }
    template <class T>
    T* get() const;
    template <class T>
    std::vector<T*> getAll() const;
    template <class T, class... Args>
    T& add(Args&&... args);
    Component& addComponent(std::unique_ptr<Component> component);
    // Components of type T on this object and its descendants, in hierarchy order (this object first,
    // then depth first). Inactive descendants are skipped unless asked for.
    template <class T>
    std::vector<T*> componentsInChildren(bool includeInactive = false) const;
    // The same without making a list: `f(T*)` for each, in the same order. `f` may add components
    // and objects (they are visited if they come after the current one) but not remove any.
    template <class T, class F>
    void forEachInChildren(F&& f, bool includeInactive = false) const;
    template <class T>
    T* componentInChildren(bool includeInactive = false) const;
    // The first T on this object or its nearest ancestor that has one.
    template <class T>
    T* componentInParents() const;

    Scene* scene() const { return scene_; }
    bool isDestroying() const { return destroying_; }
    // Whether this object or one above it is to go at the end of the frame (or is going).
    bool destroyRequested() const;

    // A deep copy outside any scene, with links into the copied tree pointing at the copies.
    std::unique_ptr<SceneObject> clone() const;

private:
    friend class Scene;
    friend class Component;
    friend class ObjectTag;
    friend class SceneIndex;
    friend class TransformWatch;
    friend struct ObjectCopier;

    void noteMoved() {
        if (watch_ && !moveReported_) watch_->report(*this);
    }
    template <class T, class F>
    void forEachInHierarchy(bool includeInactive, F&& f) const;
    // The first found in hierarchy order, stopping there (no list is made).
    template <class T>
    T* firstInHierarchy(bool includeInactive) const;
    void setSceneRecursive(Scene* scene);
    bool parentActiveInHierarchy() const { return parent_ ? parent_->activeInHierarchy() : true; }

    // What delivering a contact reads of an object and its parents lies together, so that the engine
    // can ask for it early in one or two lines: the flags, the parent and the component list.
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool destroyRequested_ = false; // Scene::destroy was asked for it this frame
    SceneObject* parent_ = nullptr;
    ComponentList components_;
    Scene* scene_ = nullptr;
    // Bookkeeping of the TransformWatch that watches this object or one below it (set while either
    // is watched, or while a move of this object is reported and not yet taken).
    TransformWatch* watch_ = nullptr;
    std::uint32_t watchedHere_ = 0;  // how often this object itself is watched
    std::uint32_t watchedBelow_ = 0; // the same summed over this object and all below it
    bool moveReported_ = false;
    ObjectList children_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_{1, 1, 1};
    // Bookkeeping of the scene's lookups.
    bool tagIndexed_ = false;
    std::size_t tagSlot_ = 0;
    mutable std::size_t siblingHint_ = 0; // where siblingIndex() found it last
};

} // namespace platform

// Component must be complete for the templates below.
#include "platform/core/Component.h"
#include "platform/core/ComponentCast.h"

namespace platform {

inline void TransformWatch::place(SceneObject& object, Vec3 localPosition, float localRotation) {
    object.localPosition_ = localPosition;
    object.localEuler_.z = localRotation;
}

inline const void* TransformWatch::placeAddress(const SceneObject& object) {
    return &object.localPosition_;
}

template <class T>
T* SceneObject::get() const {
    for (auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->isDestroying()) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getAll() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->isDestroying()) out.push_back(t);
    }
    return out;
}

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    addComponent(std::move(component));
    return ref;
}

template <class T, class F>
void SceneObject::forEachInHierarchy(bool includeInactive, F&& f) const {
    if (!includeInactive && !activeSelf_) return;
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (auto* t = componentCast<T>(c); t && !c->isDestroying()) f(t);
    }
    for (std::size_t i = 0; i < children_.size(); ++i)
        children_[i]->forEachInHierarchy<T>(includeInactive, f);
}

template <class T, class F>
void SceneObject::forEachInChildren(F&& f, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    forEachInHierarchy<T>(includeInactive, f);
}

template <class T>
std::vector<T*> SceneObject::componentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy()) return out;
    forEachInHierarchy<T>(includeInactive, [&](T* t) { out.push_back(t); });
    return out;
}

template <class T>
T* SceneObject::componentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    return firstInHierarchy<T>(includeInactive);
}

template <class T>
T* SceneObject::firstInHierarchy(bool includeInactive) const {
    if (!includeInactive && !activeSelf_) return nullptr;
    for (auto& c : components_) {
        if (auto* t = componentCast<T>(c.get()); t && !c->isDestroying()) return t;
    }
    for (auto& child : children_) {
        if (T* t = child->firstInHierarchy<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
T* SceneObject::componentInParents() const {
    for (const SceneObject* o = this; o; o = o->parent_) {
        if (T* t = o->get<T>()) return t;
    }
    return nullptr;
}

} // namespace platform
