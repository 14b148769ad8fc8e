#pragma once

#include <array>

#include "platform/ui/scene/ZLVSceneVector3.h"

// A 4 x 4 affine transform of a scene: 16 doubles row by row, m(r, c) = values[4 r + c], acting on column
// vectors, so the translation is the last column (the layout of the AR session's camera pose and plane
// anchors). a * b applies b first.
struct ZLVSceneMatrix4 {
    std::array<double, 16> values{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static ZLVSceneMatrix4 identity() { return {}; }
    static ZLVSceneMatrix4 translation(double x, double y, double z);
    static ZLVSceneMatrix4 scaling(double x, double y, double z);
    // Rotation by `angle` radians about an axis (normalised here; a zero axis gives the identity),
    // counter-clockwise when looking from the axis's tip.
    static ZLVSceneMatrix4 rotation(double angle, double axisX, double axisY, double axisZ);
    // The rotation of a node's Euler angles (radians: x pitch, y yaw, z roll): roll first, then yaw, then
    // pitch, i.e. Rx(pitch) * Ry(yaw) * Rz(roll).
    static ZLVSceneMatrix4 eulerRotation(const ZLVSceneVector3& angles);

    double at(int row, int column) const { return values[static_cast<size_t>(4 * row + column)]; }
    ZLVSceneMatrix4 operator*(const ZLVSceneMatrix4& other) const;
    // The point moved by the whole transform.
    ZLVSceneVector3 transformPoint(const ZLVSceneVector3& point) const;
    // The inverse; the identity for a matrix that has none (a node scaled to zero).
    ZLVSceneMatrix4 inverse() const;
    // The rotation part as an angle in radians, 0 to pi, about `axis` (unit length; x when the angle is 0),
    // with the scale taken out of each column first. For a transform whose rotation is proper.
    double rotationAxisAngle(ZLVSceneVector3& axis) const;
    ZLVSceneVector3 translationPart() const {
        return {static_cast<float>(values[3]), static_cast<float>(values[7]), static_cast<float>(values[11])};
    }

    friend bool operator==(const ZLVSceneMatrix4&, const ZLVSceneMatrix4&) = default;
};
