/*
 * Carries one hypothesis along with the camera and scores it against a measured point. The score
 * reads the two positions left by the latest move, so a cycle moves the particle before weighing
 * it.
 */
#include "ar/engine/__ZLVARParticle.h"

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVRandom.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVLine.h"

__ZLVARParticle::__ZLVARParticle(const __ZLVTransform2D& transform)
    : __ZLVARParticle(transform, transform.getTranslation(), 1.0) {}

__ZLVARParticle::__ZLVARParticle(double x, double y, double rotation)
    : __ZLVARParticle(__ZLVTransform2D(x, y, rotation, 1.0)) {}

__ZLVARParticle::__ZLVARParticle(const __ZLVTransform2D& transform, const __ZLVPoint& position, double weight)
    : _transform(transform), _position(position), _previousPosition(position), _weight(weight) {}

void __ZLVARParticle::move(double x, double y, double dt, double originError, double rotationError,
                           double scaleError, __ZLVRandom& random) {
    const __ZLVPoint& translation = _transform.getTranslation();
    // The noise is linear in dt: a draw of 1 with dt 0.5 and originError 0.2 shifts the
    // translation by 0.1 m. Four numbers are drawn even when dt is 0, so the random sequence still
    // advances.
    const double tx = translation.getX() + random.normal() * dt * originError;
    const double ty = translation.getY() + random.normal() * dt * originError;
    const double rotation =
        ZLV::normalizeAngle(_transform.getRotation() + random.normal() * dt * rotationError);
    const double scale = _transform.getScale() + random.normal() * dt * scaleError;
    _transform = __ZLVTransform2D(tx, ty, rotation, scale);
    // Saved before the overwrite; otherwise the step tested against the walls would have no
    // length.
    _previousPosition = _position;
    _position = _transform.apply({x, y});
}

void __ZLVARParticle::updateWeight(double x, double y, double sigma, const __ZLVBspTree* walls,
                                   double wallPenalty) {
    // Replaces the old weight, so scores do not build up over cycles.
    _weight = ZLV::gaussian(ZLV::distance(_position.getX(), _position.getY(), x, y), 0.0, sigma);
    if (walls != nullptr && walls->intersects(__ZLVLine(_previousPosition, _position))) {
        _weight *= wallPenalty;
    }
}
