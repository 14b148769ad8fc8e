#include "engine/model/__ZLVPlanarRing.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "engine/model/__ZLVGeometricAlgorithms.h"

namespace {

constexpr double kPlanarRingRadiansPerDegree = std::numbers::pi / 180.0;
// Covers the rounding of the exact projection (the earth-centred terms are millions of metres, their
// differences a few ulps off) and of the even-odd rule's interpolation, for coordinates far beyond any
// site: a decision closer than this is always left to the exact path. Metres.
constexpr double kPlanarRingRoundingMargin = 1e-6;

} // namespace

__ZLVPlanarRing::__ZLVPlanarRing(std::vector<__ZLVGeoPoint> ring) : _geoRing(std::move(ring)) {
    _prepared = _geoRing.size() >= 3 && std::all_of(_geoRing.begin(), _geoRing.end(),
                                                    [](const __ZLVGeoPoint& v) { return v.isValid(); });
    if (!_prepared) {
        return;
    }
    const __ZLVGeoPoint& reference = _geoRing.front();
    // The frame and the vertices exactly as the free function makes them, so the exact path agrees bit for
    // bit.
    _frame = ZLV::EnuFrame(reference.getLat(), reference.getLon(), 0.0);
    _points.reserve(_geoRing.size());
    for (const __ZLVGeoPoint& vertex : _geoRing) {
        const __ZLVVector3D enu = _frame.toEnu(vertex.getLat(), vertex.getLon(), 0.0);
        _points.emplace_back(enu.getX(), enu.getY());
    }
    _minEast = _maxEast = _points.front().getX();
    _minNorth = _maxNorth = _points.front().getY();
    _slopes.resize(_points.size());
    for (size_t i = 0, j = _points.size() - 1; i < _points.size(); j = i++) {
        const __ZLVPoint& p = _points[i];
        _minEast = std::min(_minEast, p.getX());
        _maxEast = std::max(_maxEast, p.getX());
        _minNorth = std::min(_minNorth, p.getY());
        _maxNorth = std::max(_maxNorth, p.getY());
        // Infinite or NaN for a north-south edge, which the rule never interpolates on.
        _slopes[i] = (_points[j].getY() - p.getY()) / (_points[j].getX() - p.getX());
    }
    _latitude = reference.getLat() * kPlanarRingRadiansPerDegree;
    _longitude = reference.getLon() * kPlanarRingRadiansPerDegree;
    const double sinLatitude = std::sin(_latitude);
    const double w2 = 1.0 - ZLV::kWgs84EccentricitySquared * sinLatitude * sinLatitude;
    // N·cos φ (radius of the parallel) and M (meridian radius of curvature) at the reference.
    _eastPerRadian = ZLV::kWgs84SemiMajorAxis / std::sqrt(w2) * std::cos(_latitude);
    _northPerRadian =
        ZLV::kWgs84SemiMajorAxis * ZLV::kWgs84OneMinusEccentricitySquared / (w2 * std::sqrt(w2));
}

// With Δφ, Δλ the point's offsets from the reference (radians, Δλ taken into [−π, π]), the exact planar
// position is east = N(φ)·cos φ·sin Δλ and north = f(φ) − f(φ₀) + sin φ₀·N(φ)·cos φ·(1 − cos Δλ), where
// f(φ) = −sin φ₀·N(φ)·cos φ + cos φ₀·(1 − e²)·N(φ)·sin φ and f'(φ₀) = M₀. Against east ≈ N₀·cos φ₀·Δλ and
// north ≈ M₀·Δφ, with N·cos φ changing by at most max M ≤ 1.0034·a per radian, |f''| ≤ |M'| + M·|Δφ| ≤
// (0.0103 + 1.0034·|Δφ|)·a, |sin x − x| ≤ |x|³/6 and 1 − cos x ≤ x²/2:
//   |east error|  ≤ 1.01·a·(|Δλ|·|Δφ| + |Δλ|³/6)
//   |north error| ≤ a·(Δφ²·(0.01 + 0.51·|Δφ|) + 0.51·Δλ²)
__ZLVPlanarRing::Approximation __ZLVPlanarRing::approximate(const __ZLVGeoPoint& point) const {
    const double dLatitude = point.getLat() * kPlanarRingRadiansPerDegree - _latitude;
    double dLongitude = point.getLon() * kPlanarRingRadiansPerDegree - _longitude;
    if (dLongitude > std::numbers::pi) {
        dLongitude -= 2 * std::numbers::pi;
    } else if (dLongitude < -std::numbers::pi) {
        dLongitude += 2 * std::numbers::pi;
    }
    const double a = ZLV::kWgs84SemiMajorAxis;
    const double absLatitude = std::fabs(dLatitude), absLongitude = std::fabs(dLongitude);
    const double eastError =
        1.01 * a * (absLongitude * absLatitude + absLongitude * absLongitude * absLongitude / 6.0);
    const double northError =
        a * (dLatitude * dLatitude * (0.01 + 0.51 * absLatitude) + 0.51 * dLongitude * dLongitude);
    return {_eastPerRadian * dLongitude, _northPerRadian * dLatitude, eastError + kPlanarRingRoundingMargin,
            northError + kPlanarRingRoundingMargin};
}

bool __ZLVPlanarRing::contains(const __ZLVGeoPoint& point) const {
    if (!_prepared || !point.isValid()) {
        // The free function's answer and its log lines.
        return __ZLVGeometricAlgorithms::isPointInPolygon(point, _geoRing);
    }
    const Approximation at = approximate(point);
    // Beyond the box no edge is crossed (east or north of it), or every edge spanning the point's east
    // is crossed, an even number around a closed ring (south of it).
    if (at.east - at.eastError > _maxEast || at.east + at.eastError < _minEast ||
        at.north - at.northError > _maxNorth || at.north + at.northError < _minNorth) {
        return false;
    }
    // The even-odd rule on the first-order position, as long as every decision holds for every position
    // the point may really have.
    const size_t n = _points.size();
    bool inside = false;
    double eastOfPrevious = _points[n - 1].getX() - at.east;
    if (std::fabs(eastOfPrevious) <= at.eastError) {
        return containsExactly(point);
    }
    for (size_t i = 0; i < n; ++i) {
        const double eastOfVertex = _points[i].getX() - at.east;
        if (std::fabs(eastOfVertex) <= at.eastError) {
            return containsExactly(point);
        }
        if ((eastOfVertex > 0) != (eastOfPrevious > 0)) {
            const double slope = _slopes[i];
            const double edgeNorth = _points[i].getY() - eastOfVertex * slope;
            const double margin = at.northError + std::fabs(slope) * at.eastError;
            const double northOfEdge = at.north - edgeNorth;
            if (!(std::fabs(northOfEdge) > margin)) {
                return containsExactly(point);
            }
            if (northOfEdge < 0) {
                inside = !inside;
            }
        }
        eastOfPrevious = eastOfVertex;
    }
    return inside;
}

bool __ZLVPlanarRing::containsExactly(const __ZLVGeoPoint& point) const {
    const __ZLVVector3D enu = _frame.toEnu(point.getLat(), point.getLon(), 0.0);
    return __ZLVGeometricAlgorithms::isPointInPlanarPolygon(__ZLVPoint(enu.getX(), enu.getY()), _points);
}
