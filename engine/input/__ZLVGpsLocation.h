#pragma once

#include "engine/core/ZLVUnset.h"
#include "engine/input/__ZLVRawLocationData.h"

// One satellite fix of the platform. Unset values are ZLV::kUnsetReal.
class __ZLVGpsLocation : public __ZLVRawLocationData {
public:
    // Now, with every value unset.
    __ZLVGpsLocation() = default;
    // Latitude and longitude in WGS84 degrees, accuracy as the horizontal radius in metres.
    __ZLVGpsLocation(__ZLVTime::TimePoint timestamp, double latitude, double longitude, double accuracy)
        : __ZLVRawLocationData(timestamp), _lat(latitude), _lon(longitude), _accuracy(accuracy) {}

    double getLat() const { return _lat; }
    double getLon() const { return _lon; }
    double getAccuracy() const { return _accuracy; }

    // Latitude in [-90, 90], longitude in [-180, 180] (a NaN fails both) and the accuracy set and not
    // negative: the platform marks a fix it could not make with a negative accuracy. A NaN accuracy
    // counts as set.
    bool isValid() const {
        return _lat >= -90.0 && _lat <= 90.0 && _lon >= -180.0 && _lon <= 180.0 &&
               _accuracy != ZLV::kUnsetReal && !(_accuracy < 0.0);
    }

private:
    double _lat = ZLV::kUnsetReal;      // degrees
    double _lon = ZLV::kUnsetReal;      // degrees
    double _accuracy = ZLV::kUnsetReal; // metres
};
