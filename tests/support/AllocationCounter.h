// Counts the heap allocations of the whole process (C++ and C alike, on every thread), for tests
// and benchmarks that check what a frame allocates. Linking this library replaces the C allocator's
// entry points with counting ones that hand on to the C library's own allocator.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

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

// Where allocations come from, for finding them (a benchmark's diagnostic mode, not for tests):
// between start and stop, every allocation's stack of return addresses is kept, in storage taken
// up front for `most` of them (later ones are counted but not kept). Recording slows every
// allocation down by an unwinding of the stack.
void startRecordingCallSites(std::size_t most);
void stopRecordingCallSites();
// The `top` stacks that allocated most often while recording, with how often, each frame named
// by function, file and line where the binary's debugging information tells them.
std::string callSiteReport(std::size_t top);

} // namespace testing_support
