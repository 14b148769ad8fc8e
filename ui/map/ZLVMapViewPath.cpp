/*
 * Works out which way the camera should face along a route by walking its first line segment by
 * segment, and tells whether the route has anything to draw. Distances and bearings come from the
 * geodesic helper, in metres and radians, and the result becomes degrees at the very end. No state
 * is kept between calls.
 */
#include "ui/map/ZLVMapViewPath.h"

#include "api/ZLVGeometricAlgorithms.h"
#include "api/model/ZLVGeoPoint.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

ZLVDistanceAndBearing distanceAndBearing(const ZLVLocationCoordinate2D& from,
                                         const ZLVLocationCoordinate2D& to) {
    const auto first = ZLVGeoPoint::initWithCoordinate({from.latitude, from.longitude});
    const auto second = ZLVGeoPoint::initWithCoordinate({to.latitude, to.longitude});
    return ZLVGeometricAlgorithms::calculateDistanceAndBearingFromToZelvor(*first, *second);
}

// The point `fraction` of the way from `from` to `to`, linearly in latitude and longitude.
ZLVLocationCoordinate2D interpolate(const ZLVLocationCoordinate2D& from, const ZLVLocationCoordinate2D& to,
                                    double fraction) {
    return {from.latitude + (to.latitude - from.latitude) * fraction,
            from.longitude + (to.longitude - from.longitude) * fraction};
}

// Into [0, 2π].
double normalised(double angle) {
    // Both 0 and 2π come through unchanged, so two equal directions may differ by 2π here; the
    // caller's folding of differences above π turns that into 0.
    while (angle < 0) {
        angle += 2 * kPi;
    }
    while (angle > 2 * kPi) {
        angle -= 2 * kPi;
    }
    return angle;
}

} // namespace

std::optional<double> ZLVMapViewPath::trackingHeading() const {
    const Line& line = coordinates();
    if (line.size() < 2) {
        return std::nullopt;
    }
    const ZLVLocationCoordinate2D& start = line.front();
    std::optional<ZLVLocationCoordinate2D> nearPoint;
    std::optional<ZLVLocationCoordinate2D> farPoint;
    double walked = 0; // metres up to the start of the present segment
    for (size_t k = 1; k < line.size(); ++k) {
        const double length = distanceAndBearing(line[k - 1], line[k]).distance;
        const double reached = walked + length;
        // While no near point is set, walked is at most 3, so passing 3 means length is above zero
        // and the division is defined. With segments of 2 m and 4 m, walked is 2, reached is 6 and
        // the fraction is (3 - 2) / 4 = 0.25.
        if (!nearPoint && reached > kNearDistance) {
            nearPoint = interpolate(line[k - 1], line[k], (kNearDistance - walked) / length);
        }
        if (reached > kFarDistance) {
            farPoint = interpolate(line[k - 1], line[k], (kFarDistance - walked) / length);
            break;
        }
        walked = reached;
    }
    if (!farPoint) {
        farPoint = line.back();
    }
    const double farBearing = distanceAndBearing(start, *farPoint).initialBearing;
    double heading = farBearing;
    if (nearPoint) {
        const double nearBearing = distanceAndBearing(start, *nearPoint).initialBearing;
        double apart = std::fabs(normalised(farBearing) - normalised(nearBearing));
        if (apart > kPi) {
            apart = 2 * kPi - apart;
        }
        if (apart >= kPi / 2) {
            // Brings the signed turn into (-π, π], so its sign gives the shorter side. Near 10 and
            // far 260 degrees give 250, then -110, so the heading is 10 - 90 = -80, which becomes
            // 280 below. A far point exactly opposite counts as a clockwise turn.
            double turn = farBearing - nearBearing;
            if (turn <= -kPi) {
                turn += 2 * kPi;
            } else if (turn > kPi) {
                turn -= 2 * kPi;
            }
            heading = turn >= 0 ? nearBearing + kPi / 2 : nearBearing - kPi / 2;
        }
    }
    if (heading < 0) {
        heading += 2 * kPi;
    }
    const double degrees = heading * 180 / kPi;
    // A heading a rounding below 0 can land on 360 itself.
    return degrees >= 360 ? 0.0 : degrees;
}

// A count of lines would not do, because a path without coordinates still holds one empty line.
bool ZLVMapViewPath::hasDrawableLine() const {
    for (const Line& line : _lines) {
        if (line.size() > 1) {
            return true;
        }
    }
    return false;
}
