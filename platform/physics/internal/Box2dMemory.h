// Where Box2D's memory comes from. Box2D asks for all of it through two functions its library lets
// a program replace; ours hand out blocks from one reserved region, sorted by size class, which the
// kernel may back with huge pages. A step over thousands of bodies then reads bodies, shapes and
// contacts that lie together in a few pages, rather than scattered over a heap shared with
// everything else: the engine's passes over the bodies after each step wait less on the address
// translation, and so does Box2D.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::physics_internal {

// Reserves the region (once per process). Each physics world calls it as it is made, which also
// makes sure the replacement functions are linked into every program that has a world.
void prepareBox2dMemory();

struct Box2dMemoryUse {
    bool regionInUse = false;     // false where there is none (the address sanitizer's builds)
    std::size_t carvedBytes = 0;  // handed out from the region so far (blocks freed are reused)
    std::uint64_t heapBlocks = 0; // taken from the heap: too large for a class, or its class was full
    // Every block Box2D asked for, from the region or the heap: what counting the heap's allocations
    // no longer sees of Box2D's.
    std::uint64_t takes = 0;
};
Box2dMemoryUse box2dMemoryUse();

} // namespace platform::physics_internal
