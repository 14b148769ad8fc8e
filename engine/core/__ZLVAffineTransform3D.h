#pragma once

#include "engine/input/__ZLVMatrix.h"

// A three-dimensional affine transform as a 4 x 4 matrix (row r, column c); the default is the identity.
class __ZLVAffineTransform3D {
public:
    __ZLVAffineTransform3D();
    // Sixteen values row by row: m00, m01, m02, m03, m10, ..., m33.
    __ZLVAffineTransform3D(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                           double m13, double m20, double m21, double m22, double m23, double m30, double m31,
                           double m32, double m33);

    double get(int row, int column) const { return _transformMatrix(row, column); }

private:
    __ZLVMatrix _transformMatrix;
};
