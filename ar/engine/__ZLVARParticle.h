#pragma once

#include "engine/core/__ZLVTransform2D.h"
#include "engine/model/__ZLVPoint.h"

class __ZLVBspTree;
class __ZLVRandom;

// One hypothesis of how the camera's floor plane lies in the site's planar frame (metres east and north
// of the site's reference point): a point q of the corrected camera floor plane maps to
// rotate(scale * q) + translation. The particle also remembers where the hypothesis put the user at the
// latest camera point (`position`) and at the one before (`previousPosition`), so that a step through a
// wall can be told apart. Owned by one particle filter; no lock.
class __ZLVARParticle {
public:
    // Position and previous position at the translation, weight 1.
    explicit __ZLVARParticle(const __ZLVTransform2D& transform);
    // Translation (x, y) in metres, `rotation` in radians, scale 1.
    __ZLVARParticle(double x, double y, double rotation);
    // Position and previous position at `position`.
    __ZLVARParticle(const __ZLVTransform2D& transform, const __ZLVPoint& position, double weight);

    const __ZLVTransform2D& getTransform() const { return _transform; }
    const __ZLVPoint& getPosition() const { return _position; }
    const __ZLVPoint& getPreviousPosition() const { return _previousPosition; }
    double getWeight() const { return _weight; }
    void setWeight(double weight) { _weight = weight; }

    // Follows the camera to the corrected floor point (x, y) reached `dt` seconds after the previous one:
    // adds normal noise of `dt` times the given spreads to the translation (metres), the rotation
    // (radians, wrapped into (-pi, pi]) and the scale, in that order, then maps (x, y) through the new
    // transform. With dt = 0 the transform stays as it was and only the position moves.
    void move(double x, double y, double dt, double originError, double rotationError, double scaleError,
              __ZLVRandom& random);

    // Weight = normal density (mean 0, `sigma` metres) of the distance from the position to (x, y),
    // times `wallPenalty` when `walls` is given and the last step crosses one of its walls.
    void updateWeight(double x, double y, double sigma, const __ZLVBspTree* walls, double wallPenalty);

private:
    __ZLVTransform2D _transform;
    __ZLVPoint _position;
    __ZLVPoint _previousPosition;
    double _weight;
};
