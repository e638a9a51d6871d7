// The replaceable global allocation functions, counting. They live beside the counter so that
// whatever reads the count also links them in, exactly once per program.
#include "engine/core/heap_counter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

#if defined(__GLIBC__)
#include <dlfcn.h>
#include <execinfo.h>
#include <unistd.h>
#endif

namespace {
// Every operator new form below ends in one Count call, which raises this; nothing lowers it, so
// callers compare two readings to get the allocations between them.
std::atomic<uint64_t> allocations{0};
std::atomic<bool> tracing{false};

// One line per allocation, each caller as "module+offset" so addr2line can name it; nothing here
// goes through operator new.
void TraceAllocation(std::size_t size) {
#if defined(__GLIBC__)
    // Per-thread guard: an allocation made by the tracing itself comes back here through Count,
    // and without the guard it would recurse. It is still counted, just not traced.
    static thread_local bool inside = false;
    if (inside)
        return;
    inside = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    char line[256];
    int len = std::snprintf(line, sizeof line, "heap-trace: %zu bytes", size);
    (void)!write(2, line, static_cast<size_t>(len));
    // Skips the two innermost frames, which belong to the counting machinery and not to the caller
    // of interest.
    for (int i = 2; i < n; ++i) {
        Dl_info info{};
        if (dladdr(frames[i], &info) && info.dli_fname)
            len = std::snprintf(
                line, sizeof line, " %s+0x%zx", info.dli_fname,
                static_cast<size_t>(static_cast<char*>(frames[i]) - static_cast<char*>(info.dli_fbase)));
        else
            len = std::snprintf(line, sizeof line, " ?+%p", frames[i]);
        (void)!write(2, line, static_cast<size_t>(len));
    }
    (void)!write(2, "\n", 1);
    inside = false;
#else
    (void)size;
#endif
}

inline void Count(std::size_t size) {
    // Relaxed order is enough because the number guards no other memory; the add is still atomic,
    // so no thread's allocation is lost.
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing.load(std::memory_order_relaxed)) [[unlikely]]
        TraceAllocation(size);
}
}  // namespace

namespace Engine {
uint64_t HeapAllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
void TraceHeapAllocations(bool on) {
    tracing.store(on, std::memory_order_relaxed);
}
}  // namespace Engine

void* operator new(std::size_t size) {
    // Counted before the attempt, so a failed allocation is included.
    Count(size);
    // malloc(0) may return null, which would look like a failure here; asking for one byte avoids
    // that.
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    // Forwards without counting, since the single-object form already does; a second Count would
    // double every array allocation.
    return operator new(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    Count(size);
    const std::size_t a = static_cast<std::size_t>(align);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc was specified to
    // need: 20 bytes at alignment 16 become (20 + 15) / 16 * 16 = 32.
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    return operator new(size, align);
}
// This and the other delete forms go straight to free, which accepts null and releases memory from
// both malloc and aligned_alloc. Changing the allocator in one new form means changing its
// matching deletes too.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
// The nothrow forms too, so every allocation meets the matching free (sanitizers check it).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    // Failure is reported by returning null, not by throwing, but the attempt is counted as in the
    // throwing form.
    Count(size);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    Count(size);
    const std::size_t a = static_cast<std::size_t>(align);
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t& tag) noexcept {
    return operator new(size, align, tag);
}
// The nothrow deletes are called by a nothrow new expression whose constructor throws.
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
