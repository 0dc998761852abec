// Recycled storage for what a scene makes and unmakes all the time: scene objects, components,
// their lists, field values and life tokens, sequences. A freed block is kept by its size class and
// handed out again, so that a spawn after a despawn of the same kinds takes nothing from the heap.
// A class with no block free carves a new one from an arena taken from the heap once, when recycled
// storage is first used (a pool sized at load: pages never reached are never touched); once the
// arena is used up, new blocks come from the heap. Each thread keeps its own free blocks (no lock);
// a block freed on another thread joins that thread's. Under the address sanitizer every block comes
// from the heap and goes back to it, so that a use after a despawn is still caught.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

namespace platform {

void* takeRecycled(std::size_t bytes);
void giveRecycled(void* block, std::size_t bytes) noexcept;
// False under the address sanitizer, where every block goes back to the heap.
bool recyclingStorage();

// How much of the arena has been carved so far (blocks are never given back to it, so this is also
// its peak), and how many new blocks had to come from the heap: too large for a size class, or
// wanted once the arena was used up.
struct RecycledUse {
    std::size_t arenaBytes = 0;
    std::size_t carvedBytes = 0;
    std::uint64_t heapBlocks = 0;
};
RecycledUse recycledUse();

// An allocator for containers whose elements come and go with spawns.
template <class T>
struct RecycledAllocator {
    using value_type = T;
    RecycledAllocator() = default;
    template <class U>
    RecycledAllocator(const RecycledAllocator<U>&) {}
    T* allocate(std::size_t n) {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t(alignof(T))));
        return static_cast<T*>(takeRecycled(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept {
        if constexpr (alignof(T) > __STDCPP_DEFAULT_NEW_ALIGNMENT__)
            return ::operator delete(p, std::align_val_t(alignof(T)));
        giveRecycled(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const RecycledAllocator<U>&) const {
        return true;
    }
};

template <class T>
using RecycledVector = std::vector<T, RecycledAllocator<T>>;
// For texts of what is spawned (a field value copied with each copy); short ones take no block at all.
using RecycledString = std::basic_string<char, std::char_traits<char>, RecycledAllocator<char>>;

// A base that gives a class, and every class derived from it, recycled storage when made with new.
struct InRecycledStorage {
    static void* operator new(std::size_t bytes) { return takeRecycled(bytes); }
    static void operator delete(void* block, std::size_t bytes) noexcept { giveRecycled(block, bytes); }
    // Over-aligned classes take their blocks from the heap.
    static void* operator new(std::size_t bytes, std::align_val_t a) { return ::operator new(bytes, a); }
    static void operator delete(void* block, std::size_t, std::align_val_t a) noexcept {
        ::operator delete(block, a);
    }
};

} // namespace platform
