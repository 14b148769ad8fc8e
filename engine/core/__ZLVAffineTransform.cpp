/*
 * Builds planar transforms as 3 x 3 matrices and derives angles, inverses and identity tests from
 * them. The scale and rotation constructors compute the nine elements and delegate to the
 * row-by-row one. Here only translate changes an existing object.
 */
#include "engine/core/__ZLVAffineTransform.h"

#include <cmath>

__ZLVAffineTransform::__ZLVAffineTransform() : _matrix(__ZLVMatrix::identity(3, 3)) {}

__ZLVAffineTransform::__ZLVAffineTransform(double m00, double m01, double m02, double m10, double m11,
                                           double m12, double m20, double m21, double m22)
    : _matrix(3, 3, {m00, m01, m02, m10, m11, m12, m20, m21, m22}) {}

__ZLVAffineTransform::__ZLVAffineTransform(double tx, double ty, double rotation, double scaleX,
                                           double scaleY)
    : __ZLVAffineTransform(scaleX * std::cos(rotation), -scaleY * std::sin(rotation), tx,
                           scaleX * std::sin(rotation), scaleY * std::cos(rotation), ty, 0.0, 0.0, 1.0) {}

__ZLVAffineTransform::__ZLVAffineTransform(double tx, double ty, double rotation, double scale)
    : __ZLVAffineTransform(tx, ty, rotation, scale, scale) {}

void __ZLVAffineTransform::translate(double tx, double ty) {
    // The translation is the right-hand factor, so it acts on a point before the existing matrix
    // does: with scale 2 and no rotation, translate(3, 0) shifts results by 6.
    _matrix = _matrix * __ZLVMatrix(3, 3, {1.0, 0.0, tx, 0.0, 1.0, ty, 0.0, 0.0, 1.0});
}

double __ZLVAffineTransform::transformAngle(double angle) const {
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The translation column is left out because a direction has no position.
    return std::atan2(_matrix(1, 0) * c + _matrix(1, 1) * s, _matrix(0, 0) * c + _matrix(0, 1) * s);
}

__ZLVAffineTransform __ZLVAffineTransform::inverted() const {
    return __ZLVAffineTransform(_matrix.inverse());
}

bool __ZLVAffineTransform::isIdentity() const {
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // There is no tolerance: a rotation by 2π leaves a sine near 1e-16 and fails.
            if (_matrix(r, c) != (r == c ? 1.0 : 0.0)) {
                return false;
            }
        }
    }
    return true;
}
