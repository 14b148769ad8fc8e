#pragma once

#include <cstdint>

// Heap allocations made so far on the calling thread. The test program that holds ThreadAllocations.cpp
// replaces the global operator new with one that counts.
int64_t threadAllocationCount();
