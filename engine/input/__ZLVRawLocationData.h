#pragma once

#include "engine/core/__ZLVTime.h"

// The common part of every observation that reaches the engine from the platform: when it was made.
class __ZLVRawLocationData {
public:
    // Now, by the engine clock.
    __ZLVRawLocationData() : _timestamp(__ZLVTime::now()) {}
    explicit __ZLVRawLocationData(__ZLVTime::TimePoint timestamp) : _timestamp(timestamp) {}
    virtual ~__ZLVRawLocationData() = default;

    __ZLVTime::TimePoint getTimestamp() const { return _timestamp; }

private:
    __ZLVTime::TimePoint _timestamp; // system clock, microseconds
};
