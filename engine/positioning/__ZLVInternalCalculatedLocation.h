#pragma once

#include <cstdint>

#include "engine/core/__ZLVTime.h"
#include "engine/routing/__ZLVInternalPosition.h"

// A calculated location in the engine's planar frame. Its position and timestamp are read as fields;
// the rest through getters. Not polymorphic.
class __ZLVInternalCalculatedLocation {
public:
    // `accuracy` in metres; `heading` in radians counter-clockwise from east in (-pi, pi], or
    // ZLV::kUnsetReal without heading; `headingAccuracy` in radians.
    __ZLVInternalCalculatedLocation(const __ZLVInternalPosition& position, int32_t headingAccuracyClass,
                                    __ZLVTime::TimePoint timestamp, double accuracy, double heading,
                                    double headingAccuracy)
        : position(position), timestamp(timestamp), _accuracy(accuracy), _heading(heading),
          _headingAccuracy(headingAccuracy), _headingAccuracyClass(headingAccuracyClass) {}

    double getAccuracy() const { return _accuracy; }
    double getHeading() const { return _heading; }
    double getHeadingAccuracy() const { return _headingAccuracy; }
    int32_t getHeadingAccuracyClass() const { return _headingAccuracyClass; }

    __ZLVInternalPosition position;
    __ZLVTime::TimePoint timestamp; // system clock

private:
    double _accuracy;
    double _heading;
    double _headingAccuracy;
    int32_t _headingAccuracyClass;
};
