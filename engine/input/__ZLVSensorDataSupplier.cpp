#include "engine/input/__ZLVSensorDataSupplier.h"

#include "engine/core/__ZLVLogger.h"

void __ZLVSensorDataSupplier::start() {
    ZLV_LOG_VERBOSE("SensorDataSupplier initialized");
}

void __ZLVSensorDataSupplier::stop() {
    ZLV_LOG_VERBOSE("SensorDataSupplier stopped");
}
