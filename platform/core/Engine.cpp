/*
 * Owns the current scene and swaps it by index, keeping the clock, random numbers, log and
 * sequences across the swap. The frame loop brackets each frame with beginFrame, which advances
 * time, and endFrame, which destroys and then loads; a load asked for in mid-frame thus waits
 * until that frame's destructions are done.
 */
#include "platform/core/Engine.h"

#include <atomic>
#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

Engine::Engine(std::uint32_t seed)
    : random_(seed), scene_(std::make_unique<Scene>(*this, -1)), sceneSeed_(seed) {}

Engine::~Engine() {
    shutdown();
}

std::size_t Engine::nextServiceSlot() {
    // Counted across the process, so a service type has the same slot in every engine.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void Engine::shutdown() {
    // Lets the destructor follow an explicit shutdown.
    if (!scene_) return;
    auto kept = scene_->teardown();
    for (auto& k : kept) {
        // Kept objects end with the engine like everything else.
        scene_->attachRoot(std::move(k));
    }
    // Emptied so that the second teardown ends these objects instead of handing them back.
    scene_->keptOnLoad_.clear();
    scene_->teardown();
    sequences_.clear();
    scene_.reset();
}

bool Engine::loadSceneNow(int index) {
    // Drops an earlier request, which would replace this scene at the frame's end.
    pendingLoad_ = -1;
    return replaceScene(index);
}

bool Engine::replaceScene(int index) {
    auto kept = scene_ ? scene_->teardown() : std::vector<std::unique_ptr<SceneObject>>{};
    scene_.reset();
    scene_ = std::make_unique<Scene>(*this, index);
    for (auto& k : kept)
        scene_->attachRoot(std::move(k));
    if (loads_++ > 0) {
        sceneSeed_ = random_.next();
        random_.seed(sceneSeed_);
    }
    for (std::size_t i = 0; i < sceneStartHooks_.size(); ++i)
        sceneStartHooks_[i].second(*scene_);
    bool built = builder_ ? builder_(*scene_, index) : false;
    if (!built) log_.error("scene " + std::to_string(index) + " could not be loaded");
    if (onSceneLoaded) onSceneLoaded(*scene_);
    return built;
}

int Engine::addSceneStartHook(std::function<void(Scene&)> hook) {
    sceneStartHooks_.emplace_back(nextHook_, std::move(hook));
    return nextHook_++;
}

void Engine::removeSceneStartHook(int handle) {
    std::erase_if(sceneStartHooks_, [handle](auto& h) { return h.first == handle; });
}

void Engine::beginFrame(float realFrameTime) {
    time_.realFrameTime = realFrameTime < 0 ? 0 : realFrameTime;
    time_.frameTime = time_.realFrameTime * time_.timeScale;
    time_.time += time_.frameTime;
    time_.realTime += time_.realFrameTime;
    ++time_.frameCount;
}

void Engine::endFrame() {
    scene_->countDownDelayedDestroys(time_.frameTime);
    scene_->flushDestroys();
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Cleared first, so that a load requested while the new scene is built survives to the
        // next endFrame.
        pendingLoad_ = -1;
        replaceScene(index);
    }
}

void missingService(const char* name) {
    throw std::logic_error(std::string("the engine has no service of type ") + name);
}

} // namespace platform
