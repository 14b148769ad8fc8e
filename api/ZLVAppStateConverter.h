#pragma once

#include <cstdint>

// Between the engine's application states and life-cycle events (__ZLVAppState, __ZLVNativeAppState) and
// the public ZLVAppState and ZLVNativeAppState. Each direction reads one table of the values both sides
// name, which keep their number; every other value becomes 0 (unknown), among them the engine's state
// Other (4) and the unnamed events 6 to 8. Pure functions.
class ZLVAppStateConverter {
public:
    ZLVAppStateConverter() = delete;

    static int32_t appStateFromMultiplatformAppState(int32_t appState);
    static int32_t multiplatformAppStateFromAppState(int32_t appState);
    static int32_t nativeAppStateFromMultiplatformNativeAppState(int32_t nativeAppState);
    static int32_t multiplatformNativeAppStateFromNativeAppState(int32_t nativeAppState);
};
