#pragma once

#include <cstdint>

// Heap allocations counted by a replaced global operator new, which a program gets by adding
// tests/support/AllocationCounter.cpp to its sources (it is kept out of the shared test support, so
// that only the programs that ask for it count).
// The allocations of the whole program so far.
int64_t processAllocationCount();
// The allocations of the calling thread so far; other threads (the process-wide queues') do not count.
int64_t threadAllocationCount();
