#pragma once

#include "engine/core/__ZLVAffineTransform3D.h"

// One pose of the phone's camera as the platform's world tracking reports it, with the values
// positioning derives from it.
//
// AR space: right-handed, y up (against gravity), origin where tracking started, metres. The floor plane
// is what positioning uses: floor x is AR x, floor y is minus AR z, so (floor x, floor y) is a
// right-handed plane seen from above. m(r, c) is row r, column c of the 4 x 4 pose; the last column holds
// the camera position. Every derived value is computed on demand (nothing is cached); angles in radians.
//
// A plain value: copy it to share it between threads.
class __ZLVARCameraTransform {
public:
    // The identity pose.
    __ZLVARCameraTransform() = default;
    // Sixteen values row by row: m00, m01, m02, m03, m10, ..., m33.
    __ZLVARCameraTransform(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                           double m13, double m20, double m21, double m22, double m23, double m30, double m31,
                           double m32, double m33);

    // m(row, column); both in [0, 3].
    double getElement(int row, int column) const { return _affineTransform.get(row, column); }

    // Camera position in AR space (metres).
    double getXPosition() const { return getElement(0, 3); }
    double getYPosition() const { return getElement(1, 3); }
    double getZPosition() const { return getElement(2, 3); }
    // Camera position in the floor plane (metres).
    double getFloorX() const { return getElement(0, 3); }
    double getFloorY() const { return -getElement(2, 3); }

    // atan2(m22, -m02).
    double getYaw() const;
    // The yaw from the camera's x column while the phone is flat or tilted by at most pi/4 (pitch), from
    // its z column beyond that, so that raising the phone upright does not make the value jump.
    double getPitchCompensatedYaw() const;
    // asin(-m10).
    double getPitch() const;
    // asin(-m11).
    double getRoll() const;

private:
    __ZLVAffineTransform3D _affineTransform;
};
