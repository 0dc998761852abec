// Timed sequences: C++20 coroutines owned by a component. `co_await wait(0.05)` waits in scaled game
// time, `co_await nextFrame()` waits one frame. A sequence runs at once up to its first wait when it
// is started, and ends with its component, its object (destroyed or deactivated) or the scene.
#pragma once

#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>
#include <vector>

#include "platform/core/Recycled.h"
#include "platform/core/Ref.h"

namespace platform {

class Component;

// What a waiting sequence needs to know about time; the engine provides it.
class SequenceClock {
public:
    virtual ~SequenceClock() = default;
    virtual double now() const = 0; // scaled seconds
    virtual long frame() const = 0; // frames started so far
};

class [[nodiscard]] Sequence {
public:
    struct promise_type {
        const SequenceClock* clock = nullptr;
        double wakeAt = 0;      // scaled time at which the wait is over
        long earliestFrame = 0; // a wait never ends in the frame that started it

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // In recycled storage: the game starts short sequences (a hit's red pulse) many times a second.
        static void* operator new(std::size_t size) { return takeRecycled(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { giveRecycled(frame, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { destroy(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    bool due() const;
    void resume() { handle_.resume(); }
    void attach(const SequenceClock& clock);

private:
    void destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return {seconds};
}
inline WaitNextFrame nextFrame() {
    return {};
}

// The running sequences of one scene, resumed once per frame after the frame hooks.
class SequenceRunner {
public:
    // With room from the start for many sequences at once: a crash starts one in each bone it hits.
    explicit SequenceRunner(const SequenceClock& clock) : clock_(clock) { running_.reserve(512); }

    void start(Component& owner, Sequence sequence);
    // Resumes every sequence whose wait is over; drops those whose owner is gone or inactive.
    void resumeDue();
    void stopOwnedBy(const Component& owner);
    void clear() { running_.clear(); }
    std::size_t size() const { return running_.size(); }

private:
    struct Running {
        Ref<Component> owner;
        Sequence sequence;
    };
    const SequenceClock& clock_;
    // More run at once now and then than ever before (a crash sets off every bone): recycled storage.
    RecycledVector<Running> running_;
};

} // namespace platform
