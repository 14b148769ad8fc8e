#include "engine/backend/__ZLVOnlineLocation.h"

#include <utility>

__ZLVOnlineLocation::__ZLVOnlineLocation(std::string deviceIdentifier, std::string externalUserIdentifier,
                                         std::string name, const __ZLVLocation& location, double rotation,
                                         int64_t timestamp)
    : _deviceIdentifier(std::move(deviceIdentifier)),
      _externalUserIdentifier(std::move(externalUserIdentifier)), _name(std::move(name)), _location(location),
      _rotation(rotation), _timestamp(timestamp) {}
