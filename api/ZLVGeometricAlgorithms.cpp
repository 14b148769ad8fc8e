#include "api/ZLVGeometricAlgorithms.h"

#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

ZLVDistanceAndBearing
ZLVGeometricAlgorithms::calculateDistanceAndBearingFromToZelvor(const __ZLVGeoPoint& from,
                                                                const __ZLVGeoPoint& to) {
    const __ZLVDistanceAndBearing result = __ZLVGeometricAlgorithms::vincentyInverse(from, to);
    return {result.distance, result.initialBearing, result.finalBearing};
}
