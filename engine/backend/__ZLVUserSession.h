#pragma once

#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVTime.h"

#include <iosfwd>
#include <string>

struct JsonValue;

// The answer of the backend login: the device it was made for, the session's language and the access
// token the network coordinator sends as the bearer token. The session lasts kLifetime from the moment
// its token was accepted, whatever the token's own expiry says.
//
// Invariant: the token is non-empty exactly when setJwtToken has accepted one, and then the expiration
// date is the creation date + kLifetime. The token is never logged.
//
// A value record, copied when handed on; no lock.
class __ZLVUserSession {
public:
    static constexpr __ZLVTime::Duration kLifetime = std::chrono::seconds(1800);

    // An empty session: no device, no token, both dates unset.
    __ZLVUserSession() = default;
    // From a login reply object: its "access_token" member (name compared without regard to case and
    // surrounding blanks) is offered to setJwtToken; the language is "en". A reply that is not an object
    // throws __ZLVJsonDataError("err_json_format"), as does a token that is neither text nor null.
    __ZLVUserSession(const JsonValue& reply, const std::string& deviceIdentifier);

    // Accepts a token that the JWT reader accepts (its signature is not checked: the client holds no
    // key): the session then runs from now for kLifetime. A refused token leaves the session as it was.
    void setJwtToken(const std::string& jwtToken);

    std::string getLangCode() const { return _langCode; }
    void setLangCode(const std::string& langCode) { _langCode = langCode; }
    std::string getDeviceIdentifier() const { return _deviceIdentifier; }
    std::string getJwtToken() const { return _jwtToken; }
    __ZLVTime::TimePoint getCreationDate() const { return _creationDate; }
    __ZLVTime::TimePoint getExpirationDate() const { return _expirationDate; }

    // Seconds from now until expiry; negative once expired.
    double getSecondsUntilExpiration() const;
    bool isExpired() const;
    // A token is held and its creation is not in the future.
    bool isValid() const;

    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    bool operator==(const __ZLVUserSession& other) const = default;

private:
    std::string _langCode;
    std::string _deviceIdentifier;
    // Empty while no token has been accepted.
    std::string _jwtToken;
    __ZLVTime::TimePoint _expirationDate{};
    __ZLVTime::TimePoint _creationDate{};
};
