#include "api/ZLVGeometricAlgorithms.h"

#include "api/model/ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

ZLVDistanceAndBearing ZLVGeometricAlgorithms::calculateDistanceAndBearingFromToZelvor(const ZLVGeoPoint& from,
                                                                                      const ZLVGeoPoint& to) {
    const __ZLVDistanceAndBearing result = __ZLVGeometricAlgorithms::vincentyInverse(*from.cpp(), *to.cpp());
    return {result.distance, result.initialBearing, result.finalBearing};
}
