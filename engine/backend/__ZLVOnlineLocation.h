#pragma once

#include <cstdint>
#include <string>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVLocation.h"

// Where another device of the same organisation (a person or a tracked asset) was recently, as the
// backend's location sharing tells it. A copyable value; no lock.
class __ZLVOnlineLocation {
public:
    // Empty texts, an unset location, rotation and timestamp ZLV::kUnset / ZLV::kUnsetReal.
    __ZLVOnlineLocation() = default;
    __ZLVOnlineLocation(std::string deviceIdentifier, std::string externalUserIdentifier, std::string name,
                        const __ZLVLocation& location, double rotation, int64_t timestamp);

    // Never empty in a record read from a reply.
    const std::string& getDeviceIdentifier() const { return _deviceIdentifier; }
    // The application's own identifier of the user.
    const std::string& getExternalUserIdentifier() const { return _externalUserIdentifier; }
    // The user's name, or the asset's identifier when the reply names no user.
    const std::string& getName() const { return _name; }
    const __ZLVLocation& getLocation() const { return _location; }
    // Heading in radians; ZLV::kUnsetReal when unknown.
    double getRotation() const { return _rotation; }
    // The reply's "timestamp" value.
    int64_t getTimestamp() const { return _timestamp; }

private:
    std::string _deviceIdentifier;
    std::string _externalUserIdentifier;
    std::string _name;
    __ZLVLocation _location;
    double _rotation = ZLV::kUnsetReal;
    int64_t _timestamp = ZLV::kUnset;
};
