#pragma once

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVTime.h"

#include <cstdint>

// One output of the fusion engine: a position in the site's local frame (metres east and north of the
// site reference point) with level, accuracy and heading. A plain value. The default is the unset
// position: coordinates, accuracies and heading ZLV::kUnsetReal, level ZLV::kUnset, no valid heading,
// timestamp 0.
class __ZLVFusionPosition {
public:
    __ZLVFusionPosition() = default;
    // `heading` radians counter-clockwise from the x axis (east) in (-pi, pi]; `headingAccuracy`
    // radians; `accuracy` metres; `timestamp` system time of the output.
    __ZLVFusionPosition(int32_t level, bool hasValidHeading, __ZLVTime::TimePoint timestamp, double x,
                        double y, double accuracy, double heading, double headingAccuracy)
        : _x(x), _y(y), _level(level), _accuracy(accuracy), _heading(heading),
          _headingAccuracy(headingAccuracy), _hasValidHeading(hasValidHeading), _timestamp(timestamp) {}

    double getX() const { return _x; }
    double getY() const { return _y; }
    int32_t getLevel() const { return _level; }
    double getAccuracy() const { return _accuracy; }
    double getHeading() const { return _heading; }
    double getHeadingAccuracy() const { return _headingAccuracy; }
    // Whether the heading has converged; consumers report the heading only while it has.
    bool hasValidHeading() const { return _hasValidHeading; }
    __ZLVTime::TimePoint getTimestamp() const { return _timestamp; }

private:
    double _x = ZLV::kUnsetReal;
    double _y = ZLV::kUnsetReal;
    int32_t _level = ZLV::kUnset;
    double _accuracy = ZLV::kUnsetReal;
    double _heading = ZLV::kUnsetReal;
    double _headingAccuracy = ZLV::kUnsetReal;
    bool _hasValidHeading = false;
    __ZLVTime::TimePoint _timestamp{};
};
