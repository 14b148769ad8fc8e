#pragma once

#include <string>

// The answer of the backend login: the device it was made for and the access token the network
// coordinator sends as the bearer token. A value record, copied when handed on; no lock.
class __ZLVUserSession {
public:
    // An empty session: no device, no token.
    __ZLVUserSession() = default;

    std::string getDeviceIdentifier() const { return _deviceIdentifier; }
    std::string getJwtToken() const { return _jwtToken; }

private:
    std::string _deviceIdentifier;
    // Empty while no token has been accepted.
    std::string _jwtToken;
};
