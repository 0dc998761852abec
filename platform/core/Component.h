// A component: behaviour and data attached to a scene object, called by the engine through hooks.
// Game and engine components alike derive from Behaviour<Self>, which gives them their type
// description and copying; every hook is optional.
#pragma once

#include <memory>
#include <string_view>

#include "platform/core/Contact.h"
#include "platform/core/Ref.h"
#include "platform/core/Reflection.h"
#include "platform/core/Sequence.h"

namespace platform {

class Engine;
struct ComponentBucket;
class HookList;
class ImmediateGui;
class Log;
class Random;
class Scene;
class SceneIndex;
class SceneObject;
struct Time;

class Component : public Trackable {
public:
    Component() = default;
    // A copy keeps the values and the enabled flag, not the owner or the lifecycle state.
    Component(const Component& o) : Trackable(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual const TypeInfo& type() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;

    SceneObject& object() const { return *object_; }
    // Only valid while the owner is in a scene (not for components of templates).
    Scene& scene() const;
    Engine& engine() const;
    Time& time() const;
    Log& log() const;
    Random& random() const;
    bool inScene() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool isCreated() const { return created_; }
    bool isSetUp() const { return setUp_; }
    bool isDestroying() const { return destroying_; }
    // Whether its class has one of the contact hooks, so that contacts need be delivered to it.
    bool hearsContacts() const { return hearsContacts_; }

    // Runs `sequence` now up to its first wait, then once per frame until it ends.
    void startSequence(Sequence sequence);
    void stopSequences();

    // The first component of type T on the same object.
    template <class T>
    T* get() const;

    // Hooks. Creation runs when the object first becomes active in the hierarchy; set-up once
    // before the first frame, after every object loaded together has been created.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onSetUp() {}
    virtual void onFrame(float /*frameTime*/) {}
    virtual void onFixedStep(float /*step*/) {}
    virtual void onCollisionBegin(const Collision& /*collision*/) {}
    virtual void onCollisionEnd(const Collision& /*collision*/) {}
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    // The app went to the background (true) or came back from it (false).
    virtual void onApplicationPause(bool /*paused*/) {}
    virtual void onDestroy() {}
    // The immediate-mode label pass, once per drawn frame while the renderer shows it.
    virtual void onGui(ImmediateGui& /*gui*/) {}
    // Takes the storage a copy will take once it plays (a particle buffer), on the copies a scene
    // makes and drops as room for spawns, so that a spawned copy finds it in recycled storage.
    virtual void takeRoomForPlay() {}

protected:
    static WaitSeconds wait(double seconds) { return {seconds}; }
    static WaitNextFrame nextFrame() { return {}; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class SceneIndex;
    friend class HookList;

    // What the passes over many components read (delivering a contact, calling a hook) comes first,
    // beside the table pointer, so that each component they look at costs one line of memory.
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;      // onCreate has run
    bool enableHooked_ = false; // onEnable has run without a matching onDisable
    bool inEnableHook_ = false; // onEnable is running
    bool setUp_ = false;        // onSetUp has run
    bool setUpQueued_ = false;
    bool destroying_ = false;    // removal requested
    bool hearsContacts_ = false; // its class has a contact hook (set when added to an object)
    // The scene's lookups and hook lists that hold it, so it can leave them when it goes.
    Scene* indexedIn_ = nullptr;
    ComponentBucket* bucket_ = nullptr;
    std::size_t bucketSlot_ = 0;
    std::size_t hookSlots_[3] = {~std::size_t(0), ~std::size_t(0), ~std::size_t(0)}; // none: not listed
};

// Base for every concrete component class: `class Foo : public Behaviour<Foo> { ... }`, or with a
// shared base, `Behaviour<BoxCollider, Collider>`. The class declares `kTypeName` and `describe`.
template <class Self, class Base = Component>
class Behaviour : public Base {
public:
    using Base::Base;
    const TypeInfo& type() const override { return TypeInfo::of<Self>(); }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }
};

} // namespace platform

#include "platform/core/SceneObject.h"

namespace platform {
template <class T>
T* Component::get() const {
    return object_->get<T>();
}
} // namespace platform
