#include <gtest/gtest.h>

#include "platform/physics/internal/Box2dMemory.h"
#include "tests/support/PhysicsSandbox.h"

using namespace platform;
using namespace platform::physics_internal;

namespace {

// A world with a pile of boxes and balls on the ground, stepped until they touch.
std::size_t runPile() {
    testing_support::PhysicsSandbox game;
    game.ground();
    for (int i = 0; i < 40; ++i)
        i % 2 ? game.box({i * 0.3f - 6, 1.0f + i * 0.4f}) : game.ball({i * 0.3f - 6, 1.0f + i * 0.4f});
    game.steps(120);
    return box2dMemoryUse().carvedBytes;
}

// Box2D's bodies, shapes and contacts come from the engine's region (the replacement of Box2D's
// allocation functions is linked in), and a world made again after one ended reuses its blocks.
TEST(Box2dMemory, WorldsTakeTheirBlocksFromTheRegionAndReuseThem) {
    if (!box2dMemoryUse().regionInUse) GTEST_SKIP() << "no region under the address sanitizer";
    std::size_t before = box2dMemoryUse().carvedBytes;
    std::size_t first = runPile();
    EXPECT_GT(first, before + 16 * 1024) << "Box2D's own allocator cuts its objects from 16 KiB chunks";
    std::uint64_t heap = box2dMemoryUse().heapBlocks;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(runPile(), first) << "the same world again needs no new blocks";
    EXPECT_EQ(box2dMemoryUse().heapBlocks, heap);
}

} // namespace
