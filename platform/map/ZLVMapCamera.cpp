/*
 * Converts between a camera's altitude and the zoom level it shows, two methods that undo each
 * other through the same line-of-sight distance.
 */
#include "platform/map/ZLVMapCamera.h"

#include "platform/map/ZLVMapProjection.h"

#include <cmath>
#include <limits>
#include <numbers>

double ZLVMapCamera::altitudeForZoomLevel(double zoomLevel, double pitch, double latitude,
                                          const ZLVSize& size) {
    // The negated comparison also catches a NaN height.
    if (!(size.height > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double distance = size.height * ZLVMapProjection::metersPerPoint(latitude, zoomLevel);
    return distance * std::cos(pitch * std::numbers::pi / 180.0);
}

double ZLVMapCamera::zoomLevelForAltitude(double altitude, double pitch, double latitude,
                                          const ZLVSize& size) {
    if (!(size.height > 0) || !(altitude > 0)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    const double distance = altitude / std::cos(pitch * std::numbers::pi / 180.0);
    // This undoes the other method because metres per point halve with each zoom level: a distance
    // one eighth of the span at zoom 0 gives log2(8) = 3.
    return std::log2(size.height * ZLVMapProjection::metersPerPoint(latitude, 0.0) / distance);
}
