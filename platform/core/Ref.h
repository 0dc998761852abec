// Weak links between scene objects and components. A destroyed target reads as empty, so a field that
// held a flame or a joint simply becomes "none" once that thing is gone, instead of dangling.
#pragma once

#include <memory>

#include "platform/core/Recycled.h"

namespace platform {

// Base of everything a Ref can point at (scene objects and components), kept in recycled storage.
// The token dies with the object. It is made when the first Ref is: most objects and components
// are never pointed at, and a spawn should not pay for theirs; it is recycled too.
class Trackable : public InRecycledStorage {
public:
    Trackable() = default;
    // A copy is a new thing with its own life; it never shares the original's token.
    Trackable(const Trackable&) {}
    Trackable& operator=(const Trackable&) { return *this; }
    virtual ~Trackable() = default;

    const std::shared_ptr<char>& lifeToken() const {
        if (!token_) token_ = std::allocate_shared<char>(RecycledAllocator<char>(), 0);
        return token_;
    }

private:
    mutable std::shared_ptr<char> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) { reset(target); }
    Ref(T& target) { reset(&target); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) { reset(other.get()); }

    void reset(T* target = nullptr) {
        ptr_ = target;
        if (target) {
            life_ = static_cast<const Trackable*>(target)->lifeToken();
        } else {
            life_.reset();
        }
    }

    T* get() const { return ptr_ && !life_.expired() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> life_;
};

} // namespace platform
