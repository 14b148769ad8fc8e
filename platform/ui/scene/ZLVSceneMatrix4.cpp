/*
 * Arithmetic on 4 by 4 matrices stored row by row, with points as column vectors: the translation
 * sits in the last column, and in a product the right factor acts first. Matrices are built by the
 * static functions, combined with operator*, and applied or taken apart by the remaining methods.
 */
#include "platform/ui/scene/ZLVSceneMatrix4.h"

#include <algorithm>
#include <cmath>
#include <utility>

ZLVSceneMatrix4 ZLVSceneMatrix4::translation(double x, double y, double z) {
    return {{1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1}};
}

ZLVSceneMatrix4 ZLVSceneMatrix4::scaling(double x, double y, double z) {
    return {{x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1}};
}

// The axis may have any length but zero, since it is normalised here; a zero axis gives the
// default matrix. A quarter turn about z has c = 0, s = 1, t = 1 and takes the x axis to the y
// axis.
ZLVSceneMatrix4 ZLVSceneMatrix4::rotation(double angle, double axisX, double axisY, double axisZ) {
    const double norm = std::sqrt(axisX * axisX + axisY * axisY + axisZ * axisZ);
    if (norm == 0.0) {
        return {};
    }
    const double x = axisX / norm;
    const double y = axisY / norm;
    const double z = axisZ / norm;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double t = 1.0 - c;
    // Rodrigues' rotation formula.
    return {{t * x * x + c, t * x * y - s * z, t * x * z + s * y, 0, //
             t * x * y + s * z, t * y * y + c, t * y * z - s * x, 0, //
             t * x * z - s * y, t * y * z + s * x, t * z * z + c, 0, //
             0, 0, 0, 1}};
}

// Read from the right: a point is turned about z first, then y, then x. Changing the order changes
// the result.
ZLVSceneMatrix4 ZLVSceneMatrix4::eulerRotation(const ZLVSceneVector3& angles) {
    return rotation(angles.x, 1, 0, 0) * rotation(angles.y, 0, 1, 0) * rotation(angles.z, 0, 0, 1);
}

ZLVSceneMatrix4 ZLVSceneMatrix4::operator*(const ZLVSceneMatrix4& other) const {
    ZLVSceneMatrix4 product;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) {
                sum += at(row, k) * other.at(k, column);
            }
            product.values[static_cast<size_t>(4 * row + column)] = sum;
        }
    }
    return product;
}

// The fourth coordinate is 1 so that translation counts: translation(1, 2, 3) takes (1, 1, 1) to
// (2, 3, 4). A resulting w of 0 is replaced by 1 to avoid dividing by zero.
ZLVSceneVector3 ZLVSceneMatrix4::transformPoint(const ZLVSceneVector3& point) const {
    const double p[4] = {point.x, point.y, point.z, 1.0};
    double out[4] = {0, 0, 0, 0};
    for (int row = 0; row < 4; ++row) {
        for (int k = 0; k < 4; ++k) {
            out[row] += at(row, k) * p[k];
        }
    }
    const double w = out[3] != 0.0 ? out[3] : 1.0;
    return {static_cast<float>(out[0] / w), static_cast<float>(out[1] / w), static_cast<float>(out[2] / w)};
}

// The left half of the work array starts as this matrix and the right half as the identity. Row
// operations turn the left into the identity, which leaves the inverse on the right.
ZLVSceneMatrix4 ZLVSceneMatrix4::inverse() const {
    // Gauss-Jordan elimination with partial pivoting.
    double a[4][8];
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            a[row][column] = at(row, column);
            a[row][column + 4] = row == column ? 1.0 : 0.0;
        }
    }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row) {
            if (std::abs(a[row][column]) > std::abs(a[pivot][column])) {
                pivot = row;
            }
        }
        // No usable pivot means the matrix is singular, as with a scale of 0 on one axis. The
        // caller gets the default matrix and no other sign of it.
        if (std::abs(a[pivot][column]) < 1e-300) {
            return {};
        }
        if (pivot != column) {
            for (int k = 0; k < 8; ++k) {
                std::swap(a[pivot][k], a[column][k]);
            }
        }
        // Copied first, because the loop overwrites this very element; the factor below is copied
        // for the same reason.
        const double divisor = a[column][column];
        for (int k = 0; k < 8; ++k) {
            a[column][k] /= divisor;
        }
        for (int row = 0; row < 4; ++row) {
            if (row != column && a[row][column] != 0.0) {
                const double factor = a[row][column];
                for (int k = 0; k < 8; ++k) {
                    a[row][k] -= factor * a[column][k];
                }
            }
        }
    }
    ZLVSceneMatrix4 result;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) {
            result.values[static_cast<size_t>(4 * row + column)] = a[row][column + 4];
        }
    }
    return result;
}

// Scale is removed by normalising each column, and a column of zeros is replaced by that of the
// identity. The angle returned lies between 0 and pi.
double ZLVSceneMatrix4::rotationAxisAngle(ZLVSceneVector3& axis) const {
    double r[3][3];
    for (int column = 0; column < 3; ++column) {
        const double scale = std::hypot(at(0, column), at(1, column), at(2, column));
        for (int row = 0; row < 3; ++row) {
            r[row][column] = scale != 0.0 ? at(row, column) / scale : (row == column ? 1.0 : 0.0);
        }
    }
    // The trace of a rotation is 1 + 2 cos(angle). Rounding can push the quotient just past 1,
    // where acos would give NaN, hence the clamp.
    const double cosine = std::clamp((r[0][0] + r[1][1] + r[2][2] - 1.0) / 2.0, -1.0, 1.0);
    const double angle = std::acos(cosine);
    double x = r[2][1] - r[1][2];
    double y = r[0][2] - r[2][0];
    double z = r[1][0] - r[0][1];
    double norm = std::sqrt(x * x + y * y + z * z);
    // These differences equal the axis times 2 sin(angle), so they vanish both for no turn and for
    // a half turn; the cosine's sign tells which.
    if (norm < 1e-9) {
        if (cosine > 0) {
            axis = {1, 0, 0};
            return 0.0;
        }
        // A half turn: the axis from the diagonal, R = 2 a a^T - I, signs from the largest component.
        const int k = r[0][0] >= r[1][1] && r[0][0] >= r[2][2] ? 0 : (r[1][1] >= r[2][2] ? 1 : 2);
        double a[3];
        // For a half turn about y the diagonal is -1, 1, -1, so k is 1 and a[1] is 1. Taking the
        // largest component keeps the division below away from zero.
        a[k] = std::sqrt(std::max(0.0, (r[k][k] + 1.0) / 2.0));
        for (int i = 0; i < 3; ++i) {
            if (i != k) {
                a[i] = (r[i][k] + r[k][i]) / (4.0 * a[k]);
            }
        }
        x = a[0];
        y = a[1];
        z = a[2];
        norm = std::sqrt(x * x + y * y + z * z);
    }
    axis = {static_cast<float>(x / norm), static_cast<float>(y / norm), static_cast<float>(z / norm)};
    return angle;
}
