// Distance and azimuths against GeographicLib's geodesic inverse, an independent implementation.
#include "api/ZLVGeometricAlgorithms.h"

#include <GeographicLib/Geodesic.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "api/ZLVFusionUtil.h"
#include "api/ZLVPathFinderHelper.h"
#include "engine/model/__ZLVGeoPoint.h"

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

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
        const ZLVDistanceAndBearing result = ZLVGeometricAlgorithms::calculateDistanceAndBearingFromToZelvor(
            __ZLVGeoPoint(lat1, lon1), __ZLVGeoPoint(lat2, lon2));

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

TEST(ZLVGeometricAlgorithmsTest, UnitsPeopleRead) {
    EXPECT_DOUBLE_EQ(ZLVPathFinderHelper::feetFromMeters(100.0), 328.084);
    EXPECT_DOUBLE_EQ(ZLVPathFinderHelper::milesFromMeters(1609.344), 1609.344 * 6.21371e-4);
}

} // namespace
