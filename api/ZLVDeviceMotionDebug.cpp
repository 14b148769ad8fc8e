#include "api/ZLVDeviceMotionDebug.h"

#include "engine/core/__ZLVClock.h"

ZLVAttitudeDebug::ZLVAttitudeDebug() {
    quaternion = {-0.0012064583891611936, -0.00042547473634804695, -3.34404675150779e-05, 0.9999992514707967};
}

std::shared_ptr<ZLVDeviceMotionDebug> ZLVDeviceMotionDebug::initWithDate(double dateSeconds) {
    return std::make_shared<ZLVDeviceMotionDebug>(dateSeconds);
}

ZLVDeviceMotionDebug::ZLVDeviceMotionDebug(double dateSeconds) {
    attitude = ZLVAttitudeDebug();
    userAcceleration = {0.00018333474872633815, -0.0001640536356717348, 0.0011869072914123535};
    gravity = {-0.0008510295301675797, 0.002412886591628194, -0.9999967217445374};
    rotationRate = {-0.0020973561331629753, 0.00015873322263360023, 0.0006046532653272152};
    setDate(dateSeconds);
}

void ZLVDeviceMotionDebug::setDate(double dateSeconds) {
    const __ZLVClock& clock = __ZLVClock::current();
    // The wall time at which the monotonic clock read zero: the platform's boot moment.
    const double bootSeconds =
        static_cast<double>(clock.systemMicroseconds() - clock.steadyMicroseconds()) / 1e6;
    _date = dateSeconds;
    timestamp = dateSeconds - bootSeconds;
}
