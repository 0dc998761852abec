// Counts the heap allocations of the whole process (C++ and C alike, on every thread), for tests
// and benchmarks that check what a frame allocates. Linking this library replaces the C allocator's
// entry points with counting ones that hand on to the C library's own allocator.
#pragma once

#include <cstdint>

namespace testing_support {

// Allocations (malloc, calloc, realloc to a new block, aligned forms, operator new) so far.
std::uint64_t allocationCount();

// The allocations made since it was made (or last restarted).
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()) {}
    std::uint64_t count() const { return allocationCount() - start_; }
    void restart() { start_ = allocationCount(); }

private:
    std::uint64_t start_;
};

} // namespace testing_support
