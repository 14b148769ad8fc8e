// Distance and azimuths against GeographicLib's geodesic inverse, an independent implementation.
#include "api/ZLVGeometricAlgorithms.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "api/ZLVFusionUtil.h"
#include "api/ZLVPathFinderHelper.h"
#include "api/model/ZLVCoordinate.h"
#include "api/model/ZLVGeoPoint.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

ZLVDistanceAndBearing publicDistanceAndBearing(double lat1, double lon1, double lat2, double lon2) {
    const auto from = ZLVGeoPoint::initWithCoordinate(ZLVCoordinate{lat1, lon1});
    const auto to = ZLVGeoPoint::initWithCoordinate(ZLVCoordinate{lat2, lon2});
    return ZLVGeometricAlgorithms::calculateDistanceAndBearingFromToZelvor(*from, *to);
}

// Compares on random pairs: indoor-scale ones (within a few hundred metres) and pairs across
// continents, kept away from the nearly antipodal pairs where Vincenty's method need not converge.
TEST(ZLVGeometricAlgorithmsTest, DistanceAndBothAzimuthsAgreeWithGeographicLib) {
    const GeographicLib::Geodesic& oracle = GeographicLib::Geodesic::WGS84();
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> latitude(-80.0, 80.0);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    std::uniform_real_distribution<double> far(-150.0, 150.0);
    std::uniform_real_distribution<double> near(-0.004, 0.004);
    for (int i = 0; i < 2000; ++i) {
        const bool indoor = i % 2 == 0;
        const double lat1 = latitude(random);
        const double lon1 = longitude(random);
        const double lat2 = indoor ? lat1 + near(random) : latitude(random);
        const double lon2 = std::remainder(lon1 + (indoor ? near(random) : far(random)), 360.0);
        SCOPED_TRACE(testing::Message() << lat1 << "," << lon1 << " -> " << lat2 << "," << lon2);

        double distance = 0;
        double azimuth1 = 0;
        double azimuth2 = 0;
        oracle.Inverse(lat1, lon1, lat2, lon2, distance, azimuth1, azimuth2);
        const ZLVDistanceAndBearing result = publicDistanceAndBearing(lat1, lon1, lat2, lon2);

        EXPECT_NEAR(result.distance, distance, 1e-3);
        // Azimuths compared the short way round; GeographicLib's azi2 is the forward azimuth at the
        // second point.
        EXPECT_NEAR(ZLVFusionUtil::getAngleChange(azimuth1 * kDegree, result.initialBearing), 0.0, 1e-8);
        EXPECT_NEAR(ZLVFusionUtil::getAngleChange(azimuth2 * kDegree, result.finalBearing), 0.0, 1e-8);
        if (HasFailure()) {
            break;
        }
    }
}

// Points where the formulas have their edges. Distances against GeographicLib everywhere; azimuths only where
// they are defined (not from or to a pole, whose azimuths depend on a longitude convention, nor between
// coincident points, where the method answers 0).
TEST(ZLVGeometricAlgorithmsTest, EdgesAgreeWithGeographicLib) {
    struct Case {
        const char* name;
        double lat1, lon1, lat2, lon2;
        bool azimuthsDefined;
    };
    const Case cases[] = {
        {"from the north pole", 90.0, 0.0, 89.0, 10.0, false},
        {"to the south pole", -88.5, 45.0, -90.0, 0.0, false},
        {"across the antimeridian eastwards", 10.0, 179.99, 10.0, -179.99, true},
        {"across the antimeridian at the equator", 0.0, -179.999, 0.001, 179.999, true},
        {"coincident points", 30.292786, 120.075775, 30.292786, 120.075775, false},
        {"coincident on the antimeridian", -45.0, 180.0, -45.0, -180.0, false},
        {"a metre apart indoors", 30.292786, 120.075775, 30.292795, 120.075775, true},
    };
    const GeographicLib::Geodesic& oracle = GeographicLib::Geodesic::WGS84();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double distance = 0;
        double azimuth1 = 0;
        double azimuth2 = 0;
        oracle.Inverse(c.lat1, c.lon1, c.lat2, c.lon2, distance, azimuth1, azimuth2);
        const ZLVDistanceAndBearing result = publicDistanceAndBearing(c.lat1, c.lon1, c.lat2, c.lon2);
        EXPECT_NEAR(result.distance, distance, 1e-3);
        if (c.azimuthsDefined) {
            // 1e-7 rad: across the antimeridian the method works with a longitude difference near 360°,
            // whose rounding turns a line of 200 m by some 1e-8 rad (micrometres at its end).
            EXPECT_NEAR(ZLVFusionUtil::getAngleChange(azimuth1 * kDegree, result.initialBearing), 0.0, 1e-7);
            EXPECT_NEAR(ZLVFusionUtil::getAngleChange(azimuth2 * kDegree, result.finalBearing), 0.0, 1e-7);
        } else {
            EXPECT_TRUE(std::isfinite(result.initialBearing));
            EXPECT_TRUE(std::isfinite(result.finalBearing));
        }
    }
}

TEST(ZLVGeometricAlgorithmsTest, UnitsPeopleRead) {
    EXPECT_DOUBLE_EQ(ZLVPathFinderHelper::feetFromMeters(100.0), 328.084);
    EXPECT_DOUBLE_EQ(ZLVPathFinderHelper::milesFromMeters(1609.344), 1609.344 * 6.21371e-4);
}

} // namespace
