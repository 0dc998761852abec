#include "platform/core/Recycled.h"

#include <atomic>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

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

// Size classes of 16 bytes up to 4 KiB, then of powers of two up to 4 MiB (a list that grows large
// now and then, the physics' list of every body); larger blocks go to the heap each time.
constexpr std::size_t kClassBytes = 16;
constexpr std::size_t kSmallClasses = 256;
constexpr std::size_t kSmallest = 13; // 8 KiB: the first of the larger classes, 2 to the power of this
constexpr std::size_t kClasses = kSmallClasses + 10;

// Room for what a session's scenes keep in recycled storage at their busiest, with a wide margin:
// a level with its vehicle, crowd and effects carves a few MiB. Pages never reached stay untouched.
constexpr std::size_t kArenaBytes = std::size_t(32) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct FreeBlock {
    FreeBlock* next;
};

// Taken from the heap on first use and kept for the whole process: blocks carved from it live in
// the free lists of every thread, so it cannot end before they do.
struct Arena {
    char* begin = nullptr;
    std::atomic<std::size_t> used{0};
    std::atomic<std::uint64_t> heapBlocks{0};

    // On huge pages where the system keeps them for those who ask: a pass over thousands of objects
    // and components then waits less on the address translation.
    Arena() {
        begin = static_cast<char*>(::operator new(kArenaBytes, std::align_val_t(kHugePage)));
#if defined(__linux__)
        madvise(begin, kArenaBytes, MADV_HUGEPAGE);
#endif
    }

    void* carve(std::size_t bytes) {
        std::size_t at = used.load(std::memory_order_relaxed);
        while (at + bytes <= kArenaBytes) {
            if (used.compare_exchange_weak(at, at + bytes, std::memory_order_relaxed)) return begin + at;
        }
        heapBlocks.fetch_add(1, std::memory_order_relaxed);
        return ::operator new(bytes);
    }
    bool holds(const void* block) const {
        auto* p = static_cast<const char*>(block);
        return p >= begin && p < begin + kArenaBytes;
    }
};

Arena& arena() {
    static Arena* a = new Arena; // never freed: see Arena
    return *a;
}

struct Pool {
    FreeBlock* free[kClasses] = {};
    bool alive = true; // blocks freed after the thread's pool ended go straight back to the heap
    ~Pool() {
        alive = false;
        for (FreeBlock*& head : free) {
            while (head) {
                FreeBlock* next = head->next;
                if (!arena().holds(head)) ::operator delete(head);
                head = next;
            }
        }
    }
};

thread_local Pool pool;

std::size_t classOf(std::size_t bytes) {
    if (bytes <= kSmallClasses * kClassBytes)
        return bytes == 0 ? 0 : (bytes + kClassBytes - 1) / kClassBytes - 1;
    std::size_t c = kSmallClasses, size = std::size_t(1) << kSmallest;
    for (; size < bytes && c < kClasses; size <<= 1)
        ++c;
    return c;
}

std::size_t bytesOf(std::size_t c) {
    return c < kSmallClasses ? (c + 1) * kClassBytes : std::size_t(1) << (kSmallest + c - kSmallClasses);
}

} // namespace

void* takeRecycled(std::size_t bytes) {
    std::size_t c = classOf(bytes);
    if (!kRecycle) return ::operator new(bytes);
    if (c >= kClasses || !pool.alive) {
        arena().heapBlocks.fetch_add(1, std::memory_order_relaxed);
        return ::operator new(bytes);
    }
    if (FreeBlock* b = pool.free[c]) {
        pool.free[c] = b->next;
        return b;
    }
    return arena().carve(bytesOf(c));
}

void giveRecycled(void* block, std::size_t bytes) noexcept {
    if (!block) return;
    std::size_t c = classOf(bytes);
    if (!kRecycle || c >= kClasses || !pool.alive) {
        // A block carved from the arena never goes to the heap; one freed after its thread's pool
        // ended stays unused.
        if (!kRecycle || !arena().holds(block)) ::operator delete(block);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    b->next = pool.free[c];
    pool.free[c] = b;
}

bool recyclingStorage() {
    return kRecycle;
}

RecycledUse recycledUse() {
    if (!kRecycle) return {};
    Arena& a = arena();
    return {kArenaBytes, a.used.load(std::memory_order_relaxed),
            a.heapBlocks.load(std::memory_order_relaxed)};
}

} // namespace platform
