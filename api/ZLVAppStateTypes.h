#pragma once

#include <cstdint>

// The application's life-cycle state as the library derives it; the numbers are the engine's.
enum ZLVAppState : int32_t {
    ZLVAppStateUnknown = 0, // also every state the public side does not name
    ZLVAppStateLaunching = 1,
    ZLVAppStateForeground = 2,
    ZLVAppStateBackground = 3,
};

// A life-cycle event of the application as the library reports it to the engine; the numbers are the
// engine's.
enum ZLVNativeAppState : int32_t {
    ZLVNativeAppStateUnknown = 0,
    ZLVNativeAppStateLaunching = 1, // passed through; no notification of the platform produces it
    ZLVNativeAppStateDidBecomeActive = 2,
    ZLVNativeAppStateDidEnterBackground = 3,
    ZLVNativeAppStateWillResignActive = 4,
    ZLVNativeAppStateWillEnterForeground = 5,
};
