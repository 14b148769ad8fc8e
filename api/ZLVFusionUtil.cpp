#include "api/ZLVFusionUtil.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kTurn = 2.0 * std::numbers::pi;
// Beyond this many turns away the angle is first reduced in one step, so that the whole-turn loop
// below stays short; closer angles get exactly the repeated additions.
constexpr double kReduceBeyond = 64.0 * kTurn;

} // namespace

double ZLVFusionUtil::toRadians(double degrees) {
    return degrees / 180.0 * std::numbers::pi;
}

double ZLVFusionUtil::toDegrees(double radians) {
    return radians / std::numbers::pi * 180.0;
}

double ZLVFusionUtil::normalizeAngle(double radians) {
    return normalizeAngle(radians, -std::numbers::pi);
}

double ZLVFusionUtil::normalizeAngle(double radians, double baseRadians) {
    if (!std::isfinite(radians) || !std::isfinite(baseRadians)) {
        return std::nan("");
    }
    double angle = radians;
    if (std::fabs(angle - baseRadians) > kReduceBeyond) {
        angle = baseRadians + std::remainder(angle - baseRadians, kTurn);
    }
    while (angle > baseRadians + kTurn) {
        angle -= kTurn;
    }
    while (angle <= baseRadians) {
        angle += kTurn;
    }
    return angle;
}

double ZLVFusionUtil::getAngleChange(double fromRadians, double toRadians) {
    return normalizeAngle(toRadians - fromRadians);
}
