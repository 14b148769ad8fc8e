#include "engine/routing/__ZLVPathManager.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "support/LogCapture.h"

namespace {

// 30 m of meridian arc at 46 degrees north on the WGS84 ellipsoid (111,151.6 m per degree).
constexpr double kApproximateThirtyMetres = 30.0 / 111151.6;

__ZLVLocation approximateDistanceAt(double lat, int32_t level, int32_t building) {
    return __ZLVLocation(__ZLVGeoPoint(lat, 14.5), level, 1, building);
}

TEST(PathManagerApproximateDistanceTest, AddsTheWalkOfEveryLevelChange) {
    // Without a configuration manager the catalogue defaults hold: 1 minute per level at 60 m/min.
    const auto manager = std::make_shared<__ZLVPathManager>(nullptr, nullptr, nullptr, nullptr,
                                                            std::weak_ptr<__ZLVPositionManager>());
    struct Case {
        const char* name;
        __ZLVLocation first;
        __ZLVLocation second;
        double metres;
    };
    const Case cases[] = {
        {"one building, levels 1 and 3", approximateDistanceAt(46.0, 1, 7),
         approximateDistanceAt(46.0 + kApproximateThirtyMetres, 3, 7), 30.0 + 2 * 60.0},
        {"level 2 of one building, level 0 of another", approximateDistanceAt(46.0, 2, 7),
         approximateDistanceAt(46.0 + kApproximateThirtyMetres, 0, 8), 30.0 + 120.0 + 0.0},
        {"basement to another building's level 1", approximateDistanceAt(46.0, -1, 7),
         approximateDistanceAt(46.0 + kApproximateThirtyMetres, 1, 8), 30.0 + 60.0 + 60.0},
        {"outdoors to level 2", __ZLVLocation(46.0, 14.5),
         approximateDistanceAt(46.0 + kApproximateThirtyMetres, 2, 8), 30.0 + 120.0},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(manager->getApproximateDistance(c.first, c.second), c.metres, 0.1) << c.name;
    }
}

TEST(PathManagerApproximateDistanceTest, LocationsWithoutAValidPointHaveNoDistance) {
    const auto manager = std::make_shared<__ZLVPathManager>(nullptr, nullptr, nullptr, nullptr,
                                                            std::weak_ptr<__ZLVPositionManager>());
    LogCapture log;
    EXPECT_EQ(manager->getApproximateDistance(__ZLVLocation(), approximateDistanceAt(46.0, 0, 7)),
              ZLV::kUnsetReal);
    EXPECT_EQ(manager->getApproximateDistance(approximateDistanceAt(46.0, 0, 7), __ZLVLocation(91.0, 0.0)),
              ZLV::kUnsetReal);
    EXPECT_EQ(log.count("Given location(s) do not have valid geo-coordinates, cannot calculate distance"),
              2u);
}

} // namespace
