#pragma once

#include <cstdint>

// The number of heap allocations the program has made so far. A benchmark program that links
// bench/support/AllocationCounter.cpp replaces the global operator new with one that counts.
int64_t benchAllocationCount();
