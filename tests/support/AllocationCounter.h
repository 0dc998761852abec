// Counts the heap allocations of the whole process (C++ and C alike, on every thread), for tests
// and benchmarks that check what a frame allocates. Linking this library replaces the C allocator's
// entry points with counting ones that hand on to the C library's own allocator: malloc, calloc,
// realloc (every call, also one that grows in place or shrinks), memalign, aligned_alloc,
// posix_memalign, valloc and pvalloc. Everything else that takes memory from the heap comes through
// those: operator new in all its forms, strdup and the C library's other allocating calls, SDL's
// allocator. Memory mapped directly (mmap) and stacks are not heap allocations and not counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace testing_support {

// Allocations so far, on every thread, set-aside ones included.
std::uint64_t allocationCount();

// While one is alive, the allocations the calling thread makes are also counted apart (in
// setAsideCount) and left out of the call-site record; other threads' are not affected. For a
// stretch that is not the measured code's own (a graphics driver putting a frame on the screen).
class SetAside {
public:
    SetAside();
    ~SetAside();
    SetAside(const SetAside&) = delete;
    SetAside& operator=(const SetAside&) = delete;
};
std::uint64_t setAsideCount();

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
// How many stacks were recorded so far, and a way to forget those after the first `kept` (to leave
// a stretch out of the record, e.g. a frame that turned out not to be of the kind looked for).
std::size_t callSitesRecorded();
void forgetCallSitesAfter(std::size_t kept);
// The `top` stacks that allocated most often while recording, with how often, each frame named
// by function, file and line where the binary's debugging information tells them.
std::string callSiteReport(std::size_t top);

} // namespace testing_support
