#pragma once

// The tests' way in to the sample mall's simulation, which lives with the tools so that benchmarks and
// the sample program share it.
#include "tools/walk-simulator/SampleMall.h"
