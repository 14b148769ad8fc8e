#pragma once

#include "engine/services/__ZLVAppState.h"
#include "engine/services/__ZLVPerformanceMode.h"

// Listener of the app-state manager: told when the application state or the performance mode changes.
class __ZLVAppStateManagerListener {
public:
    virtual ~__ZLVAppStateManagerListener() = default;

    // Always carries both current values, whichever of them changed.
    virtual void onAppStateManagerChangedState(__ZLVAppState appState, __ZLVPerformanceMode performanceMode) {
        (void)appState;
        (void)performanceMode;
    }
};
