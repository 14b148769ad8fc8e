/*
 * Builds, tests and multiplies 4 × 4 matrices stored row by row, so the translation sits in m[12]
 * to m[14]. Most makers begin with the default identity and overwrite the entries they need, while
 * the rotation fills the whole array. Points are row vectors, so in a product the left factor acts
 * first.
 */
#include "platform/ui/graphics/ZLVTransform3D.h"

#include <cmath>

ZLVTransform3D ZLVTransform3D::makeScale(double sx, double sy, double sz) {
    ZLVTransform3D t;
    t.m[0] = sx;
    t.m[5] = sy;
    t.m[10] = sz;
    return t;
}

ZLVTransform3D ZLVTransform3D::makeTranslation(double tx, double ty, double tz) {
    ZLVTransform3D t;
    t.m[12] = tx;
    t.m[13] = ty;
    t.m[14] = tz;
    return t;
}

ZLVTransform3D ZLVTransform3D::makeRotation(double radians, double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (length == 0.0) {
        return identity();
    }
    // The formula below holds for a unit axis; after the division (0, 0, 5) turns exactly as (0,
    // 0, 1) does.
    x /= length;
    y /= length;
    z /= length;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double t = 1.0 - c;
    ZLVTransform3D r;
    // A quarter turn about (0, 0, 1) has c near 0, s = 1 and t near 1, so m[1] = 1, m[4] = -1 and
    // (1, 0, 0) goes to (0, 1, 0).
    r.m = {t * x * x + c,
           t * x * y + s * z,
           t * x * z - s * y,
           0, //
           t * x * y - s * z,
           t * y * y + c,
           t * y * z + s * x,
           0, //
           t * x * z + s * y,
           t * y * z - s * x,
           t * z * z + c,
           0, //
           0,
           0,
           0,
           1};
    return r;
}

ZLVTransform3D ZLVTransform3D::makeAffineTransform(const ZLVAffineTransform& transform) {
    ZLVTransform3D t;
    t.m[0] = transform.a;
    t.m[1] = transform.b;
    t.m[4] = transform.c;
    t.m[5] = transform.d;
    t.m[12] = transform.tx;
    t.m[13] = transform.ty;
    return t;
}

bool ZLVTransform3D::isAffine() const {
    // Exact comparisons: a rounding residue in one of these entries makes the answer false.
    return m[2] == 0 && m[3] == 0 && m[6] == 0 && m[7] == 0 && m[8] == 0 && m[9] == 0 && m[10] == 1 &&
           m[11] == 0 && m[14] == 0 && m[15] == 1;
}

ZLVAffineTransform ZLVTransform3D::affineTransform() const {
    return {m[0], m[1], m[4], m[5], m[12], m[13]};
}

ZLVTransform3D ZLVTransform3D::concatenating(const ZLVTransform3D& then) const {
    ZLVTransform3D product;
    for (size_t row = 0; row < 4; ++row) {
        for (size_t column = 0; column < 4; ++column) {
            double sum = 0.0;
            for (size_t k = 0; k < 4; ++k) {
                // A translation by 10 followed by a scale of 2 gives m[12] = 10 * 2 = 20; the
                // other order leaves 10.
                sum += m[row * 4 + k] * then.m[k * 4 + column];
            }
            product.m[row * 4 + column] = sum;
        }
    }
    return product;
}
