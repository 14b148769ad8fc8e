#pragma once

#include "engine/core/__ZLVAutoStartStopAdvertiser.h"
#include "engine/input/__ZLVSensorDataListener.h"

// The engine's single entry for motion input: publishes inertial, barometer and compass samples to its
// listeners. Runs while it has listeners (the auto start and stop of its base).
class __ZLVSensorDataSupplier : public __ZLVAutoStartStopAdvertiser<__ZLVSensorDataListener> {
public:
    __ZLVSensorDataSupplier() = default;

    void start() override;
    void stop() override;
};
