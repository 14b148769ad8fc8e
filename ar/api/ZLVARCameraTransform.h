#pragma once

#include "ar/engine/__ZLVARCameraTransform.h"

// The application's view of one camera pose of the AR session (see __ZLVARCameraTransform for the
// frame: right-handed AR space, y up, metres; the last column holds the camera position). Holds the
// engine pose by value and computes every value from it on demand; angles in radians.
//
// Equality is identity, as for the platform's plain objects. A value once made: safe to read from any
// thread.
class ZLVARCameraTransform {
public:
    // Sixteen values row by row: m00, m01, m02, m03, m10, ..., m33.
    ZLVARCameraTransform(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                         double m13, double m20, double m21, double m22, double m23, double m30, double m31,
                         double m32, double m33);
    explicit ZLVARCameraTransform(const __ZLVARCameraTransform& transform) : _transform(transform) {}

    // m(row, column); both in [0, 3].
    double getElementAtRow(int row, int column) const { return _transform.getElement(row, column); }
    // Camera position in AR space (metres): m03, m13, m23.
    double getXPosition() const { return _transform.getXPosition(); }
    double getYPosition() const { return _transform.getYPosition(); }
    double getZPosition() const { return _transform.getZPosition(); }
    // atan2(m22, -m02).
    double getYaw() const { return _transform.getYaw(); }
    // The yaw that does not jump when the phone is raised upright (switch at a pitch of pi/4).
    double getPitchCompensatedYaw() const { return _transform.getPitchCompensatedYaw(); }
    // asin(-m10).
    double getPitch() const { return _transform.getPitch(); }
    // asin(-m11).
    double getRoll() const { return _transform.getRoll(); }

    // The engine pose.
    const __ZLVARCameraTransform& cpp() const { return _transform; }

private:
    __ZLVARCameraTransform _transform;
};
