// The map view's values: levels, the markers of features and annotations, bounds, paths and the
// heading the camera takes along a path (checked on paths laid out with GeographicLib's geodesics), the
// atomic box, and the two support types.
#include "ui/map/ZLVMapViewPath.h"

#include <gtest/gtest.h>

#include <GeographicLib/Geodesic.hpp>

#include <cctype>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "api/model/ZLVFeature.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "support/PoiFixtures.h"
#include "ui/map/Atomic.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapBoxLocationManager.h"
#include "ui/map/ZLVMapLoadingFailure.h"
#include "ui/map/ZLVMapViewAccessibilityElementsRefreshRate.h"
#include "ui/map/ZLVMapViewAnnotation.h"
#include "ui/map/ZLVMapViewBounds.h"

namespace {

// The common start of the laid-out paths.
const ZLVLocationCoordinate2D kStart{41.38, 2.17};

// The point `metres` from `from` along the geodesic of azimuth `azimuth` (degrees), by GeographicLib.
ZLVLocationCoordinate2D direct(const ZLVLocationCoordinate2D& from, double azimuth, double metres) {
    // GeographicLib writes the result into the two coordinates passed by reference. Azimuths run
    // clockwise from north, so 90 is east and 270 west.
    ZLVLocationCoordinate2D to;
    GeographicLib::Geodesic::WGS84().Direct(from.latitude, from.longitude, azimuth, metres, to.latitude,
                                            to.longitude);
    return to;
}

// The difference of two headings in degrees, the short way round.
double headingDifference(double first, double second) {
    // Without the second step, headings on either side of north would look far apart: 359.99 and
    // 0.01 differ by 359.98 as numbers, but by 0.02 the short way round.
    double difference = std::fmod(std::fabs(first - second), 360.0);
    return difference > 180 ? 360 - difference : difference;
}

TEST(MapViewLevelTest, MadeFromALevelOfTheSiteModelOrOfNone) {
    auto site = std::make_shared<__ZLVSite>(4, "site", "Site");
    auto building = std::make_shared<__ZLVBuilding>(12, "building", "Building", site);
    auto level = std::make_shared<__ZLVLevel>(2, "F2", "Floor 2", building, "");
    // The links go both ways: the constructors give the child its parent, and the add calls give
    // the parent its child.
    site->addBuilding(building);
    building->addLevel(level);
    const auto view = ZLVLevel::initWithLevel(level);
    // The order is level index, building, site: 2, 12 and 4 come from three different records, and
    // the last two are reached through the level's building.
    EXPECT_EQ(ZLVMapViewLevel::fromLevel(*view), ZLVMapViewLevel(2, 12, 4));
    EXPECT_NE(ZLVMapViewLevel(2, 12, 4), ZLVMapViewLevel(2, 12, 5));

    // A feature on that level reports its three numbers; one on no level the map's own -999 triple.
    const auto onLevel = ZLVFeature::initWithTypeCode(
        "shop", nullptr, ZLVLocation::initWithCoordinate({41.38, 2.17}, view), std::nullopt, std::nullopt);
    const auto nowhere = ZLVFeature::initWithTypeCode(
        "shop", nullptr, ZLVLocation::initWithCoordinate({41.38, 2.17}), std::nullopt, std::nullopt);
    // Both are checked before use, because the markers are made from them and nowhere is
    // dereferenced below.
    ASSERT_TRUE(onLevel && nowhere);
    EXPECT_EQ(ZLVFeatureMapViewMarker(onLevel).mapLevel(), ZLVMapViewLevel(2, 12, 4));
    const ZLVFeatureMapViewMarker marker(nowhere);
    EXPECT_EQ(marker.mapLevel(), ZLVMapViewLevel(-999, -999, -999));
    EXPECT_EQ(marker.identifier(), nowhere->identifier());
    // A plain feature has no text, while the point of interest below offers its title.
    EXPECT_EQ(marker.text(), std::nullopt);
    EXPECT_EQ(marker.coordinate(), (ZLVLocationCoordinate2D{41.38, 2.17}));

    // A point of interest as content gives it (its level's numbers without the site's records), with
    // its title as text.
    const auto poi = ZLVPoi::initWithPoi(PoiFixtures::make({"Cafe", "food", 46.05, 14.5, 3, 1}));
    const ZLVFeatureMapViewMarker poiMarker(poi);
    // The fixture is given building 3 before level 1, while a map level names the level first,
    // hence 1, 3. The site number 12 comes from the fixture itself.
    EXPECT_EQ(poiMarker.mapLevel(), ZLVMapViewLevel(1, 3, 12));
    EXPECT_EQ(poiMarker.text(), poi->title());
    EXPECT_EQ(poiMarker.identifier(), poi->identifier());
}

TEST(MapViewAnnotationTest, FeatureCarriesTheAttributesItHas) {
    const ZLVMapViewAnnotation full("shop-1", {41.38, 2.17}, ZLVMapViewLevel(3, 10, 1), std::string("Shop"));
    const ZLVMapFeature feature = full.feature();
    EXPECT_EQ(feature.kind(), ZLVMapFeature::Kind::point);
    EXPECT_EQ(feature.coordinate(), (ZLVLocationCoordinate2D{41.38, 2.17}));
    EXPECT_EQ(feature.identifier(), ZLVMapAttributeValue("shop-1"));
    // The identifier appears twice, as the feature's own and as "fid"; the latter is the attribute
    // that the marker filters compare.
    EXPECT_EQ(feature.attributes(), (ZLVMapAttributes{{"fid", "shop-1"},
                                                      {"bid", 10},
                                                      {"lvl", 3},
                                                      {"sid", 1},
                                                      {"name", "Shop"},
                                                      {"typeCode", "custom_annotation"}}));

    // Attributes without a value are left out altogether, not stored as empty: with no level there
    // is no "bid", "lvl" or "sid", and with no text no "name". "fid" remains, filled with the
    // generated identifier.
    const ZLVMapViewAnnotation bare(std::nullopt, {41.38, 2.17}, std::nullopt, std::nullopt);
    EXPECT_EQ(bare.feature().attributes(),
              (ZLVMapAttributes{{"fid", bare.identifier()}, {"typeCode", "custom_annotation"}}));
}

TEST(MapViewAnnotationTest, IdentifierDefaultsToAFreshUpperCaseUuid) {
    std::set<std::string> seen;
    for (int i = 0; i < 20; ++i) {
        const std::string identifier =
            ZLVMapViewAnnotation(std::nullopt, {0, 0}, std::nullopt, std::nullopt).identifier();
        // 32 hexadecimal digits and 4 hyphens, grouped 8-4-4-4-12, which puts the hyphens at
        // positions 8, 13, 18 and 23.
        ASSERT_EQ(identifier.size(), 36u);
        for (size_t k = 0; k < identifier.size(); ++k) {
            const char c = identifier[k];
            if (k == 8 || k == 13 || k == 18 || k == 23) {
                EXPECT_EQ(c, '-') << identifier;
            } else {
                // Lower-case digits are refused on purpose. The cast is needed because isdigit is
                // undefined for a negative char.
                EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F'))
                    << identifier;
            }
        }
        seen.insert(identifier);
    }
    // A set keeps equal texts once, so 20 entries mean that no identifier came twice.
    EXPECT_EQ(seen.size(), 20u);
}

TEST(MapViewBoundsTest, OnlyValidCornersMakeBoundsAndEqualCornersAreEqual) {
    // South-west comes first here, while the box below is made with its north-east corner first.
    const ZLVMapCoordinateBounds corners{{41.0, 2.0}, {41.5, 2.5}};
    const auto bounds = ZLVMapViewBounds::fromCoordinateBounds(corners);
    ASSERT_TRUE(bounds);
    EXPECT_EQ(bounds->southWestCoordinate(), (ZLVCoordinate{41.0, 2.0}));
    EXPECT_EQ(bounds->northEastCoordinate(), (ZLVCoordinate{41.5, 2.5}));
    EXPECT_TRUE(*bounds == *ZLVMapViewBounds::fromCoordinateBounds(corners));
    EXPECT_FALSE(*bounds == *ZLVMapViewBounds::fromCoordinateBounds({{41.0, 2.0}, {41.5, 2.6}}));
    // A plain box with the same corners is another kind of value.
    EXPECT_FALSE(bounds->isEqual(*ZLVBoundingBox::initWithNorthEast({41.5, 2.5}, {41.0, 2.0})));

    // Each row breaks one corner: a latitude above 90, a longitude above 180, and a NaN. The last
    // needs care, since each ordering comparison with NaN is false and a test for "too large or
    // too small" would let it pass.
    for (const ZLVMapCoordinateBounds invalid :
         {ZLVMapCoordinateBounds{{91, 0}, {10, 10}}, ZLVMapCoordinateBounds{{0, 0}, {10, 181}},
          ZLVMapCoordinateBounds{{NAN, 0}, {10, 10}}}) {
        EXPECT_FALSE(ZLVMapViewBounds::fromCoordinateBounds(invalid));
    }
}

TEST(MapViewPathTest, EqualOnlyWithTheSameCoordinatesAndLevel) {
    const std::vector<ZLVLocationCoordinate2D> line{{41.0, 2.0}, {41.001, 2.0}};
    const ZLVMapViewPath path(line, ZLVMapViewLevel(1, 10, 1));
    EXPECT_EQ(path, ZLVMapViewPath(line, ZLVMapViewLevel(1, 10, 1)));
    EXPECT_NE(path, ZLVMapViewPath(line, ZLVMapViewLevel(2, 10, 1)));
    // The coordinates are compared exactly: a difference of a millionth of a degree, some 8 cm
    // here, is enough to make another path.
    EXPECT_NE(path, ZLVMapViewPath({{41.0, 2.0}, {41.001, 2.000001}}, ZLVMapViewLevel(1, 10, 1)));
    EXPECT_NE(path, ZLVMapViewPath({{41.0, 2.0}}, ZLVMapViewLevel(1, 10, 1)));
}

// Expected headings from paths built with GeographicLib's direct problem, so the answers do not come
// from the library's own geodesy.
TEST(MapViewPathTest, TrackingHeadingAlongGeodesicFixtures) {
    // The same level for all the paths, as the heading depends on the coordinates alone.
    const ZLVMapViewLevel level(0, 10, 1);
    // A direction needs two points, so an empty path and a single point give no heading, not 0,
    // which would mean north.
    EXPECT_EQ(ZLVMapViewPath({}, level).trackingHeading(), std::nullopt);
    EXPECT_EQ(ZLVMapViewPath({kStart}, level).trackingHeading(), std::nullopt);

    struct Case {
        const char* name;
        std::vector<ZLVLocationCoordinate2D> coordinates;
        double heading; // degrees
    };
    // In the sharp turns, 10 m along means 4 m out and 6 m back. East, then 300 degrees: the far
    // point lies 4 - 6 x sin 60 = -1.2 m east and 3 m north of the start, a bearing of about 338.
    // That is some 112 degrees from the first leg's 90, so the heading is square to that leg on
    // the far point's side: 0. The other two are its mirror images.
    const ZLVLocationCoordinate2D east4 = direct(kStart, 90, 4);
    const ZLVLocationCoordinate2D west4 = direct(kStart, 270, 4);
    const Case cases[] = {
        {"20 m north-east", {kStart, direct(kStart, 45, 20)}, 45},
        {"20 m south-west", {kStart, direct(kStart, 225, 20)}, 225},
        {"gentle bend: the far point decides",
         {kStart, direct(kStart, 0, 5), direct(direct(kStart, 0, 5), 60, 20)},
         0}, // filled below
        // Sharp turns: the far point lies 90 degrees or more from the near one, so the camera looks
        // across the first leg towards the far point's side.
        {"east, then back to the north-west", {kStart, east4, direct(east4, 300, 30)}, 0},
        {"west, then back to the north-east", {kStart, west4, direct(west4, 60, 30)}, 0},
        {"east, then back to the south-west", {kStart, east4, direct(east4, 240, 30)}, 180},
        // No longer than 3 m: the whole route's bearing.
        {"2 m to the south-east", {kStart, direct(kStart, 135, 2)}, 135},
        {"6 m north in three steps, past the near point only",
         {kStart, direct(kStart, 0, 2), direct(kStart, 0, 4), direct(kStart, 0, 6)},
         0},
    };
    // A copy, because the table is const and the bend's heading is filled in below.
    for (Case c : cases) {
        // The row is found by the start of its name, so renaming it would leave its placeholder
        // heading of 0 in force.
        if (std::string(c.name).starts_with("gentle")) {
            // The far point, 10 m along: 5 m up the second leg. Its azimuth from the start by GeographicLib.
            const ZLVLocationCoordinate2D far = direct(c.coordinates[1], 60, 5);
            // Two legs of 5 m, one at 0 and one at 60 degrees, put the far point at about 30
            // degrees from the start. Inverse gives azimuths from -180 to 180, so a negative one
            // is moved up by 360 to match the range of the headings.
            double azimuth1, azimuth2;
            GeographicLib::Geodesic::WGS84().Inverse(kStart.latitude, kStart.longitude, far.latitude,
                                                     far.longitude, azimuth1, azimuth2);
            c.heading = azimuth1 < 0 ? azimuth1 + 360 : azimuth1;
        }
        const auto heading = ZLVMapViewPath(c.coordinates, level).trackingHeading();
        ASSERT_TRUE(heading) << c.name;
        // 360 itself is not allowed; north has to come out as 0 or just above it, or just below
        // 360.
        EXPECT_GE(*heading, 0) << c.name;
        EXPECT_LT(*heading, 360) << c.name;
        // The far point is interpolated in degrees, not along the geodesic: well under 0.01 degrees here.
        EXPECT_LT(headingDifference(*heading, c.heading), 0.01) << c.name << ": " << *heading;
    }
}

TEST(AtomicTest, ReadsAndWritesFromManyThreadsNeverTear) {
    // Each value written is 64 equal numbers, so a vector with two different numbers can only be a
    // mixture of two writes.
    Atomic<std::vector<int>> box(std::vector<int>(64, 0));
    std::vector<std::thread> threads;
    for (int writer = 1; writer <= 4; ++writer) {
        // The box is shared by reference, but the writer's number is copied, as the loop variable
        // changes while the threads run.
        threads.emplace_back([&box, writer] {
            for (int i = 0; i < 500; ++i) {
                box.set(std::vector<int>(64, writer));
            }
        });
    }
    bool torn = false;
    for (int i = 0; i < 2000; ++i) {
        // Reads a copy, so the count below works on numbers that no writer can change meanwhile.
        const auto seen = box.get();
        torn = torn || std::count(seen.begin(), seen.end(), seen.front()) != 64;
    }
    // Joined before the result is checked: a thread object destroyed while still joinable ends the
    // whole program.
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_FALSE(torn);
}

TEST(MapViewSupportTypesTest, RefreshRatesAndLoadingFailures) {
    EXPECT_EQ(ZLVMapViewAccessibilityElementsRefreshRateFromRawValue(0),
              ZLVMapViewAccessibilityElementsRefreshRate::none);
    EXPECT_EQ(ZLVMapViewAccessibilityElementsRefreshRateFromRawValue(2),
              ZLVMapViewAccessibilityElementsRefreshRate::onRenderedFrame);
    // Numbers on either side of the range, 3 and -1, give no value at all instead of falling back
    // to none.
    EXPECT_EQ(ZLVMapViewAccessibilityElementsRefreshRateFromRawValue(3), std::nullopt);
    EXPECT_EQ(ZLVMapViewAccessibilityElementsRefreshRateFromRawValue(-1), std::nullopt);

    EXPECT_NE(ZLVMapLoadingFailure::InvalidUrl, ZLVMapLoadingFailure::Generic);
    // The codes are checked as plain numbers, so reordering the enumeration would be noticed here.
    EXPECT_EQ(ZLVMapLoadingFailureCode(ZLVMapLoadingFailure::InvalidUrl), 0);
    EXPECT_EQ(ZLVMapLoadingFailureCode(ZLVMapLoadingFailure::Generic), 1);
}

struct HeardLocations : ZLVMapLocationManagerDelegate {
    int calls = 0;
    void locationManagerDidUpdateLocations(ZLVMapLocationManager&,
                                           const std::vector<ZLVLocationFix>&) override {
        ++calls;
    }
};

TEST(MapBoxLocationManagerTest, NeverStartsAnythingAndHoldsItsDelegateWeakly) {
    ZLVMapBoxLocationManager manager;
    EXPECT_EQ(manager.authorizationStatus(), 0);
    manager.setHeadingOrientation(3);
    // The orientation that was set is not kept: the value reads 0 before and after.
    EXPECT_EQ(manager.headingOrientation(), 0);
    auto heard = std::make_shared<HeardLocations>();
    manager.setDelegate(heard);
    // Calls each request, start and stop once with a listener in place; the count of 0 below shows
    // that none of them leads to a position.
    manager.requestAlwaysAuthorization();
    manager.requestWhenInUseAuthorization();
    manager.startUpdatingLocation();
    manager.startUpdatingHeading();
    manager.stopUpdatingLocation();
    manager.stopUpdatingHeading();
    manager.dismissHeadingCalibrationDisplay();
    EXPECT_EQ(heard->calls, 0);
    EXPECT_EQ(manager.delegate(), heard);
    // The test held the only owning pointer, so this destroys the listener. The manager then
    // returns null, which shows that it neither kept the listener alive nor holds on to a dead
    // one.
    heard.reset();
    EXPECT_EQ(manager.delegate(), nullptr);
}

} // namespace
