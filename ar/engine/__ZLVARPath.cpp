/*
 * Compares the user's heading with the bearing of the route's first leg, and tests two paths for
 * equality.
 */
#include "ar/engine/__ZLVARPath.h"

#include "engine/core/ZLVMath.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/routing/__ZLVPath.h"

double __ZLVARPath::getUserToPathDirection() const {
    // The cast gives null for a source of another type, so that case joins the missing route in
    // the check below.
    const auto user = _originalPath
                          ? std::dynamic_pointer_cast<__ZLVCalculatedLocation>(_originalPath->getSource())
                          : nullptr;
    if (!user || user->getHeading() == ZLV::kUnsetReal || _nodes.size() < 2) {
        return ZLV::kUnsetReal;
    }
    const double azimuth = __ZLVGeometricAlgorithms::vincentyInverse(_nodes[0].getLocation().getGeoPoint(),
                                                                     _nodes[1].getLocation().getGeoPoint())
                               .initialBearing;
    // Wrapping keeps the turn short: heading 0.1 and azimuth 6.2 differ by -6.1, which becomes
    // about 0.18.
    return ZLV::normalizeAngle(user->getHeading() - azimuth);
}

bool __ZLVARPath::operator==(const __ZLVARPath& other) const {
    return _originalPath == other._originalPath && _nodes == other._nodes;
}
