// Groups of points of interest sharing title and type: construction checks, lazy sort, equality.
#include "engine/poi/__ZLVPoiGroup.h"

#include <gtest/gtest.h>

#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/poi/__ZLVPoi.h"
#include "support/LogCapture.h"
#include "support/PoiFixtures.h"

namespace {

using PoiList = __ZLVPoiGroup::PoiList;

// Nearest first from a point (degrees), as the POI manager orders by distance from the user.
__ZLVLocationComparison groupTestProximity(double lat, double lon) {
    // Captured by value below, so the returned comparison stays usable after this function has
    // ended.
    const __ZLVLocation user(__ZLVGeoPoint(lat, lon));
    return
        [user](const std::shared_ptr<__ZLVLocationAware>& a, const std::shared_ptr<__ZLVLocationAware>& b) {
            return a->getLocation().distanceTo(user) < b->getLocation().distanceTo(user);
        };
}

TEST(PoiGroupTest, SortedByProximityOnceAndKept) {
    // Along one meridian north of the user: about 33 m, 11 m and 22 m.
    const auto far = PoiFixtures::make({"Washroom", "washroom", 46.0503, 14.5});
    const auto near = PoiFixtures::make({"Washroom", "washroom", 46.0501, 14.5});
    const auto middle = PoiFixtures::make({"Washroom", "washroom", 46.0502, 14.5});
    // getSortedPois reorders the stored members themselves: getPois gives the construction order
    // before that call and the sorted order after it. The checks below therefore depend on their
    // own order.
    __ZLVPoiGroup group({far, near, middle}, groupTestProximity(46.05, 14.5));
    EXPECT_EQ(group.getTitle(), "Washroom");
    EXPECT_EQ(group.getPois(), (PoiList{far, near, middle}));
    EXPECT_EQ(group.getSortedPois(), (PoiList{near, middle, far}));
    EXPECT_EQ(group.getPois(), (PoiList{near, middle, far}));
}

TEST(PoiGroupTest, DefaultOrderIsByBuilding) {
    const auto second = PoiFixtures::make({"Exit", "exit", 46.05, 14.5, 7});
    const auto first = PoiFixtures::make({"Exit", "exit", 46.05, 14.5, 2});
    // With no comparison given, the building decides. Both exits share one position, so distance
    // could not separate them; building 2 comes before building 7 although it was passed second.
    __ZLVPoiGroup group({second, first});
    EXPECT_EQ(group.getSortedPois(), (PoiList{first, second}));
}

TEST(PoiGroupTest, MembersOfDifferentTitlesOrTypesMakeAnInvalidGroup) {
    const struct {
        const char* name;
        PoiFixtures::Poi other;
        // Doubles as the validity flag: a case that expects a warning also expects an empty title.
        // "Shop!" and "shop" have the same search form, so that pair stays a valid group.
        size_t warnings;
    } cases[] = {
        {"other title", {"Bakery", "shop"}, 1},
        {"other type", {"Coffee", "cafe"}, 1},
        {"same type in search form", {"Coffee", "Shop!"}, 0},
    };
    for (const auto& each : cases) {
        // A new capture for each case, so that the count does not include the warning of an
        // earlier one.
        LogCapture log;
        const auto first =
            PoiFixtures::make({"Coffee", "shop", 46.05, 14.5, 3, 0, R"("description": "Hot")"});
        const auto other = PoiFixtures::make(each.other);
        const __ZLVPoiGroup group({first, other});
        EXPECT_EQ(log.count("Tried initialising a poi group with different pois, created group is invalid"),
                  each.warnings)
            << each.name;
        EXPECT_EQ(group.getTitle(), each.warnings ? "" : "Coffee") << each.name;
        // An invalid group loses its title but keeps its members, in the order given.
        EXPECT_EQ(group.getPois(), (PoiList{first, other})) << each.name;
    }
    LogCapture log;
    const __ZLVPoiGroup empty(PoiList{});
    EXPECT_TRUE(log.contains("Tried initialising a poi group with empty array"));
    EXPECT_TRUE(empty.getPois().empty());
}

TEST(PoiGroupTest, Equality) {
    const auto a = PoiFixtures::make({"Washroom", "washroom", 46.0501, 14.5});
    const auto b = PoiFixtures::make({"Washroom", "washroom", 46.0502, 14.5});
    __ZLVPoiGroup group({a, b});
    // Compared with itself: one mutex, taken once.
    EXPECT_TRUE(group == group);
    // The comparison function takes no part in equality; only the members and their order do.
    EXPECT_TRUE(group == __ZLVPoiGroup({a, b}, groupTestProximity(0, 0)));
    EXPECT_FALSE(group == __ZLVPoiGroup({b, a}));
    EXPECT_FALSE(group == __ZLVPoiGroup({a}));
    // Title, type and position repeat those of b, so nothing but the identity of the record can
    // tell the two groups apart.
    const auto c = PoiFixtures::make({"Washroom", "washroom", 46.0502, 14.5});
    EXPECT_FALSE(group == __ZLVPoiGroup({a, c})); // another identifier

    // The record framework compares groups by their type code.
    const __ZLVPoiGroup same({a, b});
    // The type code alone tells the framework how to compare what the two pointers lead to, so the
    // code must match the real type of both objects.
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::PoiGroup, &group, &same));
    EXPECT_TRUE(ZLV::deserializationFactory<__ZLVPoiGroup>(__ZLVSerializedType::PoiGroup));
}

} // namespace
