#pragma once

#include <memory>

#include "platform/motion/ZLVDeviceMotion.h"

// The attitude of a phone lying still and flat, as the debug object's motion samples carry it.
class ZLVAttitudeDebug : public ZLVDeviceMotion::Attitude {
public:
    ZLVAttitudeDebug();
    // A new attitude with the same fixed quaternion.
    std::shared_ptr<ZLVAttitudeDebug> copy() const { return std::make_shared<ZLVAttitudeDebug>(); }
};

// A simulated device-motion sample of a phone lying still and flat: the fixed acceleration, gravity,
// rotation rate and attitude of a real such phone, dated at `date`.
//
// Time base: `timestamp` counts seconds since the device started, as a platform sample's does (the
// date less the installed clock's wall time at its monotonic zero, read when the date is set), so the
// sensor data supplier's conversion of platform times gives back the date. Not shared between threads
// while its date changes.
class ZLVDeviceMotionDebug : public ZLVDeviceMotion {
public:
    // `dateSeconds`: seconds since 1970-01-01 00:00:00 UTC.
    static std::shared_ptr<ZLVDeviceMotionDebug> initWithDate(double dateSeconds);
    explicit ZLVDeviceMotionDebug(double dateSeconds);

    double date() const { return _date; } // seconds since 1970
    void setDate(double dateSeconds);
    // A new attitude object on every call, always with the same quaternion.
    std::shared_ptr<ZLVAttitudeDebug> attitudeDebug() const { return std::make_shared<ZLVAttitudeDebug>(); }

private:
    double _date = 0.0;
};
