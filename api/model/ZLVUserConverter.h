#pragma once

#include <memory>
#include <optional>
#include <string>

class ZLVUserSession;
class __ZLVUserSession;

// Turns the engine's user session into the application's login record. The user manager facade owns one
// converter and hands it to each of its delegate wrappers, which hold it weakly: while none exists,
// session changes are not reported. The record carries the session's access token, the device identifier
// and the language, each read as UTF-8 text.
class ZLVUserConverter {
public:
    virtual ~ZLVUserConverter() = default;

    // Empty for an empty session. The record's short identifier is the device identifier (the engine's
    // session has no separate short form); a text that is not UTF-8 becomes none.
    virtual std::shared_ptr<ZLVUserSession>
    sessionFromMultiplatformSession(const std::shared_ptr<__ZLVUserSession>& session);

    // The engine's bytes read as text: none unless they are well-formed UTF-8.
    static std::optional<std::string> textFromUtf8(const std::string& bytes);
};
