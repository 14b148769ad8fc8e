#pragma once

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVAffineTransform.h"
#include "engine/model/__ZLVPoint.h"

#include <cmath>

// A planar similarity transform: scale, then rotate counter-clockwise (radians), then translate
// (metres). A plain value; the particle filter maps every particle through one, so `apply` is inline
// and uses the cosine and sine computed once at construction.
class __ZLVTransform2D {
public:
    __ZLVTransform2D(double x, double y, double rotation, double scale)
        : _translation(x, y), _rotation(rotation), _scale(scale), _cos(std::cos(rotation)),
          _sin(std::sin(rotation)) {}

    const __ZLVPoint& getTranslation() const { return _translation; }
    double getRotation() const { return _rotation; }
    double getScale() const { return _scale; }

    // rotate(p * scale, rotation) + translation.
    __ZLVPoint apply(const __ZLVPoint& p) const {
        const double x = p.getX() * _scale;
        const double y = p.getY() * _scale;
        return {x * _cos - y * _sin + _translation.getX(), x * _sin + y * _cos + _translation.getY()};
    }

    // angle + rotation, normalised into (-pi, pi].
    double applyToAngle(double angle) const { return ZLV::normalizeAngle(angle + _rotation); }

    // The affine transform that maps points as `apply` does (up to rounding).
    __ZLVAffineTransform toAffineTransform() const {
        return {_translation.getX(), _translation.getY(), _rotation, _scale};
    }

private:
    __ZLVPoint _translation;
    double _rotation;
    double _scale;
    double _cos;
    double _sin;
};
