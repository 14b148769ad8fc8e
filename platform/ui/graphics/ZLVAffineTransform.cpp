/*
 * Builds, chains, inverts and applies 2D affine transforms held as six plain numbers. The
 * factories make single steps, concatenating() joins two in the order they take effect, and
 * inverted() and the rectangle form of apply() work from the same point formula. No call changes
 * its operands.
 */
#include "platform/ui/graphics/ZLVAffineTransform.h"

#include <algorithm>
#include <cmath>

ZLVAffineTransform ZLVAffineTransform::makeScale(double sx, double sy) {
    return {sx, 0.0, 0.0, sy, 0.0, 0.0};
}

ZLVAffineTransform ZLVAffineTransform::makeRotation(double radians) {
    const double cosine = std::cos(radians);
    const double sine = std::sin(radians);
    return {cosine, sine, -sine, cosine, 0.0, 0.0};
}

ZLVAffineTransform ZLVAffineTransform::makeTranslation(double dx, double dy) {
    return {1.0, 0.0, 0.0, 1.0, dx, dy};
}

// A matrix product with points as row vectors, so this transform's translation passes through
// then's linear part. A scale by 2 followed by a move of 10 gives tx = 0·1 + 10 = 10; the move
// followed by the scale gives 10·2 = 20.
ZLVAffineTransform ZLVAffineTransform::concatenating(const ZLVAffineTransform& then) const {
    return {a * then.a + b * then.c,
            a * then.b + b * then.d,
            c * then.a + d * then.c,
            c * then.b + d * then.d,
            tx * then.a + ty * then.c + then.tx,
            tx * then.b + ty * then.d + then.ty};
}

std::optional<ZLVAffineTransform> ZLVAffineTransform::inverted() const {
    const double determinant = a * d - b * c;
    // isfinite() also turns away a NaN determinant, which the comparison with zero lets through.
    if (determinant == 0.0 || !std::isfinite(determinant)) {
        return std::nullopt;
    }
    return ZLVAffineTransform{d / determinant,
                              -b / determinant,
                              -c / determinant,
                              a / determinant,
                              (c * ty - d * tx) / determinant,
                              (b * tx - a * ty) / determinant};
}

ZLVRect ZLVAffineTransform::apply(const ZLVRect& rect) const {
    // Any of the four corners can end up outermost after a rotation, so all are compared. A
    // quarter turn of {0, 0, 10, 4} gives {-4, 0, 4, 10}, up to rounding.
    const ZLVRect r = rect.standardized();
    const ZLVPoint corners[] = {apply(ZLVPoint{r.minX(), r.minY()}), apply(ZLVPoint{r.maxX(), r.minY()}),
                                apply(ZLVPoint{r.minX(), r.maxY()}), apply(ZLVPoint{r.maxX(), r.maxY()})};
    double minX = corners[0].x;
    double maxX = corners[0].x;
    double minY = corners[0].y;
    double maxY = corners[0].y;
    for (const ZLVPoint& corner : corners) {
        minX = std::min(minX, corner.x);
        maxX = std::max(maxX, corner.x);
        minY = std::min(minY, corner.y);
        maxY = std::max(maxY, corner.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}
