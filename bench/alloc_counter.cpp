// Counting allocators for the whole benchmark program. operator new counts as the game's own,
// whoever calls it; malloc, calloc and realloc count as the game's when the caller's code is in
// the program itself (the game, the platform and the benchmarks are linked in statically), and
// as a library's otherwise. Both go on to glibc's allocator, which free() matches.
#include "bench/alloc_counter.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
// The program's code, as the linker lays it out.
extern const char __executable_start;
extern const char etext;
}

namespace {

std::atomic<long long> g_own{0}, g_library{0};

void CountCaller(const void* caller) {
    const auto at = reinterpret_cast<uintptr_t>(caller);
    const bool own = at >= reinterpret_cast<uintptr_t>(&__executable_start) && at < reinterpret_cast<uintptr_t>(&etext);
    (own ? g_own : g_library).fetch_add(1, std::memory_order_relaxed);
}

void* New(size_t n) {
    g_own.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}

void* NewAligned(size_t n, std::align_val_t a) {
    g_own.fetch_add(1, std::memory_order_relaxed);
    if (void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1)) return p;
    throw std::bad_alloc();
}

}  // namespace

long long BenchHeapAllocations() { return g_own.load(std::memory_order_relaxed); }
long long BenchLibraryAllocations() { return g_library.load(std::memory_order_relaxed); }

extern "C" {
void* malloc(size_t n) {
    CountCaller(__builtin_return_address(0));
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    CountCaller(__builtin_return_address(0));
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    CountCaller(__builtin_return_address(0));
    return __libc_realloc(p, n);
}
}

// These are the program's own operator new and delete over glibc's allocator; the compiler cannot
// see that the pairs match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) { return New(n); }
void* operator new[](std::size_t n) { return New(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    g_own.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void* operator new(std::size_t n, std::align_val_t a) { return NewAligned(n, a); }
void* operator new[](std::size_t n, std::align_val_t a) { return NewAligned(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
