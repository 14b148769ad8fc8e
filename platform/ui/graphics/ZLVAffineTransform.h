#pragma once

#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVRect.h"

#include <optional>

// A 2D affine transform as the platform writes it: a point (x, y) becomes
// (a·x + c·y + tx, b·x + d·y + ty). In the toolkit's plane (y downwards) a positive rotation angle
// turns clockwise on screen. Angles in radians.
struct ZLVAffineTransform {
    double a = 1.0;
    double b = 0.0;
    double c = 0.0;
    double d = 1.0;
    double tx = 0.0;
    double ty = 0.0;

    static ZLVAffineTransform identity() { return {}; }
    static ZLVAffineTransform makeScale(double sx, double sy);
    static ZLVAffineTransform makeRotation(double radians);
    static ZLVAffineTransform makeTranslation(double dx, double dy);

    bool isIdentity() const { return *this == identity(); }
    // This transform followed by `then`.
    ZLVAffineTransform concatenating(const ZLVAffineTransform& then) const;
    ZLVAffineTransform scaledBy(double sx, double sy) const { return makeScale(sx, sy).concatenating(*this); }
    ZLVAffineTransform rotatedBy(double radians) const { return makeRotation(radians).concatenating(*this); }
    ZLVAffineTransform translatedBy(double dx, double dy) const {
        return makeTranslation(dx, dy).concatenating(*this);
    }
    // None when the transform squashes the plane (a scale of zero), which has no inverse.
    std::optional<ZLVAffineTransform> inverted() const;
    ZLVPoint apply(ZLVPoint point) const {
        return {a * point.x + c * point.y + tx, b * point.x + d * point.y + ty};
    }
    // The smallest upright rectangle holding the transformed corners.
    ZLVRect apply(const ZLVRect& rect) const;

    friend bool operator==(const ZLVAffineTransform&, const ZLVAffineTransform&) = default;
};
