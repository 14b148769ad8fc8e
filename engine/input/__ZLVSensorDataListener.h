#pragma once

// Listener of the sensor data supplier: inertial, barometer and compass samples.
class __ZLVSensorDataListener {
public:
    virtual ~__ZLVSensorDataListener() = default;
};
