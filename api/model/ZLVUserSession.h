#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "api/model/ZLVModelHash.h"

// The application's view of the device's login: the device it was made for and the content language of
// the session. The access token stays inside the engine. Immutable. Two sessions are equal when their
// device identifiers are equal and their languages are equal without regard to case; the hash follows.
class ZLVUserSession {
public:
    ZLVUserSession(std::string deviceIdentifier, std::string languageCode)
        : _deviceIdentifier(std::move(deviceIdentifier)), _languageCode(std::move(languageCode)) {}

    const std::string& getDeviceIdentifier() const { return _deviceIdentifier; }
    const std::string& getLanguageCode() const { return _languageCode; }

    bool isEqual(const ZLVUserSession& other) const;
    size_t hash() const;

private:
    const std::string _deviceIdentifier;
    const std::string _languageCode;
};

inline bool operator==(const ZLVUserSession& first, const ZLVUserSession& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVUserSession);
