#pragma once

#include "engine/input/__ZLVSensorData.h"

// One altimeter sample. A plain copyable value.
class __ZLVBarometerData : public __ZLVSensorData {
public:
    // `relativeAltitude`: change of altitude (metres) since the platform's altimeter updates started;
    // `pressure`: air pressure (kilopascals). Both as the platform reports them.
    __ZLVBarometerData(int32_t type, __ZLVTime::TimePoint timestamp, double relativeAltitude, double pressure)
        : __ZLVSensorData(type, timestamp), _relativeAltitude(relativeAltitude), _pressure(pressure) {}
    ~__ZLVBarometerData() override = default;

    __ZLVBarometerData(const __ZLVBarometerData&) = default;
    __ZLVBarometerData& operator=(const __ZLVBarometerData&) = default;

    double getRelativeAltitude() const { return _relativeAltitude; }

private:
    double _relativeAltitude;
    // Travels with the record; no reader needs it yet.
    [[maybe_unused]] double _pressure;
};
