/*
 * Checks the geodesic and planar helpers of the geometry class against an outside reference or
 * against figures worked out by hand. Geographic inputs are latitude first, in degrees; distances
 * are in metres and bearings in radians. Several tests lay a shape out in metres about an origin
 * near (46, 14.5), convert it to geographic points, run the helper and, where positions matter,
 * convert the result back to metres to compare. Boundary points, empty lists and invalid points
 * are tested beside the ordinary cases, because callers get a defined answer for them: false, an
 * unset point or an invalid circle.
 */
#include "engine/model/__ZLVGeometricAlgorithms.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/core/__ZLVAffineTransform.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVPoint.h"
#include "support/LogCapture.h"

namespace {

constexpr double kPi = std::numbers::pi;
// The coordinate an unset point reports. The tests compare with it exactly, since it is stored and
// not computed.
constexpr double kUnset = -999999.0;

// The engine's bearings are radians, while GeographicLib gives azimuths in degrees; this brings
// both to the same unit.
double degrees(double radians) {
    return radians * 180 / kPi;
}

// Random lines of up to 10 km all over the globe, measured against GeographicLib's geodesic inverse.
TEST(GeometricAlgorithmsTest, VincentyAgreesWithGeographicLibOnShortLines) {
    const GeographicLib::Geodesic& oracle = GeographicLib::Geodesic::WGS84();
    // The fixed seed repeats the same sequence on every run with a given standard library, so a
    // failing line can be reproduced.
    std::mt19937 random(42);
    std::uniform_real_distribution<double> latitude(-89, 89), longitude(-180, 180), azimuth(-180, 180),
        length(0.5, 10000);
    for (int i = 0; i < 1000; ++i) {
        const double lat1 = latitude(random), lon1 = longitude(random);
        double lat2, lon2;
        // Direct places the second point at a chosen length, which keeps the lines short. Two
        // independent random points would mostly lie thousands of kilometres apart.
        oracle.Direct(lat1, lon1, azimuth(random), length(random), lat2, lon2);
        double expected, azi1, azi2;
        // The reference is solved again from the four coordinates, so both sides start from the
        // same rounded input. It also gives the azimuth at each end; azi2 is the forward direction
        // at the second point, as finalBearing has to be.
        oracle.Inverse(lat1, lon1, lat2, lon2, expected, azi1, azi2);

        const __ZLVDistanceAndBearing result =
            __ZLVGeometricAlgorithms::vincentyInverse(__ZLVGeoPoint(lat1, lon1), __ZLVGeoPoint(lat2, lon2));
        // Half a millimetre is allowed. ASSERT ends the test at the first miss, so a systematic
        // error does not print a thousand failures.
        ASSERT_NEAR(result.distance, expected, 0.5e-3)
            << lat1 << "," << lon1 << " -> " << lat2 << "," << lon2;
        // Azimuths to within a micro-degree (a few tenths of a millimetre sideways at the far end).
        EXPECT_NEAR(std::remainder(degrees(result.initialBearing) - azi1, 360), 0, 1e-6);
        // The remainder folds the difference into -180 to 180 degrees. Results of 179.9999999 and
        // -179.9999999 thus differ by 2e-7 and not by almost 360.
        EXPECT_NEAR(std::remainder(degrees(result.finalBearing) - azi2, 360), 0, 1e-6);
        // The range is open at -π and closed at π, so due south has a single value, +π, which the
        // "due south" case below relies on.
        EXPECT_GT(result.initialBearing, -kPi);
        EXPECT_LE(result.initialBearing, kPi);
    }
}

TEST(GeometricAlgorithmsTest, VincentySpecialCases) {
    struct Case {
        const char* name;
        __ZLVGeoPoint first, second;
        double distance, initialBearing, finalBearing;
    };
    // One degree of the equator is 6378137·π/180 ≈ 111319.49 m, while the first degree of a
    // meridian is shorter, about 110574.39 m, because the ellipsoid is flattened. For the same
    // point the bearings have to be plain zeros: a NaN from dividing zero by zero would fail
    // EXPECT_NEAR.
    const Case cases[] = {
        // Along the equator the geodesic is the equator itself: a·π/180 per degree, heading east.
        {"one degree along the equator", {0, 0}, {0, 1}, 6378137.0 * kPi / 180, kPi / 2, kPi / 2},
        // Along a meridian λ′ stays exactly 0: the relative test never holds, all rounds run, still right.
        {"one degree along a meridian", {0, 0}, {1, 0}, 110574.38855779878, 0, 0},
        {"due south", {1, 10}, {0, 10}, 110574.38855779878, kPi, kPi},
        {"the same point", {47.3769, 8.5417}, {47.3769, 8.5417}, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const __ZLVDistanceAndBearing result = __ZLVGeometricAlgorithms::vincentyInverse(c.first, c.second);
        EXPECT_NEAR(result.distance, c.distance, 1e-6) << c.name;
        EXPECT_NEAR(result.initialBearing, c.initialBearing, 1e-12) << c.name;
        EXPECT_NEAR(result.finalBearing, c.finalBearing, 1e-12) << c.name;
    }
    // Nearly antipodal points need more than 20 rounds: the answer is whatever the 20th round gives, but
    // finite.
    const __ZLVDistanceAndBearing antipodal =
        __ZLVGeometricAlgorithms::vincentyInverse(__ZLVGeoPoint(0, 0), __ZLVGeoPoint(0.5, 179.7));
    EXPECT_TRUE(std::isfinite(antipodal.distance));
    // Compared without tolerance: distanceTo has to give the very same double as vincentyInverse,
    // so a different formula or rounding there shows up here.
    EXPECT_EQ(__ZLVGeoPoint(10, 20).distanceTo(__ZLVGeoPoint(10.01, 20.01)),
              __ZLVGeometricAlgorithms::vincentyInverse(__ZLVGeoPoint(10, 20), __ZLVGeoPoint(10.01, 20.01))
                  .distance);
}

// The first three arguments are the source points and the last three their images, in the same
// order.
TEST(GeometricAlgorithmsTest, AffineTransformMapsThreePointsOntoThree) {
    const __ZLVAffineTransform transform = __ZLVGeometricAlgorithms::calculateAffineTransform(
        {0, 0}, {10, 0}, {0, 5}, {3, -7}, {23, -2}, {-2, 13});
    // The elements read back through the images of (0, 0), (1, 0) and (0, 1).
    const __ZLVPoint origin = transform.apply({0, 0});
    // Subtracting the image of (0, 0) removes the translation, which leaves one column of the
    // linear part.
    const __ZLVPoint unitX = transform.apply({1, 0}) - origin;
    const __ZLVPoint unitY = transform.apply({0, 1}) - origin;
    const double rows[2][3] = {{unitX.getX(), unitY.getX(), origin.getX()},
                               {unitX.getY(), unitY.getY(), origin.getY()}};
    // Each row reads x factor, y factor, shift. Check with (10, 0): 2·10 + 3 = 23 and 0.5·10 - 7 =
    // -2. With (0, 5): -5 + 3 = -2 and 4·5 - 7 = 13.
    const double expected[2][3] = {{2, -1, 3}, {0.5, 4, -7}};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(rows[r][c], expected[r][c], 1e-12) << r << "," << c;
        }
    }
}

// The boundary is half-open: left and bottom edges count as inside, right and top edges as
// outside. Two such squares side by side therefore do not both claim a point on their common edge.
// Changing a comparison from strict to non-strict in the algorithm would flip one of these rows.
TEST(GeometricAlgorithmsTest, PlanarPointInPolygonOnTheSquaresBoundary) {
    const std::vector<__ZLVPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    std::vector<__ZLVPoint> closed = square;
    closed.push_back(square.front());
    struct Case {
        const char* name;
        __ZLVPoint point;
        bool inside;
    };
    const Case cases[] = {
        {"centre", {5, 5}, true},      {"right of it", {15, 5}, false}, {"left edge", {0, 5}, true},
        {"bottom edge", {5, 0}, true}, {"right edge", {10, 5}, false},  {"top edge", {5, 10}, false},
        {"below", {5, -0.001}, false}, {"corner (0, 0)", {0, 0}, true}, {"far away", {kUnset, kUnset}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(__ZLVGeometricAlgorithms::isPointInPlanarPolygon(c.point, square), c.inside) << c.name;
        // A repeated closing vertex adds a zero-length edge that never toggles.
        EXPECT_EQ(__ZLVGeometricAlgorithms::isPointInPlanarPolygon(c.point, closed), c.inside) << c.name;
    }
    EXPECT_FALSE(__ZLVGeometricAlgorithms::isPointInPlanarPolygon({0.5, 0.5}, {{0, 0}, {1, 0}}));
}

TEST(GeometricAlgorithmsTest, GeographicPointInPolygonOnTheSquaresBoundary) {
    // The same square in degrees, x as longitude and y as latitude: its west and south edges project onto
    // the axes of the plane about (0, 0) exactly, and keep the planar rule.
    const std::vector<__ZLVGeoPoint> square = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};
    // The columns stay x, y so that the rows can be read against the planar table; the point is
    // built as (y, x) below because latitude comes first.
    struct Case {
        const char* name;
        double x, y;
        bool inside;
    };
    const Case cases[] = {
        {"centre", 5, 5, true},      {"right of it", 15, 5, false}, {"left edge", 0, 5, true},
        {"bottom edge", 5, 0, true}, {"right edge", 10, 5, false},  {"top edge", 5, 10, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(__ZLVGeometricAlgorithms::isPointInPolygon(__ZLVGeoPoint(c.y, c.x), square), c.inside)
            << c.name;
    }
}

TEST(GeometricAlgorithmsTest, GeographicPointInPolygon) {
    // A 100 m square near Zurich, counter-clockwise.
    const std::vector<__ZLVGeoPoint> square = {
        {47.3760, 8.5400}, {47.3760, 8.5413}, {47.3769, 8.5413}, {47.3769, 8.5400}};
    EXPECT_TRUE(__ZLVGeometricAlgorithms::isPointInPolygon({47.3765, 8.5405}, square));
    // The longitude is within the square's range, but 47.3775 lies north of its top edge at
    // 47.3769.
    EXPECT_FALSE(__ZLVGeometricAlgorithms::isPointInPolygon({47.3775, 8.5405}, square));
    // An invalid point is taken far away, hence outside; fewer than three vertices hold nothing.
    EXPECT_FALSE(__ZLVGeometricAlgorithms::isPointInPolygon(__ZLVGeoPoint(), square));
    EXPECT_FALSE(__ZLVGeometricAlgorithms::isPointInPolygon({47.3765, 8.5405}, {square[0], square[2]}));

    LogCapture log;
    // A latitude of 91 is out of range, and one such vertex refuses the whole polygon. In plain
    // degrees (0.1, 0.1) would lie within this triangle, so the false comes from the validity
    // check and not from the position.
    const std::vector<__ZLVGeoPoint> broken = {{0, 0}, {91, 0}, {0, 1}};
    EXPECT_FALSE(__ZLVGeometricAlgorithms::isPointInPolygon({0.1, 0.1}, broken));
    EXPECT_TRUE(
        log.contains("Not all vertices of the given polygon has valid geo-coordinates, will return false"));
}

TEST(GeometricAlgorithmsTest, BoundingBoxes) {
    using Box = std::pair<__ZLVGeoPoint, __ZLVGeoPoint>;
    struct Case {
        const char* name;
        std::vector<__ZLVGeoPoint> points;
        Box box; // north-east, south-west
        __ZLVGeoPoint center;
    };
    // A box across the 180th meridian is recognised by a north-east longitude smaller than its
    // south-west one. In the wider case the longitudes unwrap to 170, 178, 181 and 185, so the box
    // runs from 170 to -175 and its middle is (170 + 185) / 2 = 177.5. Averaging the raw values
    // would give -2.5, on the other side of the globe. In the last case the unset point and the
    // latitude of 95 are skipped, which leaves a box of zero size.
    const Case cases[] = {
        {"ordinary", {{1, 2}, {3, -4}, {-5, 6}}, {{3, 6}, {-5, -4}}, {-1, 1}},
        {"across the 180th meridian", {{10, 179.5}, {11, -179.5}}, {{11, -179.5}, {10, 179.5}}, {10.5, 180}},
        {"across it, wider", {{0, 170}, {5, -175}, {2, 178}, {1, -179}}, {{5, -175}, {0, 170}}, {2.5, 177.5}},
        {"one valid point among invalid ones",
         {{kUnset, kUnset}, {40, 8}, {95, 8}},
         {{40, 8}, {40, 8}},
         {40, 8}},
    };
    for (const Case& c : cases) {
        const Box box = __ZLVGeometricAlgorithms::calculateBoundingBox(c.points);
        EXPECT_EQ(box.first, c.box.first) << c.name;
        EXPECT_EQ(box.second, c.box.second) << c.name;
        const __ZLVGeoPoint center = __ZLVGeometricAlgorithms::calculateBoundingBoxCenter(box);
        EXPECT_NEAR(center.getLat(), c.center.getLat(), 1e-9) << c.name;
        EXPECT_NEAR(center.getLon(), c.center.getLon(), 1e-9) << c.name;
    }
}

// An empty list and a list without a valid point have separate log lines but the same result, a
// pair of unset points.
TEST(GeometricAlgorithmsTest, BoundingBoxOfNothingIsInvalid) {
    LogCapture log;
    const auto empty = __ZLVGeometricAlgorithms::calculateBoundingBox({});
    EXPECT_TRUE(log.contains("Given points are empty, won't calculate bounding box"));
    const auto invalid =
        __ZLVGeometricAlgorithms::calculateBoundingBox({__ZLVGeoPoint(), __ZLVGeoPoint(91, 0)});
    EXPECT_TRUE(log.contains(
        "Given points do not include a point with valid geo-coordinates, won't calculate bounding box"));
    // The centre of an unset box stays unset too, so callers can test the final point alone.
    for (const auto& box : {empty, invalid}) {
        EXPECT_EQ(box.first.getLat(), kUnset);
        EXPECT_EQ(box.second.getLon(), kUnset);
        EXPECT_EQ(__ZLVGeometricAlgorithms::calculateBoundingBoxCenter(box).getLat(), kUnset);
    }
}

TEST(GeometricAlgorithmsTest, EnclosingCircles) {
    // No points give an invalid circle, while one point gives a valid circle of radius 0; callers
    // have to tell the two apart by isValid and not by the radius.
    EXPECT_FALSE(__ZLVGeometricAlgorithms::calculateEnclosingCircle({}).isValid());
    const __ZLVGeoCircle single = __ZLVGeometricAlgorithms::calculateEnclosingCircle({{46, 14.5}});
    EXPECT_EQ(single.getRadius(), 0);
    EXPECT_EQ(single.getCenter(), __ZLVGeoPoint(46, 14.5));

    // Two points 100 m apart: radius 50 m, centre midway.
    const __ZLVGeoPoint west(46, 14.5);
    // The first argument is an offset in metres on the plane about the second, x to the east, so
    // this point lies 100 m east of the other.
    const __ZLVGeoPoint east = __ZLVConversionHelper::toExternalCoordinates({100, 0}, west);
    const __ZLVGeoCircle pair = __ZLVGeometricAlgorithms::calculateEnclosingCircle({west, east});
    EXPECT_NEAR(pair.getRadius(), 50, 1e-6);
    // distanceTo measures over the ellipsoid, not on the local plane, hence a tolerance of a
    // millimetre where the radius is held to a micrometre.
    EXPECT_NEAR(pair.getCenter().distanceTo(west), 50, 1e-3);
    EXPECT_NEAR(pair.getCenter().distanceTo(east), 50, 1e-3);
}

TEST(GeometricAlgorithmsTest, ScalingMovesVerticesAwayFromTheirMean) {
    const __ZLVGeoPoint origin(46, 14.5);
    // Turns corners given in metres about the origin into a geographic ring; the lambda below goes
    // the other way, so expected positions can be written in metres.
    auto ring = [&](std::vector<__ZLVPoint> local) {
        std::vector<__ZLVGeoPoint> geo;
        for (const __ZLVPoint& q : local) {
            geo.push_back(__ZLVConversionHelper::toExternalCoordinates(q, origin));
        }
        return geo;
    };
    auto local = [&](const __ZLVGeoPoint& point) {
        return __ZLVConversionHelper::toInternalCoordinates(point, origin);
    };
    const std::vector<__ZLVGeoPoint> square = ring({{0, 0}, {10, 0}, {10, 10}, {0, 10}});

    // The factor is the share added to the size, not the ratio: 0 keeps the polygon as it is and 1
    // doubles it.
    const std::vector<__ZLVGeoPoint> same = __ZLVGeometricAlgorithms::scalePolygon(square, 0);
    ASSERT_EQ(same.size(), square.size());
    for (size_t i = 0; i < square.size(); ++i) {
        EXPECT_NEAR(same[i].getLat(), square[i].getLat(), 1e-12);
        EXPECT_NEAR(same[i].getLon(), square[i].getLon(), 1e-12);
    }

    // Doubled about the centre (5, 5): the corners move 5 m outwards on each axis.
    const std::vector<__ZLVGeoPoint> doubled = __ZLVGeometricAlgorithms::scalePolygon(square, 1);
    const __ZLVPoint expected[] = {{-5, -5}, {15, -5}, {15, 15}, {-5, 15}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(local(doubled[i]).getX(), expected[i].getX(), 1e-6) << i;
        EXPECT_NEAR(local(doubled[i]).getY(), expected[i].getY(), 1e-6) << i;
    }

    // With the first corner repeated, the mean (and so the centre) moves towards that corner: (4, 4).
    std::vector<__ZLVGeoPoint> closed = square;
    closed.push_back(square.front());
    const std::vector<__ZLVGeoPoint> scaledClosed = __ZLVGeometricAlgorithms::scalePolygon(closed, 1);
    // The repeated corner is kept in the result, so a closed ring stays closed and indices still
    // match the input.
    ASSERT_EQ(scaledClosed.size(), 5u);
    // The mean on each axis is (0 + 10 + 10 + 0 + 0) / 5 = 4. Doubling the offsets gives 4 + 2·(10
    // - 4) = 16 for the far corner and 4 + 2·(0 - 4) = -4 for the repeated one.
    EXPECT_NEAR(local(scaledClosed[2]).getX(), 16, 1e-6);
    EXPECT_NEAR(local(scaledClosed[0]).getX(), -4, 1e-6);

    // A single vertex is its own mean, so no factor moves it.
    EXPECT_EQ(__ZLVGeometricAlgorithms::scalePolygon({origin}, 5).front(), origin);
}

TEST(GeometricAlgorithmsTest, PoleOfInaccessibilityOfAnLShape) {
    // An L of two 10 m × 40 m arms: the pole lies in the corner square's neighbourhood, not at the
    // centroid-like middle of the bounding box (which is outside the shape).
    const __ZLVGeoPoint origin(46, 14.5);
    std::vector<__ZLVGeoPoint> outer;
    for (const __ZLVPoint& q :
         std::vector<__ZLVPoint>{{0, 0}, {40, 0}, {40, 10}, {10, 10}, {10, 40}, {0, 40}}) {
        outer.push_back(__ZLVConversionHelper::toExternalCoordinates(q, origin));
    }
    const __ZLVGeoPolygon shape(outer);
    const __ZLVGeoPoint pole = __ZLVGeometricAlgorithms::calculatePoleOfInaccessibility(shape);
    EXPECT_TRUE(shape.contains(pole));
    // The clearance below takes the least distance to the outer sides. A point needs to be below
    // 10 on just one axis to lie in an arm, hence the max in its last term. (5, 5) gives 5, while
    // (20, 20), the middle of the bounding box, gives -10 and would fail.
    const __ZLVPoint local = __ZLVConversionHelper::toInternalCoordinates(pole, origin);
    // Farthest from the boundary is 5 m; the precision allows 1 m less.
    const double clearance = std::min({local.getX(), local.getY(), 40 - local.getX(), 40 - local.getY(),
                                       std::max(10 - local.getX(), 10 - local.getY())});
    EXPECT_GE(clearance, 4.0);

    // A polygon without vertices has no pole; the unset point says so.
    EXPECT_EQ(__ZLVGeometricAlgorithms::calculatePoleOfInaccessibility(__ZLVGeoPolygon()).getLat(), kUnset);
}

} // namespace
