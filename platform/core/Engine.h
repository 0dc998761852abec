// The engine's state that outlives a scene: time, the log, random numbers, the running timed
// sequences, the services the subsystems provide, and the current scene with its loading by index.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Sequence.h"
#include "platform/core/Time.h"

namespace platform {

class Engine : public SequenceClock {
public:
    // Fills a fresh scene with the content of the scene with that index. Returns false when there is
    // no such scene.
    using SceneBuilder = std::function<bool(Scene& scene, int index)>;

    explicit Engine(std::uint32_t seed = 0);
    ~Engine() override;
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    SequenceRunner& sequences() { return sequences_; }
    Scene& scene() { return *scene_; }

    void setSceneBuilder(SceneBuilder builder) { builder_ = std::move(builder); }
    // Loads the scene at the end of this frame; the last request of a frame wins.
    void loadScene(int index) { pendingLoad_ = index; }
    // Replaces the scene now (start-up, tests). Returns false when the builder knows no such scene.
    bool loadSceneNow(int index);
    bool hasPendingLoad() const { return pendingLoad_ >= 0; }
    // Called when a scene has been built, so subsystems can set their per-scene state.
    std::function<void(Scene&)> onSceneLoaded;
    // Called as a scene starts: the old one has ended (objects kept across loads are in the new one)
    // and nothing of the new one exists yet. Returns a handle for removing the hook.
    int addSceneStartHook(std::function<void(Scene&)> hook);
    void removeSceneStartHook(int handle);

    // The seed the current scene's random numbers started from. The first scene starts from the
    // engine's seed; each later one from a seed drawn from the numbers so far, so that a recording
    // starting with a later scene can give the seed its scene started from.
    std::uint32_t sceneSeed() const { return sceneSeed_; }

    void requestQuit() { quit_ = true; }
    bool quitRequested() const { return quit_; }

    // Services: subsystems the game reaches through the engine (store, input, audio, ...). The engine
    // does not own them.
    template <class T>
    void provide(T& service) {
        std::size_t slot = serviceSlot<T>();
        if (services_.size() <= slot) services_.resize(slot + 1, nullptr);
        services_[slot] = &service;
    }
    template <class T>
    void withdraw() {
        if (std::size_t slot = serviceSlot<T>(); slot < services_.size()) services_[slot] = nullptr;
    }
    // Each body, collider and joint a spawn makes asks for the physics world: a look at a list by a
    // number each service class draws once, not a hash of its name.
    template <class T>
    T* find() const {
        std::size_t slot = serviceSlot<T>();
        return slot < services_.size() ? static_cast<T*>(services_[slot]) : nullptr;
    }
    // The service, which must have been provided.
    template <class T>
    T& get() const;

    // Frame bookkeeping, called by the frame loop.
    void beginFrame(float realFrameTime);
    // Delayed destructions, destructions of this frame, then a requested scene load.
    void endFrame();

    double now() const override { return time_.time; }
    long frame() const override { return time_.frameCount; }

    // Ends the scene and every object in it, kept ones included. Subsystems that components reach
    // from their destructors (physics, audio) must still exist when this runs.
    void shutdown();

private:
    bool replaceScene(int index);
    static std::size_t nextServiceSlot();
    template <class T>
    static std::size_t serviceSlot() {
        if constexpr (!std::is_same_v<T, std::remove_cv_t<T>>) {
            return serviceSlot<std::remove_cv_t<T>>();
        } else {
            static const std::size_t slot = nextServiceSlot();
            return slot;
        }
    }

    Time time_;
    Log log_;
    Random random_;
    SequenceRunner sequences_{*this};
    std::unique_ptr<Scene> scene_;
    SceneBuilder builder_;
    int pendingLoad_ = -1;
    bool quit_ = false;
    std::uint32_t sceneSeed_;
    long loads_ = 0;
    std::vector<std::pair<int, std::function<void(Scene&)>>> sceneStartHooks_;
    int nextHook_ = 0;
    std::vector<void*> services_; // by service slot
};

[[noreturn]] void missingService(const char* name);

template <class T>
T& Engine::get() const {
    T* s = find<T>();
    if (!s) missingService(typeid(T).name());
    return *s;
}

} // namespace platform
