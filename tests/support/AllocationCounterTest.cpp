// The allocation counter the frame benchmark judges by: every way of taking memory from the heap is
// counted, on every thread, and a set-aside stretch is told apart on its own thread only.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <malloc.h>
#include <memory>
#include <new>
#include <string>
#include <thread>

#include "tests/support/AllocationCounter.h"

using testing_support::AllocationScope;

namespace {

// Where each block goes, so that the compiler cannot drop an allocation it sees freed unused.
void* volatile sink = nullptr;

struct alignas(64) Wide {
    char bytes[64];
};

TEST(AllocationCounter, CountsEveryEntryToTheHeap) {
    struct Entry {
        const char* name;
        std::function<void()> allocate;
    };
    const Entry entries[] = {
        {"malloc", [] { sink = std::malloc(24), std::free(sink); }},
        {"calloc", [] { sink = std::calloc(3, 8), std::free(sink); }},
        {"realloc of nothing", [] { sink = std::realloc(nullptr, 24), std::free(sink); }},
        {"aligned_alloc", [] { sink = std::aligned_alloc(64, 128), std::free(sink); }},
        {"memalign", [] { sink = memalign(64, 128), std::free(sink); }},
        {"valloc", [] { sink = valloc(100), std::free(sink); }},
        {"pvalloc", [] { sink = pvalloc(100), std::free(sink); }},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             ASSERT_EQ(posix_memalign(&p, 64, 128), 0);
             sink = p, std::free(p);
         }},
        {"reallocarray", [] { sink = reallocarray(nullptr, 3, 8), std::free(sink); }},
        {"strdup", [] { sink = strdup("a text"), std::free(sink); }},
        {"strndup", [] { sink = strndup("a text", 3), std::free(sink); }},
        {"new", [] { sink = new int(1), delete static_cast<int*>(sink); }},
        {"new[]", [] { sink = new int[9], delete[] static_cast<int*>(sink); }},
        {"nothrow new", [] { sink = new (std::nothrow) int(1), delete static_cast<int*>(sink); }},
        {"over-aligned new", [] { sink = new Wide, delete static_cast<Wide*>(sink); }},
        {"SDL_malloc", [] { sink = SDL_malloc(24), SDL_free(sink); }},
        {"SDL_strdup", [] { sink = SDL_strdup("a text"), SDL_free(sink); }},
    };
    for (const Entry& e : entries) {
        AllocationScope scope;
        e.allocate();
        EXPECT_EQ(scope.count(), 1u) << e.name;
    }

    // Growing a block counts, whether or not it moves.
    void* p = std::malloc(16);
    AllocationScope scope;
    p = std::realloc(p, 4096);
    EXPECT_EQ(scope.count(), 1u) << "realloc";
    std::free(p);
}

TEST(AllocationCounter, CountsOtherThreadsAndSetsAsideOnlyTheCallingThreads) {
    std::atomic<int> step{0};
    std::thread other([&] {
        while (step.load() != 1) {
        }
        sink = std::malloc(40), std::free(sink);
        step = 2;
    });
    std::uint64_t asideBefore = testing_support::setAsideCount();
    AllocationScope scope;
    {
        testing_support::SetAside aside;
        sink = std::malloc(40), std::free(sink);
        step = 1;
        while (step.load() != 2) {
        }
    }
    other.join();
    EXPECT_EQ(scope.count(), 2u) << "both threads' allocations";
    EXPECT_EQ(testing_support::setAsideCount() - asideBefore, 1u) << "the setting-aside thread's alone";

    // Set-aside allocations are left out of the call-site record too.
    testing_support::startRecordingCallSites(16);
    {
        testing_support::SetAside aside;
        sink = std::malloc(40), std::free(sink);
    }
    sink = std::malloc(40), std::free(sink);
    testing_support::stopRecordingCallSites();
    EXPECT_EQ(testing_support::callSitesRecorded(), 1u);
}

} // namespace
