#pragma once

class __ZLVInertialData;
class __ZLVBarometerData;

// Listener of the sensor data supplier. Each callback runs on the queue the listener registered with
// (the process-wide queue without one), one sample at a time and in the order the samples were
// advertised. The samples are passed on unchecked: members may be empty.
class __ZLVSensorDataListener {
public:
    virtual ~__ZLVSensorDataListener() = default;

    virtual void onSensorDataSupplierReceivedInertialData(const __ZLVInertialData& data) = 0;
    virtual void onSensorDataSupplierReceivedBarometerData(const __ZLVBarometerData& data) = 0;
    // Magnetic compass heading (radians) in (-pi, pi].
    virtual void onSensorDataSupplierReceivedCompassOrientation(double heading) = 0;
};
