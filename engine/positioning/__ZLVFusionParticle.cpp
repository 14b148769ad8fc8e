#include "engine/positioning/__ZLVFusionParticle.h"

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVRandom.h"

void __ZLVFusionParticle::predict(const __ZLVPoint& navigatorPoint, const __ZLVFusionParticleErrors& errors,
                                  __ZLVRandom& random, double navigatorHeading, double dt) {
    const double rotationChange = random.normal() * dt * errors.rotation;
    const double scaleFactor = 1.0 + random.normal() * dt * errors.scale;
    const __ZLVPoint pivoted =
        ((_transform.getTranslation() - _position) * scaleFactor).rotated(rotationChange) + _position;
    const double translationX = pivoted.getX() + random.normal() * dt * errors.translation;
    const double translationY = pivoted.getY() + random.normal() * dt * errors.translation;
    _transform = __ZLVTransform2D(translationX, translationY,
                                  ZLV::normalizeAngle(_transform.getRotation() + rotationChange),
                                  _transform.getScale() * scaleFactor);
    _previousPosition = _position;
    _position = _transform.apply(navigatorPoint);
    _heading = ZLV::normalizeAngle(navigatorHeading + _transform.getRotation());
}
