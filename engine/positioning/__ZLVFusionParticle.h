#pragma once

#include "engine/core/__ZLVTransform2D.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/positioning/__ZLVFusionParticleErrors.h"

class __ZLVRandom;

// One hypothesis of the fusion particle filter: the similarity transform that maps the inertial
// navigator's frame onto the site's local frame (metres), with the navigator's current point and
// heading mapped through it. A plain value kept in one contiguous list.
class __ZLVFusionParticle {
public:
    // The previous position starts equal to the position; the weight is 1.
    __ZLVFusionParticle(const __ZLVTransform2D& transform, const __ZLVPoint& position, double heading)
        : _transform(transform), _position(position), _previousPosition(position), _heading(heading) {}

    const __ZLVTransform2D& getTransform() const { return _transform; }
    // The transform applied to the navigator point of the last prediction (site frame, metres).
    const __ZLVPoint& getPosition() const { return _position; }
    // The position before the last prediction.
    const __ZLVPoint& getPreviousPosition() const { return _previousPosition; }
    // Radians counter-clockwise from the x axis, in (-pi, pi]: the navigator heading plus the rotation.
    double getHeading() const { return _heading; }
    double getWeight() const { return _weight; }
    void setWeight(double weight) { _weight = weight; }

    // Follows the navigator to `navigatorPoint` (its frame, metres) and `navigatorHeading` (radians),
    // with noise in proportion to `dt` (seconds): five draws from `random`, rotation, scale, translation
    // x, translation y. The change of rotation and scale pivots about the particle's current position.
    void predict(const __ZLVPoint& navigatorPoint, const __ZLVFusionParticleErrors& errors,
                 __ZLVRandom& random, double navigatorHeading, double dt);

private:
    __ZLVTransform2D _transform;
    __ZLVPoint _position;
    __ZLVPoint _previousPosition;
    double _heading;
    double _weight = 1.0;
};
