/*
 * Computes distances and bearings, containment, boxes, circles, interior points and scaled rings
 * for geographic points, and the affine transform between two triangles. Distance works on the
 * ellipsoid and the box on plain degrees. Containment, circle, pole and scaling instead project
 * the input into a local plane about its first point and compute there. A result that goes back to
 * degrees must use that same reference point, or it would land elsewhere. Input too small for an
 * answer gives an unset point, a default circle, false or the unchanged list, depending on the
 * function.
 */
#include "engine/model/__ZLVGeometricAlgorithms.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVAffineTransform.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/ZLVSmallestEnclosingCircle.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygon.h"
#include "engine/model/__ZLVPolygonHelper.h"

namespace __ZLVGeometricAlgorithms {

namespace {

// WGS84 as the Vincenty method takes it (semi-major axis a = 6378137 m).
constexpr double kSemiMinorAxis = 6356752.31424518;                 // b, metres
constexpr double kFlattening = 0.0033528106647473664;               // f = (a − b)/a
constexpr double kOneMinusFlattening = 0.9966471893352526;          // 1 − f
constexpr double kFlatteningSixteenth = 0.0002095506665467104;      // f/16
constexpr double kSecondEccentricitySquared = 0.006739496742276239; // e′² = (a² − b²)/b²
constexpr double kDegreesToRadians = 0.017453292519943295;
constexpr double kConvergence = 1e-12;
constexpr int kMaxRounds = 20;

// The precision of the pole-of-inaccessibility search, metres.
constexpr double kPolePrecision = 1.0;

// Default-constructed, so both coordinates are unset; returned where there is no answer.
const __ZLVGeoPoint kInvalidPoint;

} // namespace

__ZLVDistanceAndBearing vincentyInverse(const __ZLVGeoPoint& first, const __ZLVGeoPoint& second) {
    // Reduced latitudes, which carry the problem from the ellipsoid to an auxiliary sphere: tan U
    // = (1 − f) tan φ. Latitude 45° becomes about 44.904°, while the equator stays at 0.
    const double u1 = std::atan(kOneMinusFlattening * std::tan(first.getLat() * kDegreesToRadians));
    const double u2 = std::atan(kOneMinusFlattening * std::tan(second.getLat() * kDegreesToRadians));
    const double l = (second.getLon() - first.getLon()) * kDegreesToRadians;
    const double sinU1 = std::sin(u1), cosU1 = std::cos(u1);
    const double sinU2 = std::sin(u2), cosU2 = std::cos(u2);

    // The quantities of the last round, computed with the λ that went into it.
    double lambda = l;
    double sinLambda = 0, cosLambda = 0, sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0,
           cos2SigmaM = 0;
    for (int round = 0; round < kMaxRounds; ++round) {
        sinLambda = std::sin(lambda);
        cosLambda = std::cos(lambda);
        const double a = cosU2 * sinLambda;
        const double b = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(a * a + b * b);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        // sinSigma is 0 when the points coincide; the guard avoids 0/0, which would spread NaN
        // into the distance. Sigma is then 0 and so is the distance.
        const double sinAlpha = sinSigma == 0 ? 0 : cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // On a line along the equator cosSqAlpha is 0 and the quotient undefined; the term is
        // taken as 0 there.
        cos2SigmaM = cosSqAlpha == 0 ? 0 : cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha;
        const double c = kFlatteningSixteenth * cosSqAlpha * (4 + kFlattening * (4 - 3 * cosSqAlpha));
        // Longitude difference on the auxiliary sphere, refined from the geographic difference l.
        // Each round feeds its result into the next until the relative change is below 1e-12 or 20
        // rounds have run; the values of the last round are used in either case.
        const double nextLambda =
            l + (1 - c) * kFlattening * sinAlpha *
                    (sigma + c * sinSigma * (cos2SigmaM + c * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // Relative test: with λ′ exactly 0 (one meridian, or the same point) it never holds and all rounds
        // run.
        if (std::abs((nextLambda - lambda) / nextLambda) < kConvergence) {
            break;
        }
        lambda = nextLambda;
    }

    // Series correction from the sphere to the ellipsoid. On the equator uSq is 0, so bigA is 1,
    // bigB is 0 and the distance is just the semi-minor axis times sigma.
    const double uSq = cosSqAlpha * kSecondEccentricitySquared;
    const double bigA = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double bigB = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma = bigB * sinSigma *
                              (cos2SigmaM + bigB / 4 *
                                                (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                                                 bigB / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) *
                                                     (-3 + 4 * cos2SigmaM * cos2SigmaM)));

    __ZLVDistanceAndBearing result;
    result.distance = kSemiMinorAxis * bigA * (sigma - deltaSigma);
    // Both bearings are in radians clockwise from north, within -π..π, because atan2 receives the
    // east part first and the north part second. Due east along the equator gives atan2(positive,
    // 0) = π/2. The final bearing is the direction of travel on arrival, not the way back.
    result.initialBearing = std::atan2(cosU2 * sinLambda, cosU1 * sinU2 - sinU1 * cosU2 * cosLambda);
    result.finalBearing = std::atan2(cosU1 * sinLambda, -sinU1 * cosU2 + cosU1 * sinU2 * cosLambda);
    return result;
}

__ZLVAffineTransform calculateAffineTransform(const __ZLVPoint& p1, const __ZLVPoint& p2,
                                              const __ZLVPoint& p3, const __ZLVPoint& q1,
                                              const __ZLVPoint& q2, const __ZLVPoint& q3) {
    const double p1x = p1.getX(), p1y = p1.getY();
    const double p2x = p2.getX(), p2y = p2.getY();
    const double p3x = p3.getX(), p3y = p3.getY();
    // Twice the signed area of the triangle p1, p2, p3. It divides every coefficient, so the three
    // source points must not lie on one line.
    const double d = p1x * (p2y - p3y) - p2x * (p1y - p3y) + p3x * (p1y - p2y);
    // One row of the transform from the three targets' x (or y) values.
    auto row = [&](double t1, double t2, double t3, double& m0, double& m1, double& m2) {
        // Cramer's rule for t = m0·x + m1·y + m2 at the three sources. With sources (0,0), (1,0),
        // (0,1) and target x values 5, 6, 5, d is 1 and the row is 1, 0, 5: a shift by 5 in x.
        m0 = (t1 * (p2y - p3y) - t2 * (p1y - p3y) + t3 * (p1y - p2y)) / d;
        m1 = -((p2x - p3x) * t1 - (p1x - p3x) * t2 + (p1x - p2x) * t3) / d;
        m2 = ((p2x * p3y - p3x * p2y) * t1 - (p1x * p3y - p3x * p1y) * t2 + (p1x * p2y - p2x * p1y) * t3) / d;
    };
    double m00, m01, m02, m10, m11, m12;
    row(q1.getX(), q2.getX(), q3.getX(), m00, m01, m02);
    row(q1.getY(), q2.getY(), q3.getY(), m10, m11, m12);
    return __ZLVAffineTransform(m00, m01, m02, m10, m11, m12, 0, 0, 1);
}

bool isPointInPolygon(const __ZLVGeoPoint& point, const std::vector<__ZLVGeoPoint>& ring) {
    if (ring.size() < 3) {
        return false;
    }
    const bool allValid =
        std::all_of(ring.begin(), ring.end(), [](const __ZLVGeoPoint& v) { return v.isValid(); });
    if (!allValid) {
        ZLV_LOG_WARNING("Not all vertices of the given polygon has valid geo-coordinates, will return false");
        return false;
    }
    // The ring's first vertex is the origin of the plane, for the point as well as the ring, so
    // the two are comparable. The whole ring is projected anew on each call.
    const __ZLVGeoPoint& reference = ring.front();
    return isPointInPlanarPolygon(__ZLVConversionHelper::toInternalCoordinates(point, reference),
                                  __ZLVPolygonHelper::toLocalPoints(ring, reference));
}

bool isPointInPlanarPolygon(const __ZLVPoint& point, const std::vector<__ZLVPoint>& ring) {
    const size_t n = ring.size();
    if (n < 3) {
        return false;
    }
    const double px = point.getX(), py = point.getY();
    bool inside = false;
    // Even-odd rule: counts the edges crossed by a ray from the point towards larger y; an odd
    // count is inside. For the square (0,0), (4,0), (4,4), (0,4) and the point (1,1), the edges at
    // y = 0 and y = 4 span x = 1, but only the second lies above, so one crossing gives true.
    // Using > on both ends counts a vertex exactly at px for one side only. The edge from last to
    // first is included, so the ring may be open; a repeated last point adds an edge that never
    // counts.
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const double xi = ring[i].getX(), yi = ring[i].getY();
        const double xj = ring[j].getX(), yj = ring[j].getY();
        // An edge parallel to the y axis never passes the first test, so the division never sees 0.
        if ((xi > px) != (xj > px) && py < yi + (px - xi) * (yj - yi) / (xj - xi)) {
            inside = !inside;
        }
    }
    return inside;
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> calculateBoundingBox(const std::vector<__ZLVGeoPoint>& points) {
    if (points.empty()) {
        ZLV_LOG_WARNING("Given points are empty, won't calculate bounding box");
        return {kInvalidPoint, kInvalidPoint};
    }
    constexpr double kInfinity = std::numeric_limits<double>::infinity();
    double south = kInfinity, north = -kInfinity, west = kInfinity, east = -kInfinity;
    // For a box across ±180°: the westmost of the eastern-hemisphere longitudes, the eastmost of the western.
    double westOfNonNegative = kInfinity, eastOfNegative = -kInfinity;
    bool anyValid = false;
    for (const __ZLVGeoPoint& p : points) {
        if (!p.isValid()) {
            // Invalid points are left out of the box; one valid point is enough for a result.
            continue;
        }
        anyValid = true;
        south = std::min(south, p.getLat());
        north = std::max(north, p.getLat());
        west = std::min(west, p.getLon());
        east = std::max(east, p.getLon());
        if (p.getLon() >= 0) {
            westOfNonNegative = std::min(westOfNonNegative, p.getLon());
        } else {
            eastOfNegative = std::max(eastOfNegative, p.getLon());
        }
    }
    if (!anyValid) {
        ZLV_LOG_WARNING(
            "Given points do not include a point with valid geo-coordinates, won't calculate bounding box");
        return {kInvalidPoint, kInvalidPoint};
    }
    // Wider than half the globe: the box across the ±180° meridian is the narrower one.
    if (east - west > 180) {
        // Longitudes 170 and -170 span 340, so west becomes 170 and east -170: the box is 20
        // degrees wide and its west value is larger than its east. A span above 180 needs
        // longitudes of both signs, so both replacements are finite.
        west = westOfNonNegative;
        east = eastOfNegative;
    }
    // North-east corner first, south-west second; calculateBoundingBoxCenter() relies on this
    // order.
    return {__ZLVGeoPoint(north, east), __ZLVGeoPoint(south, west)};
}

__ZLVGeoPoint calculateBoundingBoxCenter(const std::pair<__ZLVGeoPoint, __ZLVGeoPoint>& boundingBox) {
    const __ZLVGeoPoint& northEast = boundingBox.first;
    const __ZLVGeoPoint& southWest = boundingBox.second;
    if (!northEast.isValid() || !southWest.isValid()) {
        return kInvalidPoint;
    }
    const double southLat = ZLV::toRadians(southWest.getLat());
    const double westLon = ZLV::toRadians(southWest.getLon());
    const double dLat = ZLV::angleDifference(southLat, ZLV::toRadians(northEast.getLat()));
    const double dLon = ZLV::angleDifference(westLon, ZLV::toRadians(northEast.getLon()));
    // Goes half the angular difference from the south-west corner instead of averaging the
    // corners: the plain mean of longitudes 170 and -170 would be 0, on the far side of the globe.
    return __ZLVGeoPoint(ZLV::toDegrees(ZLV::normalizeAngle(southLat + dLat * 0.5)),
                         ZLV::toDegrees(ZLV::normalizeAngle(westLon + dLon * 0.5)));
}

__ZLVGeoCircle calculateEnclosingCircle(const std::vector<__ZLVGeoPoint>& points) {
    if (points.empty()) {
        return __ZLVGeoCircle();
    }
    if (points.size() == 1) {
        // Returns the point itself, without the rounding of a trip through the local plane.
        return __ZLVGeoCircle(points.front(), 0);
    }
    const __ZLVGeoPoint& reference = points.front();
    // The circle is smallest in the local plane. Only its centre is converted back; the radius is
    // passed on as computed.
    const ZLV::EnclosingCircle circle =
        ZLV::smallestEnclosingCircle(__ZLVPolygonHelper::toLocalPoints(points, reference));
    return __ZLVGeoCircle(
        __ZLVConversionHelper::toExternalCoordinates(__ZLVPoint(circle.x, circle.y), reference),
        circle.radius);
}

__ZLVGeoPoint calculatePoleOfInaccessibility(const __ZLVGeoPolygon& polygon) {
    const std::vector<__ZLVGeoPoint> outer = polygon.getOuter();
    if (outer.empty()) {
        return kInvalidPoint;
    }
    const __ZLVGeoPoint& reference = outer.front();
    // The search runs in the plane about the first outer vertex, and its result is converted back
    // about the same vertex.
    const __ZLVPoint pole =
        ZLV::poleOfInaccessibility(__ZLVPolygonHelper::toLocalPolygon(polygon, reference), kPolePrecision);
    return __ZLVConversionHelper::toExternalCoordinates(pole, reference);
}

std::vector<__ZLVGeoPoint> scalePolygon(const std::vector<__ZLVGeoPoint>& points, double tolerance) {
    if (points.size() < 2) {
        return points;
    }
    const __ZLVGeoPoint& reference = points.front();
    std::vector<__ZLVPoint> local = __ZLVPolygonHelper::toLocalPoints(points, reference);
    double sumX = 0, sumY = 0;
    for (const __ZLVPoint& q : local) {
        sumX += q.getX();
        sumY += q.getY();
    }
    // The mean covers the list as given, so the repeated last point of a closed ring counts twice.
    // The closed square (0,0), (4,0), (4,4), (0,4), (0,0) has its centre at (1.6, 1.6); with
    // tolerance 0.5 the corner (4,4) moves to 1.6 + 2.4 · 1.5 = 5.2 on both axes.
    const __ZLVPoint center(sumX / static_cast<double>(local.size()),
                            sumY / static_cast<double>(local.size()));
    for (__ZLVPoint& q : local) {
        // Tolerance 0 keeps the shape up to rounding, and -1 collapses it onto the centre.
        q = center + (q - center) * (1 + tolerance);
    }
    return __ZLVPolygonHelper::toGeoPoints(local, reference);
}

} // namespace __ZLVGeometricAlgorithms
