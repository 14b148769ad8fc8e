#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "api/model/ZLVModelHash.h"

// The application's view of the device's login: the device it was made for (with its short form) and the
// content language of the session. The access token stays inside the engine, so no form of this record
// (its text form included) can show it; there is no user name. Immutable: a later login gives a new
// record.
//
// Two records are equal when device identifier and short identifier are equal texts and the languages are
// equal without regard to case; the hash follows.
class ZLVUserSession {
public:
    ZLVUserSession(std::string deviceIdentifier, std::string deviceShortIdentifier, std::string languageCode)
        : _deviceIdentifier(std::move(deviceIdentifier)),
          _deviceShortIdentifier(std::move(deviceShortIdentifier)), _languageCode(std::move(languageCode)) {}
    // The short identifier is the device identifier.
    ZLVUserSession(const std::string& deviceIdentifier, std::string languageCode)
        : ZLVUserSession(deviceIdentifier, deviceIdentifier, std::move(languageCode)) {}

    const std::string& getDeviceIdentifier() const { return _deviceIdentifier; }
    const std::string& getDeviceShortIdentifier() const { return _deviceShortIdentifier; }
    const std::string& getLanguageCode() const { return _languageCode; }

    bool isEqual(const ZLVUserSession& other) const;
    size_t hash() const;
    // "<User session> Device identifier '<identifier>' Device short identifier '<short>' Preferred
    // language '<language>'".
    std::string description() const;

private:
    const std::string _deviceIdentifier;
    const std::string _deviceShortIdentifier;
    const std::string _languageCode;
};

inline bool operator==(const ZLVUserSession& first, const ZLVUserSession& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVUserSession);
