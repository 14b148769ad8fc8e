/*
 * Joins a raw reading with its decoded values and accepts it only if reading, enabled flag and
 * location all pass.
 */
#include "engine/input/__ZLVBeaconData.h"

#include <utility>

__ZLVBeaconData::__ZLVBeaconData(const __ZLVRawBeaconData& raw, const __ZLVLocation& location, bool isEnabled,
                                 Values values)
    : __ZLVRawBeaconData(raw), _location(location), _isEnabled(isEnabled), _values(std::move(values)) {}

bool __ZLVBeaconData::isValid() const {
    return __ZLVRawBeaconData::isValid() && _isEnabled && _location.isValid();
}
