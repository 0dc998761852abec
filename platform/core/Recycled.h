// Recycled storage for what a scene makes and unmakes all the time: scene objects, components,
// their lists and life tokens, sequences. A freed block is kept by its size class and handed out
// again, so that a spawn after a despawn of the same kinds takes nothing from the heap. Each thread
// keeps its own blocks (no lock); a block freed on another thread joins that thread's. Under the
// address sanitizer every block comes from the heap and goes back to it, so that a use after a
// despawn is still caught.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace platform {

void* takeRecycled(std::size_t bytes);
void giveRecycled(void* block, std::size_t bytes) noexcept;
// False under the address sanitizer, where every block goes back to the heap.
bool recyclingStorage();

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
