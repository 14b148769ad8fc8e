#pragma once

#include "engine/core/__ZLVTime.h"

#include <cstdint>

// One motion-sensor observation: the common part of every sample the sensor data supplier carries. A
// plain copyable value.
class __ZLVSensorData {
public:
    // `type` is 0 for every sample the platform layer builds, real or simulated. `timestamp` is when the
    // platform measured the sample (microseconds since the Unix epoch).
    __ZLVSensorData(int32_t type, __ZLVTime::TimePoint timestamp) : _type(type), _timestamp(timestamp) {}
    virtual ~__ZLVSensorData() = default;

    __ZLVSensorData(const __ZLVSensorData&) = default;
    __ZLVSensorData& operator=(const __ZLVSensorData&) = default;

    int32_t getType() const { return _type; }
    __ZLVTime::TimePoint getTimestamp() const { return _timestamp; }

private:
    int32_t _type;
    __ZLVTime::TimePoint _timestamp;
};
