#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "api/model/ZLVModelHash.h"

// The application's view of the device's login: the backend's access token of the session (the bearer
// token the library sends), the device it was made for (with its short form) and the content language of
// the session. Handing the token to the application that embeds the library is intended; it is a
// credential all the same, so THE TOKEN NEVER APPEARS IN THE RECORD'S TEXT FORM, which shows a mask.
// There is no user name: `username` is always none. Immutable: a later login gives a new record.
//
// Every text may be none (an engine text that is not UTF-8 arrives as none). Two records are equal when
// user name, token, device identifier and short identifier are equal texts (none equals none only) and
// the languages are equal without regard to case (none equals none only); the hash follows.
class ZLVUserSession {
public:
    // Stores the four texts; nothing is checked.
    ZLVUserSession(std::optional<std::string> authenticationToken,
                   std::optional<std::string> deviceIdentifier,
                   std::optional<std::string> deviceShortIdentifier,
                   std::optional<std::string> preferredLanguage);

    const std::optional<std::string>& authenticationToken() const { return _authenticationToken; }
    const std::optional<std::string>& username() const { return _username; }
    const std::optional<std::string>& deviceIdentifier() const { return _deviceIdentifier; }
    const std::optional<std::string>& deviceShortIdentifier() const { return _deviceShortIdentifier; }
    const std::optional<std::string>& preferredLanguage() const { return _preferredLanguage; }

    bool isEqual(const ZLVUserSession& other) const;
    size_t hash() const;
    // "<User session> Auth token '<mask>' Device identifier '<identifier>' Device short identifier
    // '<short>' Preferred language '<language>'"; the mask is kTokenMask for a token, "(null)" for none,
    // as is every other absent text.
    std::string description() const;

    static constexpr const char* kTokenMask = "<hidden>";

private:
    const std::optional<std::string> _authenticationToken;
    const std::optional<std::string> _username; // no initializer sets it
    const std::optional<std::string> _deviceIdentifier;
    const std::optional<std::string> _deviceShortIdentifier;
    const std::optional<std::string> _preferredLanguage;
};

inline bool operator==(const ZLVUserSession& first, const ZLVUserSession& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVUserSession);
