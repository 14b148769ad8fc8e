#pragma once

// Listener of the app-state manager: told when the application state or the performance mode changes.
class __ZLVAppStateManagerListener {
public:
    virtual ~__ZLVAppStateManagerListener() = default;
};
