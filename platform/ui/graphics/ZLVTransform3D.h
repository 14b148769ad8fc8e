#pragma once

#include "platform/ui/graphics/ZLVAffineTransform.h"

#include <array>

// A layer's 3D transform as the platform writes it: a 4 × 4 matrix applied to row vectors
// (x, y, z, 1) · M, so m41, m42, m43 are the translation. Angles in radians; a rotation turns
// anticlockwise about its axis when the axis points at the viewer (the platform's convention).
struct ZLVTransform3D {
    // Rows m11..m14, m21..m24, m31..m34, m41..m44.
    std::array<double, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static ZLVTransform3D identity() { return {}; }
    static ZLVTransform3D makeScale(double sx, double sy, double sz);
    static ZLVTransform3D makeTranslation(double tx, double ty, double tz);
    // A rotation by `radians` about the axis (x, y, z), which need not be of unit length; the identity
    // for a zero axis.
    static ZLVTransform3D makeRotation(double radians, double x, double y, double z);
    static ZLVTransform3D makeAffineTransform(const ZLVAffineTransform& transform);

    double at(int row, int column) const { return m[static_cast<size_t>((row - 1) * 4 + (column - 1))]; }
    bool isIdentity() const { return *this == identity(); }
    // True when the transform moves points within the plane z = 0 only (an affine transform).
    bool isAffine() const;
    // Its 2D part (m11, m12, m21, m22, m41, m42), meaningful when isAffine().
    ZLVAffineTransform affineTransform() const;
    // This transform followed by `then`.
    ZLVTransform3D concatenating(const ZLVTransform3D& then) const;

    friend bool operator==(const ZLVTransform3D&, const ZLVTransform3D&) = default;
};
