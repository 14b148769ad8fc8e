#pragma once

#include "engine/input/__ZLVMatrix.h"
#include "engine/model/__ZLVPoint.h"

#include <utility>

// A planar affine transform as a 3 x 3 homogeneous matrix acting on column vectors (x, y, 1); every
// transform built here keeps the third row (0, 0, 1). The default is the identity.
class __ZLVAffineTransform {
public:
    __ZLVAffineTransform();
    // The matrix given row by row.
    __ZLVAffineTransform(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                         double m21, double m22);
    // Rows (sx cos r, -sy sin r, tx), (sx sin r, sy cos r, ty), (0, 0, 1); translation in metres,
    // rotation in radians counter-clockwise.
    __ZLVAffineTransform(double tx, double ty, double rotation, double scaleX, double scaleY);
    __ZLVAffineTransform(double tx, double ty, double rotation, double scale);

    // M = M * T with T the translation by (tx, ty): the translation happens in the transform's own
    // (rotated, scaled) frame.
    void translate(double tx, double ty);

    // (x', y') of M * (x, y, 1).
    __ZLVPoint apply(const __ZLVPoint& p) const {
        return {_matrix(0, 0) * p.getX() + _matrix(0, 1) * p.getY() + _matrix(0, 2),
                _matrix(1, 0) * p.getX() + _matrix(1, 1) * p.getY() + _matrix(1, 2)};
    }

    // atan2 of M * (cos a, sin a, 0): the direction `angle` (radians) maps to.
    double transformAngle(double angle) const;

    // A new transform with the inverse matrix; a singular matrix throws std::logic_error
    // "Determinant of matrix is zero." and leaves this transform unchanged.
    __ZLVAffineTransform inverted() const;

    // Exact comparison of all nine elements with the identity.
    bool isIdentity() const;

private:
    explicit __ZLVAffineTransform(__ZLVMatrix matrix) : _matrix(std::move(matrix)) {}

    __ZLVMatrix _matrix;
};
