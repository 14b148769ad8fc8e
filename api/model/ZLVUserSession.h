#pragma once

#include <string>
#include <utility>

// The application's view of the device's login: the device it was made for and the content language of
// the session. The access token stays inside the engine.
class ZLVUserSession {
public:
    ZLVUserSession(std::string deviceIdentifier, std::string languageCode)
        : _deviceIdentifier(std::move(deviceIdentifier)), _languageCode(std::move(languageCode)) {}

    const std::string& getDeviceIdentifier() const { return _deviceIdentifier; }
    const std::string& getLanguageCode() const { return _languageCode; }

private:
    std::string _deviceIdentifier;
    std::string _languageCode;
};
