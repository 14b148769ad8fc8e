#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/__ZLVValue.h"
#include "engine/input/__ZLVRawBeaconData.h"
#include "engine/model/__ZLVLocation.h"

// A beacon reading after decoding: the raw reading with the beacon's location, its enabled flag and
// every value the beacon codec decoded, by field name. A plain copyable value; getters return copies.
class __ZLVBeaconData : public __ZLVRawBeaconData {
public:
    using Values = std::unordered_map<std::string, __ZLVValue>;

    __ZLVBeaconData(const __ZLVRawBeaconData& raw, const __ZLVLocation& location, bool isEnabled,
                    Values values);

    __ZLVLocation getLocation() const { return _location; }
    bool isEnabled() const { return _isEnabled; }
    Values getValues() const { return _values; }

    // The raw reading valid, the beacon enabled and the location valid (point, level, site and building
    // set), tested in this order.
    bool isValid() const;

private:
    __ZLVLocation _location;
    bool _isEnabled;
    Values _values;
};
