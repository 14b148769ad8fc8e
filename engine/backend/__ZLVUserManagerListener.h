#pragma once

#include <memory>
#include <string>

class __ZLVUserSession;

// Listener of the user manager: told when the user session or the preferred language changes. Both
// notifications are optional; they arrive on the queue the listener registered with.
class __ZLVUserManagerListener {
public:
    virtual ~__ZLVUserManagerListener() = default;

    // The new session; empty when the session was dropped.
    virtual void onUserManagerSessionUpdated(std::shared_ptr<__ZLVUserSession> session) { (void)session; }
    virtual void onUserManagerPreferredLanguageUpdated(const std::string& language) { (void)language; }
};
