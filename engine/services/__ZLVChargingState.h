#pragma once

#include <cstdint>

// The device's charging state as the platform reports it. The engine keeps and returns the value
// unchanged and gives it no meaning of its own.
using __ZLVChargingState = int32_t;
