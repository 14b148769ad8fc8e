#pragma once

#include <memory>
#include <optional>
#include <string>

class ZLVUserSession;

// What an application implements to hear that the device's session or preferred language changed. The
// user manager facade holds each delegate weakly: an application keeps its delegate alive for as long as
// it wants to be told. Both messages are optional: the defaults do nothing.
class ZLVUserManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { UserManagerSessionUpdatedTo, UserManagerPreferredLanguageUpdatedTo };

    virtual ~ZLVUserManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before the session is converted for it. A
    // delegate that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // A new session; a dropped session is not reported.
    virtual void onUserManagerSessionUpdatedTo(const std::shared_ptr<ZLVUserSession>& session) {
        (void)session;
    }
    // The preferred language as the session carries it; none when the engine's bytes are not UTF-8.
    virtual void onUserManagerPreferredLanguageUpdatedTo(const std::optional<std::string>& language) {
        (void)language;
    }
};
