#pragma once

#include <memory>

class ZLVUserSession;
class __ZLVUserSession;

// Turns the engine's user session into the application's session object. The user manager's listener
// wrappers hold the converter weakly: while none exists, session changes are not reported.
class ZLVUserConverter {
public:
    virtual ~ZLVUserConverter() = default;

    // Empty for an empty session.
    virtual std::shared_ptr<ZLVUserSession>
    sessionFromMultiplatformSession(const std::shared_ptr<__ZLVUserSession>& session) = 0;
};
