#pragma once

#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVAttitudeReference.h"
#include "engine/input/__ZLVSensorData.h"

#include <memory>

// One device-motion sample, in the device's axes (x right, y toward the top edge, z out of the screen).
//
// Each member is a shared reference to an immutable value and may be empty: the device did not deliver
// that quantity. A copy shares the four values with the original (no deep copy); nothing changes a
// vector or quaternion once a sample holds it.
//   accelerometer  total acceleration, gravity included (m/s^2), reading +9.80665 upwards at rest
//   magnetometer   magnetic field (never filled on this platform)
//   gyroscope      rotation rate about the device's x, y and z axes (rad/s)
//   orientation    device to reference frame (z vertical up, x fixed while updates run), (w, x, y, z)
// and, set by the motion source, what is known of the orientation's reference frame (by default its x
// axis is arbitrary).
class __ZLVInertialData : public __ZLVSensorData {
public:
    __ZLVInertialData(int32_t type, std::shared_ptr<const __ZLVVector3D> accelerometer,
                      std::shared_ptr<const __ZLVVector3D> magnetometer,
                      std::shared_ptr<const __ZLVVector3D> gyroscope,
                      std::shared_ptr<const __ZLVQuaternion> orientation, __ZLVTime::TimePoint timestamp,
                      const __ZLVAttitudeReference& attitudeReference = {})
        : __ZLVSensorData(type, timestamp), _accelerometer(std::move(accelerometer)),
          _magnetometer(std::move(magnetometer)), _gyroscope(std::move(gyroscope)),
          _orientation(std::move(orientation)), _attitudeReference(attitudeReference) {}
    ~__ZLVInertialData() override = default;

    __ZLVInertialData(const __ZLVInertialData&) = default;
    __ZLVInertialData& operator=(const __ZLVInertialData&) = default;

    std::shared_ptr<const __ZLVVector3D> getAccelerometer() const { return _accelerometer; }
    std::shared_ptr<const __ZLVVector3D> getMagnetometer() const { return _magnetometer; }
    std::shared_ptr<const __ZLVVector3D> getGyroscope() const { return _gyroscope; }
    std::shared_ptr<const __ZLVQuaternion> getOrientation() const { return _orientation; }
    const __ZLVAttitudeReference& getAttitudeReference() const { return _attitudeReference; }

    // The members without copying their references (no reference-count traffic on the hot path).
    const std::shared_ptr<const __ZLVVector3D>& accelerometer() const { return _accelerometer; }
    const std::shared_ptr<const __ZLVVector3D>& gyroscope() const { return _gyroscope; }
    const std::shared_ptr<const __ZLVQuaternion>& orientation() const { return _orientation; }

    bool hasAccelerometer() const { return _accelerometer != nullptr; }
    bool hasMagnetometer() const { return _magnetometer != nullptr; }
    bool hasGyroscope() const { return _gyroscope != nullptr; }
    bool hasOrientation() const { return _orientation != nullptr; }

private:
    std::shared_ptr<const __ZLVVector3D> _accelerometer;
    std::shared_ptr<const __ZLVVector3D> _magnetometer;
    std::shared_ptr<const __ZLVVector3D> _gyroscope;
    std::shared_ptr<const __ZLVQuaternion> _orientation;
    __ZLVAttitudeReference _attitudeReference;
};
