// A scene: the loaded objects, their lifecycle (creation, set-up, frame and fixed-step hooks,
// destruction at the end of the frame) and the lookups components use to find each other.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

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

    // Destruction happens at the end of the frame; with a delay, after that many scaled seconds.
    void destroy(SceneObject& object, float delay = 0);
    void destroy(Component& component);
    // A top-level object kept when the next scene loads.
    void keepOnLoad(SceneObject& object);
    bool isKeptOnLoad(const SceneObject& object) const;

    // Lookups over the active, not-being-destroyed objects, in hierarchy order.
    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    template <class T>
    T* findFirst() const;
    template <class T>
    std::vector<T*> findAll() const;
    SceneObject* findByTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllByTag(std::string_view tag) const;
    SceneObject* findByName(std::string_view name) const;
    // Follows a path of names from a top-level object ("Level/Enemies/Stick"), active or not.
    SceneObject* findByPath(std::string_view path) const;
    // Every object, active or not, in hierarchy order.
    std::vector<SceneObject*> allObjects() const;

    // Frame stages, run by the frame loop.
    void runSetUps();
    void runFixedStepHooks(float step);
    void runFrameHooks(float frameTime);
    // The immediate-mode label pass of the components that have one, in hierarchy order.
    void runGuiHooks(ImmediateGui& gui);
    void countDownDelayedDestroys(float frameTime);
    void flushDestroys();
    // Ends every object of the scene (disable and destroy hooks) except those kept on load, which
    // are handed back.
    std::vector<std::unique_ptr<SceneObject>> teardown();

    std::size_t pendingSetUps() const { return pendingSetUp_.size(); }

private:
    friend class SceneObject;
    friend class Component;
    friend class Engine;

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
    const std::vector<Component*>& hookList();
    void structureChanged() { ++structureVersion_; }

    template <class F>
    void walkActive(const SceneObject& o, F&& f) const;

    Engine& engine_;
    int index_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<Ref<SceneObject>> keptOnLoad_;
    std::vector<Ref<Component>> pendingSetUp_;
    std::vector<Ref<SceneObject>> pendingDestroy_;
    std::vector<Ref<Component>> pendingRemoval_;
    struct DelayedDestroy {
        Ref<SceneObject> object;
        float remaining;
    };
    std::vector<DelayedDestroy> delayed_;
    unsigned long structureVersion_ = 1;
    unsigned long hookListVersion_ = 0;
    std::vector<Component*> hookList_;
    // The components whose types have a frame or fixed-step hook, in hierarchy order.
    std::vector<Component*> frameList_;
    std::vector<Component*> fixedStepList_;
    std::vector<Component*> guiList_;
};

template <class F>
void Scene::walkActive(const SceneObject& o, F&& f) const {
    if (!o.activeSelf() || o.isDestroying()) return;
    f(o);
    for (auto& c : o.children())
        walkActive(*c, f);
}

template <class T>
T* Scene::findFirst() const {
    for (auto& r : roots_) {
        T* found = nullptr;
        walkActive(*r, [&](const SceneObject& o) {
            if (!found) found = o.get<T>();
        });
        if (found) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> Scene::findAll() const {
    std::vector<T*> out;
    for (auto& r : roots_) {
        walkActive(*r, [&](const SceneObject& o) {
            for (T* t : o.getAll<T>())
                out.push_back(t);
        });
    }
    return out;
}

} // namespace platform
