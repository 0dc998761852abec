#include "platform/physics/internal/Box2dMemory.h"

#include <box2d/box2d.h>

#include "platform/core/Recycled.h"

#include <cstdlib>
#include <mutex>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform::physics_internal {

namespace {

// Blocks of 16 bytes to 32 MiB in powers of two; each size class has a stretch of the region of its
// own, so that a freed block's class follows from its address and Box2D's many blocks of one size
// (the 16 KiB chunks its own allocator cuts bodies, shapes and contacts from) lie side by side.
// Stretches are address space only: pages are backed as they are first written.
constexpr int kSmallestShift = 4;
constexpr int kClasses = 22;
constexpr std::size_t kStretchBytes = std::size_t(32) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;

struct FreeBlock {
    FreeBlock* next;
};

class Region {
public:
    Region() {
#if defined(__linux__)
        // Where recycled storage is off (under the address sanitizer, so that it sees Box2D's blocks
        // too), so is the region.
        if (!recyclingStorage()) return;
        std::size_t bytes = kStretchBytes * kClasses;
        void* at = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (at == MAP_FAILED) return; // a limit on address space: Box2D takes from the heap
        auto aligned = (reinterpret_cast<std::uintptr_t>(at) + kHugePage - 1) & ~(kHugePage - 1);
        base_ = reinterpret_cast<char*>(aligned);
        // Where the system keeps huge pages for those who ask; without them, ordinary pages.
        madvise(base_, bytes, MADV_HUGEPAGE);
#endif
    }

    void* take(std::size_t bytes) {
        int c = classOf(bytes);
        if (base_ && c < kClasses) {
            std::lock_guard lock(mutex_);
            ++takes_;
            if (FreeBlock* b = free_[c]) {
                free_[c] = b->next;
                return b;
            }
            std::size_t block = std::size_t(1) << (c + kSmallestShift);
            if (used_[c] + block <= kStretchBytes) {
                char* at = base_ + kStretchBytes * static_cast<std::size_t>(c) + used_[c];
                used_[c] += block;
                carved_ += block;
                return at;
            }
        }
        {
            std::lock_guard lock(mutex_);
            ++heapBlocks_;
            if (!(base_ && c < kClasses)) ++takes_;
        }
        return std::malloc(bytes == 0 ? 1 : bytes);
    }

    void give(void* block) {
        if (!block) return;
        auto* p = static_cast<char*>(block);
        if (!base_ || p < base_ || p >= base_ + kStretchBytes * kClasses) {
            std::free(block);
            return;
        }
        auto c = static_cast<std::size_t>(p - base_) / kStretchBytes;
        std::lock_guard lock(mutex_);
        auto* b = static_cast<FreeBlock*>(block);
        b->next = free_[c];
        free_[c] = b;
    }

    Box2dMemoryUse use() {
        std::lock_guard lock(mutex_);
        return {base_ != nullptr, carved_, heapBlocks_, takes_};
    }

private:
    static int classOf(std::size_t bytes) {
        int c = 0;
        while (c < kClasses && (std::size_t(1) << (c + kSmallestShift)) < bytes)
            ++c;
        return c;
    }

    char* base_ = nullptr;
    std::mutex mutex_; // worlds may live on several threads
    FreeBlock* free_[kClasses] = {};
    std::size_t used_[kClasses] = {};
    std::size_t carved_ = 0;
    std::uint64_t heapBlocks_ = 0;
    std::uint64_t takes_ = 0;
};

// Never freed: Box2D objects of static lifetime may give their memory back after every other static
// has gone.
Region& region() {
    static Region* r = new Region;
    return *r;
}

} // namespace

void prepareBox2dMemory() {
    region();
}

Box2dMemoryUse box2dMemoryUse() {
    return region().use();
}

} // namespace platform::physics_internal

// The two functions Box2D's library calls for all of its memory, replaced for the whole program.
void* b2Alloc_Default(int32 size) {
    return platform::physics_internal::region().take(size > 0 ? static_cast<std::size_t>(size) : 0);
}

void b2Free_Default(void* mem) {
    platform::physics_internal::region().give(mem);
}
