#pragma once

// Listener type of the analytics manager, which advertises nothing.
class __ZLVAnalyticsManagerListener {
public:
    virtual ~__ZLVAnalyticsManagerListener() = default;
};
