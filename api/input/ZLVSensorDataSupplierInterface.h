#pragma once

#include <memory>
#include <optional>

#include "platform/motion/ZLVDeviceMotion.h"

// The public layer's motion input as the rest of the library and an application see it: where device
// motion enters the engine, simulated or not, and the attitude it last carried.
class ZLVSensorDataSupplierInterface {
public:
    virtual ~ZLVSensorDataSupplierInterface() = default;

    // Listen to the platform's motion and compass input and feed it to the engine, or stop doing so. The
    // engine calls both as its own motion listeners come and go; calling them directly is allowed.
    virtual void start() = 0;
    virtual void stop() = 0;
    // One simulated device-motion sample, fed to the engine exactly as a platform sample is (the engine
    // cannot tell them apart). Its timestamp is the device's uptime in seconds, as a platform sample's.
    virtual void processCoreMotionSimulatedData(const std::shared_ptr<const ZLVDeviceMotion>& motion) = 0;
    // Whether the supplier itself makes up its input.
    virtual bool isSimulating() const = 0;
    // The attitude of the last device-motion sample, simulated or not; none before the first. Safe from
    // any thread.
    virtual std::optional<ZLVDeviceMotion::Attitude> attitude() const = 0;
};
