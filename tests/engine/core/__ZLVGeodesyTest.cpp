/*
 * Compares the conversions between latitude and longitude and a local frame in metres with
 * GeographicLib's LocalCartesian, which serves as an independent oracle. Random points are
 * scattered around a table of difficult reference places, converted by both, and then converted
 * back. One test covers the planar frame near the reference, another the east, north, up frame
 * with altitudes over a wider area. The remaining tests pin down the origin and two distances at
 * the equator without the oracle.
 */
#include "engine/core/__ZLVGeodesy.h"

#include <GeographicLib/LocalCartesian.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVPoint.h"

namespace {

// Degrees of latitude or longitude per metre, roughly: turns a metre budget into a degree budget.
constexpr double kDegreesPerMetre = 1.0 / 111000.0;

// A frame origin in degrees; the name only labels failure messages.
struct Reference {
    const char* name;
    double latitude;
    double longitude;
};

// Places that stress the frame: the equator, mid latitudes both sides, near a pole, the antimeridian.
const Reference kReferences[] = {
    {"equator", 0.0, 0.0},         {"mid-latitude", 30.2935, 120.0755}, {"southern", -33.8568, 151.2153},
    {"western", 47.3769, -8.5417}, {"high latitude", 78.2232, 15.6267}, {"antimeridian", -16.5, 179.9995},
};

// Random points up to `radius` metres east and north of the reference, as latitude and longitude.
std::vector<__ZLVGeoPoint> randomPointsAround(const Reference& reference, double radius,
                                              std::mt19937& random) {
    std::uniform_real_distribution<double> offset(-radius, radius);
    std::vector<__ZLVGeoPoint> points;
    for (int i = 0; i < 200; ++i) {
        const double latitude = reference.latitude + offset(random) * kDegreesPerMetre;
        // A degree of longitude shrinks with the cosine of the latitude, so the offset is divided
        // by it. At 78.2232 degrees the cosine is about 0.204, and a metre east takes about 4.9
        // times as many degrees as at the equator.
        double longitude = reference.longitude + offset(random) * kDegreesPerMetre /
                                                     std::cos(reference.latitude * std::numbers::pi / 180);
        // Brings points past the antimeridian back into range: 180.003 becomes -179.997. No
        // reference lies close to -180, so the other side needs no wrap.
        if (longitude > 180) {
            longitude -= 360;
        }
        points.emplace_back(latitude, longitude);
    }
    return points;
}

TEST(GeodesyTest, PlanarFrameAgreesWithGeographicLibWithinOneKilometre) {
    // The fixed seed repeats the same points on each run with a given standard library. The
    // generator is passed on by reference, so the references get different offsets.
    std::mt19937 random(20240501);
    for (const Reference& reference : kReferences) {
        const GeographicLib::LocalCartesian oracle(reference.latitude, reference.longitude, 0);
        const __ZLVGeoPoint origin(reference.latitude, reference.longitude);
        // 700 metres on both axes is at most about 990 metres diagonally, which stays inside the
        // kilometre asserted below.
        for (const __ZLVGeoPoint& point : randomPointsAround(reference, 700, random)) {
            double x, y, z;
            oracle.Forward(point.getLat(), point.getLon(), 0, x, y, z);
            ASSERT_LE(std::hypot(x, y), 1000.0);
            // x points east and y north, as in the oracle. Its z is not compared, since the planar
            // frame has no height.
            const __ZLVPoint local = ZLV::geoToLocal(origin, point);
            EXPECT_NEAR(local.getX(), x, 1e-3) << reference.name;
            EXPECT_NEAR(local.getY(), y, 1e-3) << reference.name;

            // The way back starts from the helper's own result, so this checks that the two
            // functions are inverse to each other. 1e-9 degrees is about a tenth of a millimetre.
            const __ZLVGeoPoint back = ZLV::localToGeo(origin, local);
            EXPECT_NEAR(back.getLat(), point.getLat(), 1e-9) << reference.name;
            EXPECT_NEAR(back.getLon(), point.getLon(), 1e-9) << reference.name;
        }
    }
}

TEST(GeodesyTest, EastNorthUpWithAltitudesAgreesWithGeographicLib) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> altitude(-100, 3000);
    for (const Reference& reference : kReferences) {
        const double referenceAltitude = altitude(random);
        const GeographicLib::LocalCartesian oracle(reference.latitude, reference.longitude,
                                                   referenceAltitude);
        for (const __ZLVGeoPoint& point : randomPointsAround(reference, 5000, random)) {
            // The point's altitude is drawn apart from the reference's, so the height difference
            // can reach 3100 metres in either direction.
            const double h = altitude(random);
            double x, y, z;
            oracle.Forward(point.getLat(), point.getLon(), h, x, y, z);
            const __ZLVVector3D enu =
                ZLV::geodeticToEnu(point.getLat(), point.getLon(), h, reference.latitude, reference.longitude,
                                   referenceAltitude);
            EXPECT_NEAR(enu.getX(), x, 1e-6) << reference.name;
            EXPECT_NEAR(enu.getY(), y, 1e-6) << reference.name;
            EXPECT_NEAR(enu.getZ(), z, 1e-6) << reference.name;

            // Bowring's closed form: sub-millimetre at these heights.
            const __ZLVVector3D geodetic =
                ZLV::enuToGeodetic(x, y, z, reference.latitude, reference.longitude, referenceAltitude);
            // The vector carries latitude in x, longitude in y, both in degrees, and height in z.
            // It was computed from the oracle's coordinates, so an error in geodeticToEnu cannot
            // cancel one here.
            EXPECT_NEAR(geodetic.getX(), point.getLat(), 1e-9) << reference.name;
            EXPECT_NEAR(geodetic.getY(), point.getLon(), 1e-9) << reference.name;
            EXPECT_NEAR(geodetic.getZ(), h, 1e-3) << reference.name;
        }
    }
}

TEST(GeodesyTest, ReferenceItselfIsTheOrigin) {
    for (const Reference& reference : kReferences) {
        const __ZLVGeoPoint origin(reference.latitude, reference.longitude);
        const __ZLVPoint local = ZLV::geoToLocal(origin, origin);
        // Exactly zero is expected, as the origin is subtracted from itself; the way back goes
        // through trigonometry and gets a tolerance.
        EXPECT_EQ(local.getX(), 0.0) << reference.name;
        EXPECT_EQ(local.getY(), 0.0) << reference.name;
        const __ZLVGeoPoint back = ZLV::localToGeo(origin, __ZLVPoint(0, 0));
        EXPECT_NEAR(back.getLat(), reference.latitude, 1e-12) << reference.name;
        EXPECT_NEAR(back.getLon(), reference.longitude, 1e-12) << reference.name;
    }
}

// The two distances differ because the ellipsoid curves more tightly along the meridian at the
// equator: 110.574 metres north against 111.319 east. A spherical model would give the same length
// for both and fail.
TEST(GeodesyTest, ThousandthOfADegreeAtTheEquator) {
    const __ZLVGeoPoint origin(0, 0);
    const __ZLVPoint north = ZLV::geoToLocal(origin, __ZLVGeoPoint(0.001, 0));
    EXPECT_NEAR(north.getX(), 0, 1e-9);
    EXPECT_NEAR(north.getY(), 110.574, 1e-3);
    const __ZLVPoint east = ZLV::geoToLocal(origin, __ZLVGeoPoint(0, 0.001));
    EXPECT_NEAR(east.getX(), 111.319, 1e-3);
    EXPECT_NEAR(east.getY(), 0, 1e-9);
}

} // namespace
