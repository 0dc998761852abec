#include "tests/support/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <map>
#include <vector>

// The C library's allocator under its own names (glibc exports them for allocators that wrap it).
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void* __libc_valloc(std::size_t size);
void* __libc_pvalloc(std::size_t size);
void __libc_free(void* p);
}

namespace {
// Constant-initialised, so allocations made before any constructor runs are counted safely.
std::atomic<std::uint64_t> allocations{0};
std::atomic<std::uint64_t> setAside{0};
// How deep the calling thread is in set-aside stretches.
thread_local int setAsideDepth = 0;

// Call sites while recording: stacks in storage taken when recording starts, so that keeping one
// allocates nothing. An allocation made while unwinding (the unwinder's own) is not recorded.
constexpr int kDepth = 20;
struct Stack {
    void* frames[kDepth];
    int depth;
};
Stack* stacks = nullptr;
std::size_t stackRoom = 0;
std::atomic<std::size_t> stacksTaken{0};
std::atomic<bool> recording{false};
thread_local bool unwinding = false;

void count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (setAsideDepth) {
        setAside.fetch_add(1, std::memory_order_relaxed);
        return;
    }
    if (!recording.load(std::memory_order_relaxed) || unwinding) return;
    unwinding = true;
    std::size_t i = stacksTaken.fetch_add(1, std::memory_order_relaxed);
    if (i < stackRoom) stacks[i].depth = backtrace(stacks[i].frames, kDepth);
    unwinding = false;
}
} // namespace

extern "C" {

void* malloc(std::size_t size) {
    count();
    return __libc_malloc(size);
}

void* calloc(std::size_t n, std::size_t size) {
    count();
    return __libc_calloc(n, size);
}

void* realloc(void* p, std::size_t size) {
    // Growing in place is no new block, but it cannot be told from here; every call counts.
    count();
    return __libc_realloc(p, size);
}

void free(void* p) {
    __libc_free(p);
}

void* memalign(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* aligned_alloc(std::size_t alignment, std::size_t size) {
    count();
    return __libc_memalign(alignment, size);
}

void* valloc(std::size_t size) {
    count();
    return __libc_valloc(size);
}

void* pvalloc(std::size_t size) {
    count();
    return __libc_pvalloc(size);
}

int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
    count();
    void* p = __libc_memalign(alignment, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

} // extern "C"

namespace testing_support {

std::uint64_t allocationCount() {
    return allocations.load(std::memory_order_relaxed);
}

std::uint64_t setAsideCount() {
    return setAside.load(std::memory_order_relaxed);
}

SetAside::SetAside() {
    ++setAsideDepth;
}

SetAside::~SetAside() {
    --setAsideDepth;
}

void startRecordingCallSites(std::size_t most) {
    stopRecordingCallSites();
    delete[] stacks;
    stacks = new Stack[most];
    stackRoom = most;
    stacksTaken = 0;
    // The first unwinding loads the unwinder, which allocates: done here, outside the record.
    void* warm[2];
    backtrace(warm, 2);
    recording = true;
}

void stopRecordingCallSites() {
    recording = false;
}

std::size_t callSitesRecorded() {
    return stacksTaken.load();
}

void forgetCallSitesAfter(std::size_t kept) {
    stacksTaken = std::min(kept, stacksTaken.load());
}

namespace {

// An answer of addr2line without the standard library's inlined insides (its headers' lines), with
// the source paths from the source tree's top.
std::string readable(const std::string& answer) {
    std::string out;
    std::size_t at = 0;
    while (at < answer.size()) {
        std::size_t end = answer.find('\n', at);
        std::string line = answer.substr(at, end == std::string::npos ? end : end - at);
        at = end == std::string::npos ? answer.size() : end + 1;
        if (line.find(" at /usr/include/") != std::string::npos) continue;
        if (std::size_t up = line.rfind("../"); up != std::string::npos)
            line.erase(line.rfind(" at ") + 4, up + 3 - line.rfind(" at ") - 4);
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out.empty() ? answer.substr(0, answer.find('\n')) : out;
}

// "function at file:line" for each address (with the functions inlined there), by addr2line from
// the binary's debugging information; the module and offset where it has none.
std::map<void*, std::string> describe(const std::vector<void*>& addresses) {
    std::map<std::string, std::vector<std::pair<void*, std::uintptr_t>>> byModule;
    std::map<void*, std::string> out;
    for (void* a : addresses) {
        Dl_info info{};
        if (!dladdr(a, &info) || !info.dli_fname) {
            out[a] = "?";
            continue;
        }
        auto offset = reinterpret_cast<std::uintptr_t>(a) - reinterpret_cast<std::uintptr_t>(info.dli_fbase);
        byModule[info.dli_fname].emplace_back(a, offset);
        char fallback[64];
        std::snprintf(fallback, sizeof fallback, "+0x%lx", static_cast<unsigned long>(offset));
        out[a] = std::string(info.dli_fname) + fallback;
    }
    for (auto& [module, list] : byModule) {
        std::string quoted = "'";
        for (char c : module)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        quoted += "'";
        std::string command = "addr2line -a -f -C -i -p -e " + quoted;
        for (auto& [a, offset] : list) {
            char hex[32];
            // A return address points after its call; one byte back is inside it.
            std::snprintf(hex, sizeof hex, " 0x%lx", static_cast<unsigned long>(offset - 1));
            command += hex;
        }
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) continue;
        std::string text;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            text.append(buffer, n);
        pclose(pipe);
        // Each address's answer starts with "0x...: "; lines of inlined callers follow it.
        std::size_t at = 0, which = 0;
        while (which < list.size() && (at = text.find("0x", at)) != std::string::npos) {
            std::size_t colon = text.find(": ", at), next = text.find("\n0x", at);
            if (colon == std::string::npos) break;
            std::string answer = text.substr(colon + 2, next == std::string::npos ? next : next - colon - 2);
            while (!answer.empty() && answer.back() == '\n')
                answer.pop_back();
            if (answer.find("??") != 0) out[list[which].first] = readable(answer);
            ++which;
            if (next == std::string::npos) break;
            at = next + 1;
        }
    }
    return out;
}

} // namespace

std::string callSiteReport(std::size_t top) {
    std::size_t kept = std::min(stacksTaken.load(), stackRoom);
    // The first two frames are this counter and the allocator's entry point.
    constexpr int kOwn = 2;
    std::map<std::vector<void*>, std::size_t> often;
    for (std::size_t i = 0; i < kept; ++i) {
        const Stack& s = stacks[i];
        std::vector<void*> frames(s.frames + std::min(kOwn, s.depth), s.frames + s.depth);
        ++often[frames];
    }
    std::vector<std::pair<std::size_t, const std::vector<void*>*>> order;
    for (auto& [frames, n] : often)
        order.emplace_back(n, &frames);
    std::sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.first > b.first; });
    if (order.size() > top) order.resize(top);
    std::vector<void*> addresses;
    for (auto& [n, frames] : order)
        addresses.insert(addresses.end(), frames->begin(), frames->end());
    std::sort(addresses.begin(), addresses.end());
    addresses.erase(std::unique(addresses.begin(), addresses.end()), addresses.end());
    std::map<void*, std::string> names = describe(addresses);

    std::string report = std::to_string(stacksTaken.load()) + " allocations recorded";
    if (kept < stacksTaken.load()) report += " (the first " + std::to_string(kept) + " kept)";
    report += "; the " + std::to_string(order.size()) + " stacks seen most often:\n";
    for (auto& [n, frames] : order) {
        report += "\n" + std::to_string(n) + " times:\n";
        for (void* a : *frames) {
            std::string name = names[a];
            for (std::size_t nl = name.find('\n'); nl != std::string::npos; nl = name.find('\n', nl + 1))
                name.replace(nl, 1, "\n        ");
            report += "    " + name + "\n";
        }
    }
    return report;
}

} // namespace testing_support
