#include "ThreadAllocations.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int64_t allocations = 0;
} // namespace

int64_t threadAllocationCount() {
    return allocations;
}

// Per thread, so that the process-wide queues' threads do not count. GCC takes the replaced pair,
// inlined, for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
// The non-throwing forms (the standard library's temporary buffers, the storage's file objects) count
// too, and must free through the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
