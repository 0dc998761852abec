#include "platform/core/Recycled.h"

namespace platform {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
#else
constexpr bool kRecycle = true;
#endif

// Size classes of 16 bytes up to 4 KiB; larger blocks go to the heap each time.
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kClasses = 256;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    FreeBlock* free[kClasses] = {};
    bool alive = true; // blocks freed after the thread's pool ended go straight back to the heap
    ~Pool() {
        alive = false;
        for (FreeBlock*& head : free) {
            while (head) {
                FreeBlock* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }
};

thread_local Pool pool;

std::size_t classOf(std::size_t bytes) {
    return bytes == 0 ? 0 : (bytes + kClassBytes - 1) / kClassBytes - 1;
}

} // namespace

void* takeRecycled(std::size_t bytes) {
    std::size_t c = classOf(bytes);
    if (!kRecycle || c >= kClasses || !pool.alive) return ::operator new(bytes);
    if (FreeBlock* b = pool.free[c]) {
        pool.free[c] = b->next;
        return b;
    }
    return ::operator new((c + 1) * kClassBytes);
}

void giveRecycled(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    std::size_t c = classOf(bytes);
    if (!kRecycle || c >= kClasses || !pool.alive) {
        ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.free[c];
    pool.free[c] = b;
}

bool recyclingStorage() {
    return kRecycle;
}

} // namespace platform
