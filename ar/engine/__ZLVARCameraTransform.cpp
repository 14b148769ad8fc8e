/*
 * Derives angles from one or two elements of the pose with asin and atan2, leaving the pose
 * unchanged.
 */
#include "ar/engine/__ZLVARCameraTransform.h"

#include <cmath>
#include <numbers>

__ZLVARCameraTransform::__ZLVARCameraTransform(double m00, double m01, double m02, double m03, double m10,
                                               double m11, double m12, double m13, double m20, double m21,
                                               double m22, double m23, double m30, double m31, double m32,
                                               double m33)
    : _affineTransform(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33) {}

double __ZLVARCameraTransform::getYaw() const {
    return std::atan2(getElement(2, 2), -getElement(0, 2));
}

double __ZLVARCameraTransform::getPitchCompensatedYaw() const {
    // With m10 = -0.5 the pitch is pi/6, so column 0 is used; with m10 = -0.9 it is about 1.12,
    // above pi/4 (about 0.785), so column 2 is used, the one getYaw reads.
    const int column = getPitch() <= std::numbers::pi / 4.0 ? 0 : 2;
    return std::atan2(getElement(2, column), -getElement(0, column));
}

double __ZLVARCameraTransform::getPitch() const {
    // An element outside [-1, 1] gives NaN, which fails the comparison in getPitchCompensatedYaw
    // and selects column 2.
    return std::asin(-getElement(1, 0));
}

double __ZLVARCameraTransform::getRoll() const {
    return std::asin(-getElement(1, 1));
}
