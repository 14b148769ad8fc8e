#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<int64_t> processAllocations{0};
thread_local int64_t threadAllocations = 0;

void* countedAllocation(std::size_t size) noexcept {
    processAllocations.fetch_add(1, std::memory_order_relaxed);
    ++threadAllocations;
    return std::malloc(size == 0 ? 1 : size);
}

} // namespace

int64_t processAllocationCount() {
    return processAllocations.load(std::memory_order_relaxed);
}

int64_t threadAllocationCount() {
    return threadAllocations;
}

// GCC takes the replaced pair, inlined, for a mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    if (void* p = countedAllocation(size)) {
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
// The non-throwing forms (the standard library's temporary buffers, file objects) count too, and must
// free through the same pair.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return countedAllocation(size);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
