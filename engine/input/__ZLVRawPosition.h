#pragma once

#include <cstdint>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVTime.h"

// A position that one source alone produced, in the engine's planar metres. A plain record; unset
// numbers are ZLV::kUnsetReal and ZLV::kUnset.
class __ZLVRawPosition {
public:
    // Which source produced the position.
    static constexpr int32_t kBeaconType = 1; // the beacon-only position engine
    static constexpr int32_t kGpsType = 2;    // a satellite fix

    // An empty position: coordinates, level and accuracy unset.
    __ZLVRawPosition(int32_t type, __ZLVTime::TimePoint timestamp) : _type(type), _timestamp(timestamp) {}
    // `x`, `y` and `accuracy` in metres.
    __ZLVRawPosition(int32_t type, int32_t level, __ZLVTime::TimePoint timestamp, double x, double y,
                     double accuracy)
        : _type(type), _x(x), _y(y), _level(level), _accuracy(accuracy), _timestamp(timestamp) {}

    int32_t getType() const { return _type; }
    double getX() const { return _x; }
    double getY() const { return _y; }
    int32_t getLevel() const { return _level; }
    double getAccuracy() const { return _accuracy; }
    __ZLVTime::TimePoint getTimestamp() const { return _timestamp; }
    void setX(double x) { _x = x; }
    void setY(double y) { _y = y; }

    // x, y and level set; a NaN coordinate counts as set. Type, accuracy and time are not looked at.
    bool isValid() const { return _x != ZLV::kUnsetReal && _y != ZLV::kUnsetReal && _level != ZLV::kUnset; }

private:
    int32_t _type;
    double _x = ZLV::kUnsetReal; // metres
    double _y = ZLV::kUnsetReal; // metres
    int32_t _level = ZLV::kUnset;
    double _accuracy = ZLV::kUnsetReal; // metres
    __ZLVTime::TimePoint _timestamp;
};
