#pragma once

#include <memory>

class __ZLVPathSession;

// Listener of the path manager: told when a path session starts.
class __ZLVPathManagerListener {
public:
    virtual ~__ZLVPathManagerListener() = default;
    // `session` has just been started and made the current one.
    virtual void onPathManagerStartedPathSession(std::shared_ptr<__ZLVPathSession> session) { (void)session; }
};
