/*
 * Feeds the engine's sensor data supplier with device motion, altitude and compass input from the
 * platform. Creation registers a wrapper around this object with the engine supplier, and start
 * and stop attach it to and detach it from the motion wrapper and the location coordinator. Motion
 * and altitude samples have their uptime timestamps moved onto the epoch by an offset that start
 * computes, while compass headings carry no time. The latest attitude is also kept under a mutex
 * for callers that poll it.
 */
#include "api/input/ZLVSensorDataSupplier.h"

#include "api/ZLVLogger.h"
#include "api/input/ZLVCoreLocationCoordinator.h"
#include "api/input/ZLVCoreMotionWrapper.h"
#include "api/input/__ZLVSensorDataSupplierWrapper.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVSensorDataSupplier.h"
#include "platform/motion/ZLVAltitudeData.h"

#include <utility>

// The wrapper takes a shared pointer to the supplier, so it can only be made and registered once
// construction has finished.
std::shared_ptr<ZLVSensorDataSupplier> ZLVSensorDataSupplier::initWithMultiplatformSupplier(
    std::shared_ptr<__ZLVSensorDataSupplier> sensorDataSupplier,
    std::shared_ptr<ZLVCoreMotionWrapper> coreMotionWrapper,
    std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator) {
    std::shared_ptr<ZLVSensorDataSupplier> supplier(new ZLVSensorDataSupplier(
        std::move(sensorDataSupplier), std::move(coreMotionWrapper), std::move(coreLocationCoordinator)));
    supplier->_sensorDataSupplierWrapper = std::make_shared<__ZLVSensorDataSupplierWrapper>(supplier);
    if (supplier->_sensorDataSupplier) {
        supplier->_sensorDataSupplier->setNativeSupplier(supplier->_sensorDataSupplierWrapper);
    }
    return supplier;
}

ZLVSensorDataSupplier::ZLVSensorDataSupplier(
    std::shared_ptr<__ZLVSensorDataSupplier> sensorDataSupplier,
    std::shared_ptr<ZLVCoreMotionWrapper> coreMotionWrapper,
    std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator)
    : _sensorDataSupplier(std::move(sensorDataSupplier)), _coreMotionWrapper(std::move(coreMotionWrapper)),
      _coreLocationCoordinator(std::move(coreLocationCoordinator)) {}

ZLVSensorDataSupplier::~ZLVSensorDataSupplier() = default;

void ZLVSensorDataSupplier::start() {
    const __ZLVClock& clock = __ZLVClock::current();
    // Epoch time at which the steady clock read zero, in seconds: a system time of 1,700,000,000 s
    // and a steady time of 5,000 s give 1,699,995,000. Stored before listening begins because the
    // sample callbacks read it; a later change of the system clock has no effect until the next
    // start.
    _startTimestamp.store(static_cast<double>(clock.systemMicroseconds()) / 1e6 -
                          static_cast<double>(clock.steadyMicroseconds()) / 1e6);
    if (_coreMotionWrapper) {
        _coreMotionWrapper->addListener(shared_from_this());
        _coreMotionWrapper->start();
    }
    if (_coreLocationCoordinator) {
        _coreLocationCoordinator->addListener(shared_from_this());
    }
}

void ZLVSensorDataSupplier::stop() {
    if (_coreMotionWrapper) {
        _coreMotionWrapper->removeListener(shared_from_this());
        _coreMotionWrapper->stop();
    }
    if (_coreLocationCoordinator) {
        _coreLocationCoordinator->removeListener(shared_from_this());
    }
}

// With an offset of 1,699,995,000, an uptime of 5,002.5 s becomes 1,699,995,002,500,000. Fractions
// of a microsecond are cut off.
int64_t ZLVSensorDataSupplier::epochMicroseconds(double uptimeSeconds) const {
    return static_cast<int64_t>((uptimeSeconds + _startTimestamp.load()) * 1e6);
}

void ZLVSensorDataSupplier::onCoreMotionMeasuredDeviceMotion(
    const std::shared_ptr<const ZLVDeviceMotion>& motion) {
    if (!motion) {
        ZLV_PUBLIC_LOG_WARNING("%@", "Device motion update without a sample dropped");
        return;
    }
    {
        // The lock covers only the copy, so code reached by the publication below can call
        // attitude() without deadlocking.
        std::lock_guard lock(_attitudeMutex);
        _attitude = motion->attitude;
    }
    const auto& gravity = motion->gravity;
    const auto& user = motion->userAcceleration;
    const auto& rate = motion->rotationRate;
    const auto& q = motion->attitude.quaternion;
    // Gravity and user acceleration are summed, scaled by kStandardGravity and flipped in sign: at
    // rest with gravity.z at -1, the z component is +kStandardGravity.
    const __ZLVInertialData sample(
        0,
        std::make_shared<const __ZLVVector3D>((gravity.x + user.x) * -kStandardGravity,
                                              (gravity.y + user.y) * -kStandardGravity,
                                              (gravity.z + user.z) * -kStandardGravity),
        nullptr, std::make_shared<const __ZLVVector3D>(rate.x, rate.y, rate.z),
        std::make_shared<const __ZLVQuaternion>(q.w, q.x, q.y, q.z),
        __ZLVTime::TimePoint(__ZLVTime::Duration(epochMicroseconds(motion->timestamp))));
    if (_sensorDataSupplier) {
        _sensorDataSupplier->advertiseInertialData(sample);
    }
}

void ZLVSensorDataSupplier::onCoreMotionMeasuredAltitudeData(
    const std::shared_ptr<const ZLVAltitudeData>& data) {
    // Null data is not dropped as null motion is: a default sample is published in its place.
    const ZLVAltitudeData values = data ? *data : ZLVAltitudeData{};
    const __ZLVBarometerData sample(
        0, __ZLVTime::TimePoint(__ZLVTime::Duration(epochMicroseconds(values.timestamp))),
        values.relativeAltitude, values.pressure);
    if (_sensorDataSupplier) {
        _sensorDataSupplier->advertiseBarometerData(sample);
    }
}

void ZLVSensorDataSupplier::onCoreLocationDidUpdateCompassHeading(float heading) {
    if (_sensorDataSupplier) {
        _sensorDataSupplier->advertiseCompassOrientation(static_cast<double>(heading));
    }
}

// Shares the live path, so a simulated sample also replaces the stored attitude, and its timestamp
// must be in uptime seconds.
void ZLVSensorDataSupplier::processCoreMotionSimulatedData(
    const std::shared_ptr<const ZLVDeviceMotion>& motion) {
    onCoreMotionMeasuredDeviceMotion(motion);
}

// Returns a copy; stop does not clear the stored value, so the last attitude stays readable
// afterwards.
std::optional<ZLVDeviceMotion::Attitude> ZLVSensorDataSupplier::attitude() const {
    std::lock_guard lock(_attitudeMutex);
    return _attitude;
}
