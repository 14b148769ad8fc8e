#pragma once

#include "api/input/ZLVCoreLocationCoordinatorDelegate.h"
#include "api/input/ZLVCoreMotionDelegate.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "platform/motion/ZLVDeviceMotion.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class __ZLVSensorDataSupplier;
class __ZLVSensorDataSupplierWrapper;
class ZLVCoreLocationCoordinator;
class ZLVCoreMotionWrapper;

// The public layer's motion input: turns the motion wrapper's device-motion and altimeter samples and
// the location-services coordinator's compass headings into engine samples and hands them to the engine
// sensor data supplier. It is also that supplier's platform-side source: the engine starts and stops it
// through the __ZLVSensorDataSupplierWrapper it registers there.
//
// Conversions:
//   time           (platform sample time, seconds since boot, + startTimestamp) x 1e6, cut towards zero:
//                  microseconds since the Unix epoch
//   accelerometer  (gravity + userAcceleration) x -9.80665: m/s^2, +9.80665 upwards at rest
//   gyroscope      rotationRate unchanged (rad/s)
//   orientation    the attitude's quaternion as (w, x, y, z); magnetometer left empty; type 0
//   altimeter      relative altitude (m) and pressure (kPa) as they are
//
// A device-motion callback without a sample (a platform error the wrapper passes on) is dropped with
// one log line: as zeros it would reach the navigator as a zero orientation and a time step back to the
// boot time. An altimeter callback without a sample becomes relative altitude 0 and pressure 0 at
// startTimestamp, as every reader of an altitude expects a value.
//
// Callbacks arrive on the wrapper's queue and the location-services coordinator's listener tasks; each
// converts and forwards on its own thread. start and stop may come from any thread; attitude may be read from
// any thread. Must be owned by a shared pointer (the factory makes one).
class ZLVSensorDataSupplier : public ZLVSensorDataSupplierInterface,
                              public ZLVCoreMotionDelegate,
                              public ZLVCoreLocationCoordinatorDelegate,
                              public std::enable_shared_from_this<ZLVSensorDataSupplier> {
public:
    static constexpr double kStandardGravity = 9.80665; // m/s^2 per g

    // Registers the native source with `sensorDataSupplier`. Any argument may be empty; what is missing
    // is then not fed or not listened to.
    static std::shared_ptr<ZLVSensorDataSupplier>
    initWithMultiplatformSupplier(std::shared_ptr<__ZLVSensorDataSupplier> sensorDataSupplier,
                                  std::shared_ptr<ZLVCoreMotionWrapper> coreMotionWrapper,
                                  std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator);
    ~ZLVSensorDataSupplier() override;
    ZLVSensorDataSupplier(const ZLVSensorDataSupplier&) = delete;
    ZLVSensorDataSupplier& operator=(const ZLVSensorDataSupplier&) = delete;

    // Takes the boot epoch from the engine's clock, then listens to both sources and starts the
    // wrapper. The epoch comes first so that no sample is stamped against an old one.
    void start() override;
    void stop() override;

    void onCoreMotionMeasuredDeviceMotion(const std::shared_ptr<const ZLVDeviceMotion>& motion) override;
    void onCoreMotionMeasuredAltitudeData(const std::shared_ptr<const ZLVAltitudeData>& data) override;
    void onCoreLocationDidUpdateCompassHeading(float heading) override;
    // Simulated device motion: handled exactly as a platform sample (also type 0).
    void processCoreMotionSimulatedData(const std::shared_ptr<const ZLVDeviceMotion>& motion) override;

    bool isSimulating() const override { return false; }
    // The attitude of the last device-motion sample; none before the first.
    std::optional<ZLVDeviceMotion::Attitude> attitude() const override;
    // Seconds since the Unix epoch at which the device's uptime read zero, taken at each start (the
    // engine clock's wall time minus its monotonic time); 0 before the first start.
    double startTimestamp() const { return _startTimestamp.load(); }

    std::shared_ptr<ZLVCoreMotionWrapper> coreMotionWrapper() const { return _coreMotionWrapper; }
    std::shared_ptr<__ZLVSensorDataSupplier> multiplatformSupplier() const { return _sensorDataSupplier; }

private:
    ZLVSensorDataSupplier(std::shared_ptr<__ZLVSensorDataSupplier> sensorDataSupplier,
                          std::shared_ptr<ZLVCoreMotionWrapper> coreMotionWrapper,
                          std::shared_ptr<ZLVCoreLocationCoordinator> coreLocationCoordinator);

    // Engine time (microseconds since the epoch) of a platform sample time (seconds since boot).
    int64_t epochMicroseconds(double uptimeSeconds) const;

    const std::shared_ptr<__ZLVSensorDataSupplier> _sensorDataSupplier;
    std::shared_ptr<__ZLVSensorDataSupplierWrapper> _sensorDataSupplierWrapper;
    mutable std::mutex _attitudeMutex; // guards _attitude
    std::optional<ZLVDeviceMotion::Attitude> _attitude;
    const std::shared_ptr<ZLVCoreMotionWrapper> _coreMotionWrapper;
    const std::shared_ptr<ZLVCoreLocationCoordinator> _coreLocationCoordinator;
    std::atomic<double> _startTimestamp{0.0};
};
