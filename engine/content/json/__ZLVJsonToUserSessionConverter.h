#pragma once

#include <string>

#include "engine/backend/__ZLVUserSession.h"
#include "engine/content/json/__ZLVJsonBaseConverter.h"

// Reads the backend's login response into a user session for the device identifier set beforehand. The
// response must carry an "access_token" that the access-token reader accepts; otherwise the conversion
// answers false. The response's text is never logged, not even on a syntax error: it holds the token.
class __ZLVJsonToUserSessionConverter : public __ZLVJsonBaseConverter {
public:
    __ZLVJsonToUserSessionConverter() : __ZLVJsonBaseConverter("login response", false) {}

    // The device the session is made for; set before convertJson.
    void setDeviceIdentifier(const std::string& deviceIdentifier) { _deviceIdentifier = deviceIdentifier; }
    bool parseGlobalData(const JsonValue& value) override;
    __ZLVUserSession getUserSession() const { return _session; }

private:
    __ZLVUserSession _session;
    std::string _deviceIdentifier;
};
