#pragma once

#include <cstdint>

// A life-cycle event of the host application, as the public layer reports it. Values 6 to 8 have no
// name of their own but map to an application state all the same; 0 and every other value map to
// none (see __ZLVAppStateManager).
enum class __ZLVNativeAppState : int32_t {
    None = 0,
    Launching = 1,
    DidBecomeActive = 2,
    DidEnterBackground = 3,
    WillResignActive = 4,
    WillEnterForeground = 5,
};
