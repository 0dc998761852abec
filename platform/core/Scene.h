// A scene: the loaded objects, their lifecycle (creation, set-up, frame and fixed-step hooks,
// destruction at the end of the frame) and the lookups components use to find each other.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/HookList.h"
#include "platform/core/SceneIndex.h"
#include "platform/core/SceneObject.h"

namespace platform {

class Engine;
class ImmediateGui;

class Scene {
public:
    Scene(Engine& engine, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return engine_; }
    int index() const { return index_; }

    // Building. New objects are active; a tree built outside the scene is created (its creation hooks
    // run, in hierarchy order) when it is adopted, as far as it is active.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject& adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr);
    // Adopts several top-level trees as one load: all of them are in the scene before the first
    // creation hook runs, so a hook can find an object that comes later in the same load.
    void adoptAll(std::vector<std::unique_ptr<SceneObject>> trees);
    SceneObject& instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    SceneObject& instantiate(const SceneObject& original, Vec3 position, float rotation = 0,
                             SceneObject* parent = nullptr);
    // Makes room in recycled storage for `copies` copies of `original` (their objects, components,
    // lists, field values and link tokens) and in the scene's lookup index and hook lists, at the end
    // of the frame, so that spawning that many during play takes none of those from the heap; a
    // despawned copy leaves its room to the next. Asking again for as many or fewer does nothing.
    // For what the game spawns in play (effects, a vehicle put back on its wheels).
    void keepRoomFor(const SceneObject& original, int copies = 1);

    // Destruction happens at the end of the frame; with a delay, after that many scaled seconds.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component);
    // A top-level object kept when the next scene loads.
    void keepOnLoad(SceneObject& object);
    bool isKeptOnLoad(const SceneObject& object) const;

    // Lookups over the active, not-being-destroyed objects, in hierarchy order. Those by class and
    // by tag read the scene's index and cost what they find; the forms that fill `out` reuse its
    // storage, for callers that look every frame.
    const ObjectList& roots() const { return roots_; }
    template <class T>
    T* findFirst() const;
    template <class T>
    std::vector<T*> findAll() const;
    template <class T>
    void findAll(std::vector<T*>& out) const;
    // Every T found, in no particular order.
    template <class T, class F>
    void forEachFound(F&& f) const;
    SceneObject* findByTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllByTag(std::string_view tag) const;
    void findAllByTag(std::string_view tag, std::vector<SceneObject*>& out) const;
    // Walks the scene: meant for set-up, not for every frame.
    SceneObject* findByName(std::string_view name) const;
    // Follows a path of names from a top-level object ("Level/Enemies/Stick"), active or not.
    SceneObject* findByPath(std::string_view path) const;
    // Every object, active or not, in hierarchy order.
    std::vector<SceneObject*> allObjects() const;
    // The same into `out`, whose storage is kept (for work done often).
    void allObjects(std::vector<SceneObject*>& out) const;

    // Frame stages, run by the frame loop.
    void runSetUps();
    void runFixedStepHooks(float step);
    void runFrameHooks(float frameTime);
    // The immediate-mode label pass of the components that have one, in hierarchy order.
    void runGuiHooks(ImmediateGui& gui);
    // Tells every set-up, active component that the app went to the background or came back.
    void runApplicationPauseHooks(bool paused);
    void countDownDelayedDestroys(float frameTime);
    void flushDestroys();
    // Ends every object of the scene (disable and destroy hooks) except those kept on load, which
    // are handed back.
    std::vector<std::unique_ptr<SceneObject>> teardown();

    std::size_t pendingSetUps() const { return pendingSetUp_.size(); }
    // How many objects have entered the scene so far, for telling the frames that spawn something.
    std::uint64_t objectsEntered() const { return objectsEntered_; }

private:
    void makeRoom();
    friend class SceneObject;
    friend class Component;
    friend class Engine;
    friend class ObjectTag;

    void attachRoot(std::unique_ptr<SceneObject> object);
    void activated(SceneObject& object);   // became active in the hierarchy
    void deactivated(SceneObject& object); // stopped being active in the hierarchy
    void componentAdded(Component& component);
    void enable(Component& component);
    void disable(Component& component);
    void queueSetUp(Component& component);
    void endComponent(Component& component);
    void endTree(SceneObject& object);
    std::unique_ptr<SceneObject> detach(SceneObject& object);
    // The index follows objects and components into and out of the scene.
    void index(SceneObject& object);
    void unindex(SceneObject& object);
    void index(Component& component);
    void unindex(Component& component);
    void clearIndex();
    void hierarchyReordered();
    static bool findable(const Component& c) {
        return !c.isDestroying() && !c.object().isDestroying() && c.object().activeInHierarchy();
    }
    static bool findable(const SceneObject& o) { return !o.isDestroying() && o.activeInHierarchy(); }
    template <class T>
    const RecycledVector<ComponentBucket*>& bucketsOf() const;

    template <class F>
    void walkActive(const SceneObject& o, F&& f) const;

    Engine& engine_;
    int index_;
    ObjectList roots_;
    std::vector<Ref<SceneObject>> keptOnLoad_;
    std::vector<std::pair<const SceneObject*, int>> roomKept_; // asked for by keepRoomFor
    std::vector<std::pair<Ref<SceneObject>, int>> roomToMake_; // at the end of this frame
    std::vector<Ref<Component>> pendingSetUp_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingRemoval_;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        float remaining;
    };
    std::vector<DelayedDestroy> delayed_;
    std::vector<Ref<Component>> setUpBatch_;
    std::vector<Ref<Component>> setUpOrdered_; // a batch put in order of priority
    std::size_t roomComponents_ = 0;           // components of all the copies room is kept for
    std::vector<Ref<SceneObject>> destroyBatch_;
    std::vector<Ref<Component>> removalBatch_;
    mutable SceneIndex lookup_;
    std::uint64_t objectsEntered_ = 0;
    // The components whose types have a frame, fixed-step or interface-pass hook, in hierarchy order.
    HookList frameHooks_{0};
    HookList fixedStepHooks_{1};
    HookList guiHooks_{2};
};

template <class F>
void Scene::walkActive(const SceneObject& o, F&& f) const {
    if (!o.activeSelf() || o.isDestroying()) return;
    f(o);
    for (auto& c : o.children())
        walkActive(*c, f);
}

template <class T>
const RecycledVector<ComponentBucket*>& Scene::bucketsOf() const {
    return lookup_.matching(SceneIndex::querySlot<T>(),
                            [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
}

template <class T, class F>
void Scene::forEachFound(F&& f) const {
    // Every member of a matching bucket is of a class derived from T, so the cast is exact.
    for (ComponentBucket* b : bucketsOf<T>()) {
        for (Component* c : b->members) {
            if (findable(*c)) f(static_cast<T*>(c));
        }
    }
}

template <class T>
T* Scene::findFirst() const {
    T* best = nullptr;
    forEachFound<T>([&](T* t) {
        if (!best || hierarchyBefore(static_cast<const Component&>(*t), static_cast<const Component&>(*best)))
            best = t;
    });
    return best;
}

template <class T>
void Scene::findAll(std::vector<T*>& out) const {
    out.clear();
    forEachFound<T>([&](T* t) { out.push_back(t); });
    std::sort(out.begin(), out.end(), [](const T* a, const T* b) {
        return hierarchyBefore(static_cast<const Component&>(*a), static_cast<const Component&>(*b));
    });
}

template <class T>
std::vector<T*> Scene::findAll() const {
    std::vector<T*> out;
    findAll(out);
    return out;
}

} // namespace platform
