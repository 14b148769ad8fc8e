#pragma once

#include <memory>

struct ZLVAltitudeData;
struct ZLVDeviceMotion;

// What hears the motion wrapper's samples (ZLVCoreMotionWrapper). Both operations are optional. A
// sample is empty when the platform reported an error instead: a listener must accept an empty sample.
class ZLVCoreMotionDelegate {
public:
    virtual ~ZLVCoreMotionDelegate() = default;

    virtual void onCoreMotionMeasuredDeviceMotion(const std::shared_ptr<const ZLVDeviceMotion>& motion) {
        (void)motion;
    }
    virtual void onCoreMotionMeasuredAltitudeData(const std::shared_ptr<const ZLVAltitudeData>& data) {
        (void)data;
    }
};
