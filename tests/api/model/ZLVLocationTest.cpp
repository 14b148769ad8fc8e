// The location models: refused coordinates, the unset location, calculated locations and their
// enumerations, and equality and hash on the record's own identifiers.
#include "api/model/ZLVLocation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"

namespace {

// Site `siteId` holding building `buildingId` holding one level of `index`, linked both ways as the
// site-building manager links them. The caller keeps the site alive.
struct LocationHierarchy {
    // Dropping this pointer cuts the hierarchy: the building can then no longer give its site,
    // even while the building itself is still held. One case below resets it on purpose.
    std::shared_ptr<__ZLVSite> site;
    std::shared_ptr<__ZLVBuilding> building;
    std::shared_ptr<__ZLVLevel> level;
};

// Parents are made first because each child takes its parent in its constructor. The way down is
// linked separately, by the two add calls at the end.
LocationHierarchy hierarchy(int32_t siteId, int32_t buildingId, int32_t index) {
    LocationHierarchy made;
    made.site = std::make_shared<__ZLVSite>(siteId, "site", "Site");
    made.building = std::make_shared<__ZLVBuilding>(buildingId, "building", "Building", made.site);
    made.level = std::make_shared<__ZLVLevel>(index, "L", "Level", made.building, "");
    made.site->addBuilding(made.building);
    made.building->addLevel(made.level);
    return made;
}

// Makes a location from identifiers alone, with no level, building or site objects behind it. The
// three integers run level, site, building; the compiler would accept them in another order, so
// check each call.
std::shared_ptr<ZLVLocation> uncached(double latitude, double longitude, int32_t level, int32_t site,
                                      int32_t building) {
    return ZLVLocation::initWithLocation(
        std::make_shared<__ZLVLocation>(__ZLVGeoPoint(latitude, longitude), level, site, building));
}

// The factory gives null for a refused coordinate, with and without a level, so callers must test
// the result before using it.
TEST(ZLVLocationTest, CoordinatesOffTheGlobeAreRefused) {
    struct Case {
        ZLVCoordinate coordinate;
        bool accepted;
    };
    // The limits themselves are accepted, 90 for latitude and 180 for longitude, and a millionth
    // of a degree beyond is not. The NaN row matters because NaN compares false with everything: a
    // check that only looks for values outside the range would let it through.
    const Case cases[] = {
        {{90.0, -180.0}, true},          {{-90.0, 180.0}, true}, {{90.000001, 0.0}, false},
        {{0.0, -180.000001}, false},     {{NAN, 0.0}, false},    {{0.0, INFINITY}, false},
        {{ZLV::kUnsetReal, 0.0}, false},
    };
    // A complete hierarchy, so that in the second check below only the coordinate can cause a
    // refusal.
    const auto level = hierarchy(3, 12, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.coordinate.latitude) + ", " + std::to_string(c.coordinate.longitude));
        EXPECT_EQ(ZLVLocation::initWithCoordinate(c.coordinate) != nullptr, c.accepted);
        EXPECT_EQ(ZLVLocation::initWithCoordinate(c.coordinate, ZLVLevel::initWithLevel(level.level)) !=
                      nullptr,
                  c.accepted);
    }
    // Geo-valid asks only for a usable coordinate, while valid also asks for a place in a
    // building. Without a level the first holds and the second does not.
    const auto outdoor = ZLVLocation::initWithCoordinate({41.4, 2.1});
    EXPECT_TRUE(outdoor->isGeoValid());
    EXPECT_FALSE(outdoor->isValid());
    EXPECT_EQ(outdoor->cppLocation()->getLevelIndex(), ZLV::kUnset);
}

// Given a level, the location finds the building and the site through the level's parent links, so
// just the level is passed. The hierarchy stays in scope for the whole test to keep those links
// intact.
TEST(ZLVLocationTest, ALocationOnALevelHoldsItsRecordsAndIdentifiers) {
    const auto made = hierarchy(3, 12, 1);
    const auto location = ZLVLocation::initWithCoordinate({41.4, 2.1}, ZLVLevel::initWithLevel(made.level));
    ASSERT_TRUE(location);
    EXPECT_TRUE(location->isValid());
    EXPECT_EQ(location->level()->index(), 1);
    EXPECT_EQ(location->building()->internalIdentifier(), 12);
    EXPECT_EQ(location->site()->internalIdentifier(), 3);
    EXPECT_EQ(location->coordinate(), (ZLVCoordinate{41.4, 2.1}));
    // The identifiers are also stored in the record itself, which is what equality and hash work
    // from.
    EXPECT_EQ(location->cppLocation()->getSiteId(), 3);

    // The same place read from content (identifiers only) is the same location.
    const auto fromContent = uncached(41.4, 2.1, 1, 3, 12);
    // No level object exists here although the level index is 1. A null level() therefore does not
    // mean that the location is outdoors; the index in the record tells that.
    EXPECT_FALSE(fromContent->level());
    // Asked both ways, because one side has its level objects and the other has identifiers only.
    EXPECT_TRUE(fromContent->isEqual(*location));
    EXPECT_TRUE(location->isEqual(*fromContent));
    EXPECT_EQ(fromContent->hash(), location->hash());
    EXPECT_EQ(fromContent->description(), location->description());
    EXPECT_TRUE(location->location()->isEqual(*location));
}

// Coordinate, level, site and building all count for equality. Reading the identifiers through the
// level objects would not do: these locations have none, so all of them would look alike.
TEST(ZLVLocationTest, EqualityHashAndTextReadTheRecordsOwnIdentifiers) {
    // Two uncached locations on different levels: once equal and printed on level 0.
    const auto first = uncached(51.5, -0.1, 1, 3, 12);
    const auto second = uncached(51.5, -0.1, 2, 3, 12);
    // Coordinate, site and building are the same; level 1 against level 2 is the only difference.
    EXPECT_FALSE(first->isEqual(*second));
    EXPECT_NE(first->hash(), second->hash());
    // The text rounds to two decimals, so it cannot stand in for a comparison: a longitude of
    // -0.10000001 would print the same but is unequal below.
    EXPECT_EQ(second->description(), "<lat 51.50 lon -0.10> on level 2");
    // The same building number in another site is another place, so the site has to be compared as
    // well.
    EXPECT_FALSE(uncached(51.5, -0.1, 1, 4, 12)->isEqual(*first));
    EXPECT_FALSE(uncached(51.5, -0.1, 1, 3, 13)->isEqual(*first));
    EXPECT_FALSE(uncached(51.5, -0.10000001, 1, 3, 12)->isEqual(*first)); // exact, no tolerance

    // A calculated location equals the plain one at its place; the added values play no part.
    const auto made = hierarchy(3, 12, 1);
    const auto calculated = ZLVCalculatedLocation::initWithCoordinate(
        {51.5, -0.1}, ZLVLevel::initWithLevel(made.level), ZLVCalculatedLocationTypeBeacons,
        ZLVCalculatedLocationStateCurrent, 3.0, 0.5, 0.1, ZLVHeadingAccuracyClassEstimated);
    // Accuracy, heading and the time of making exist on one side only and are ignored. Both
    // directions are asked, since the two objects are of different classes.
    EXPECT_TRUE(calculated->isEqual(*first));
    EXPECT_TRUE(first->isEqual(*calculated));
    EXPECT_EQ(calculated->hash(), first->hash());

    // NaN coordinates never compare equal; huge unchecked ones still hash.
    const auto nowhere = ZLVCalculatedLocation::initWithCoordinate(
        {NAN, 1e300}, nullptr, ZLVCalculatedLocationTypeNone, ZLVCalculatedLocationStateLost, 0, 0, 0,
        ZLVHeadingAccuracyClassNone);
    // Even the same object is unequal to itself here, because NaN is not equal to NaN. An early
    // return for identical objects would change this result.
    EXPECT_FALSE(nowhere->isEqual(*nowhere));
    EXPECT_NO_FATAL_FAILURE(static_cast<void>(nowhere->hash()));

    // Nothing but a location is a location.
    const auto feature = ZLVFeature::initWithTypeCode("poi", ZLVGeoPoint::initWithCoordinate({51.5, -0.1}),
                                                      first, std::nullopt, std::nullopt);
    ASSERT_TRUE(feature);
    // The feature was made with this very location inside it, and that still does not make the two
    // equal.
    EXPECT_FALSE(first->isEqual(*feature));
}

// The unset location is a real object and not null, so its methods can be called. It answers false
// to both validity questions and has no level, building or site.
TEST(ZLVLocationTest, TheUnsetLocations) {
    const auto invalid = ZLVLocation::invalidLocation();
    EXPECT_FALSE(invalid->isValid());
    EXPECT_FALSE(invalid->isGeoValid());
    EXPECT_FALSE(invalid->level());
    EXPECT_FALSE(invalid->building());
    EXPECT_FALSE(invalid->site());
    // The unset number is printed as it stands, which makes an unset location easy to spot in a
    // log.
    EXPECT_EQ(invalid->description(), "<lat -999999.00 lon -999999.00> on level -999999");

    // Taken before the location is made, so the timestamp can be compared with a known moment; one
    // second of slack covers the time in between.
    const double before = __ZLVTime::nowInSeconds();
    const auto calculated = ZLVCalculatedLocation::invalidLocation();
    EXPECT_EQ(calculated->type(), ZLVCalculatedLocationTypeNone);
    // Undetermined is not the zero state: the enumeration test shows that unknown numbers read as
    // Lost.
    EXPECT_EQ(calculated->state(), ZLVCalculatedLocationStateUndetermined);
    EXPECT_EQ(calculated->headingAccuracyClass(), ZLVHeadingAccuracyClassNone);
    EXPECT_FALSE(calculated->isHeadingValid());
    EXPECT_FALSE(calculated->isValid());
    EXPECT_NEAR(calculated->timestamp(), before, 1.0);
    EXPECT_EQ(calculated->accuracy(), ZLV::kUnsetReal);
}

// The level passed in is reduced to its identifiers. The location counts as valid through them,
// although it gives no level, building or site object.
TEST(ZLVLocationTest, ACalculatedLocationKeepsWhatItWasMadeWith) {
    const auto made = hierarchy(3, 12, 1);
    const auto level = ZLVLevel::initWithLevel(made.level);
    const double before = __ZLVTime::nowInSeconds();
    const auto location = ZLVCalculatedLocation::initWithCoordinate(
        {41.4, 2.1}, level, ZLVCalculatedLocationTypeBeacons, ZLVCalculatedLocationStateFading, 3.5, 0.25,
        0.125, ZLVHeadingAccuracyClassEstimated);
    ASSERT_TRUE(location);
    const auto record = location->cppCalculatedLocation();
    EXPECT_EQ(record->getLevelIndex(), 1);
    EXPECT_EQ(record->getBuildingId(), 12);
    EXPECT_EQ(record->getSiteId(), 3);
    EXPECT_TRUE(location->isValid());
    // Made from identifiers: no records behind level, building and site.
    EXPECT_FALSE(location->level());
    EXPECT_FALSE(location->building());
    EXPECT_FALSE(location->site());

    // Model -> engine -> model: every value unchanged.
    const auto again = ZLVCalculatedLocation::initWithCalculatedLocation(
        std::make_shared<__ZLVCalculatedLocation>(*location->cppCalculatedLocation()));
    // Equality covers only the place, so it would hold even if the added values were lost on the
    // way. That is why each of them is checked separately below.
    EXPECT_TRUE(again->isEqual(*location));
    EXPECT_EQ(again->coordinate(), (ZLVCoordinate{41.4, 2.1}));
    EXPECT_EQ(again->type(), ZLVCalculatedLocationTypeBeacons);
    EXPECT_EQ(again->state(), ZLVCalculatedLocationStateFading);
    // 3.5, 0.25 and 0.125 are exact binary fractions, so an exact comparison holds for them in
    // either float or double.
    EXPECT_EQ(again->accuracy(), 3.5);
    EXPECT_EQ(again->heading(), 0.25);
    EXPECT_EQ(again->headingAccuracy(), 0.125);
    EXPECT_EQ(again->headingAccuracyClass(), ZLVHeadingAccuracyClassEstimated);
    EXPECT_TRUE(again->isHeadingValid());
    // The time of making is carried over exactly. Setting a new time during the conversion would
    // still pass the looser check that follows.
    EXPECT_EQ(again->timestamp(), location->timestamp());
    EXPECT_NEAR(again->timestamp(), before, 1.0);
    EXPECT_EQ(again->description(), "<lat 41.40 lon 2.10> on level 1");
    // location() keeps the calculated class, so the added values are not lost by going through it.
    EXPECT_TRUE(std::dynamic_pointer_cast<ZLVCalculatedLocation>(again->location()));

    // Without a level, or once the building's site is gone, the missing identifiers stay unset: such a
    // location is geo-valid but not a place indoors (0 would name site 0, building 0, level 0).
    const auto noLevel = ZLVCalculatedLocation::initWithCoordinate(
        {41.4, 2.1}, nullptr, ZLVCalculatedLocationTypeBeacons, ZLVCalculatedLocationStateCurrent, 1, 0, 0,
        ZLVHeadingAccuracyClassNone);
    EXPECT_TRUE(noLevel->isGeoValid());
    EXPECT_FALSE(noLevel->isValid());
    // All three identifiers must be the unset number. The comparison at the end uses a location at
    // 0, 0, 0 to show that the two are not the same place.
    EXPECT_EQ(noLevel->cppLocation()->getLevelIndex(), ZLV::kUnset);
    EXPECT_EQ(noLevel->cppLocation()->getBuildingId(), ZLV::kUnset);
    EXPECT_EQ(noLevel->cppLocation()->getSiteId(), ZLV::kUnset);
    EXPECT_FALSE(noLevel->isEqual(*uncached(41.4, 2.1, 0, 0, 0)));

    auto orphan = hierarchy(3, 12, 1);
    // The level model is made while the site still exists; the site goes away only afterwards,
    // before the location reads it.
    const auto orphanLevel = ZLVLevel::initWithLevel(orphan.level);
    orphan.site.reset();
    const auto siteGone = ZLVCalculatedLocation::initWithCoordinate(
        {41.4, 2.1}, orphanLevel, ZLVCalculatedLocationTypeBeacons, ZLVCalculatedLocationStateCurrent, 1, 0,
        0, ZLVHeadingAccuracyClassNone);
    EXPECT_EQ(siteGone->cppLocation()->getSiteId(), ZLV::kUnset);
    // The building is still held by the hierarchy, so its identifier is found. Only the step from
    // building to site fails, and that alone makes the location invalid.
    EXPECT_EQ(siteGone->cppLocation()->getBuildingId(), 12);
    EXPECT_FALSE(siteGone->isValid());
}

TEST(ZLVLocationTest, EnumerationsOutsideTheirTablesBecomeZero) {
    // Takes plain numbers and casts them, which is the way to pass values that have no enumerator.
    const auto make = [](uint64_t type, uint64_t state, uint64_t headingClass) {
        return ZLVCalculatedLocation::initWithCoordinate(
            {41.4, 2.1}, nullptr, static_cast<ZLVCalculatedLocationType>(type),
            static_cast<ZLVCalculatedLocationState>(state), 1, 0, 0,
            static_cast<ZLVHeadingAccuracyClass>(headingClass));
    };
    EXPECT_EQ(make(1, 1, 1)->headingAccuracyClass(), ZLVHeadingAccuracyClassEstimated);
    // Towards the engine only 1 means estimated, so 2 falls back to none.
    EXPECT_EQ(make(1, 1, 2)->headingAccuracyClass(), ZLVHeadingAccuracyClassNone);
    // The first type number past the table becomes Unknown, and state 9 on the next line becomes
    // Lost. Each value is replaced alone and the location is still made.
    EXPECT_EQ(make(4, 1, 0)->cppCalculatedLocation()->getType(), __ZLVCalculatedLocationType::Unknown);
    EXPECT_EQ(make(2, 9, 0)->cppCalculatedLocation()->getState(), __ZLVCalculatedLocationState::Lost);
    // The static converters return the engine's number directly, so the same fallback can be
    // checked without making a location.
    EXPECT_EQ(ZLVCalculatedLocation::cppTypeFromNativeType(static_cast<ZLVCalculatedLocationType>(4)), 0);
    EXPECT_EQ(ZLVCalculatedLocation::cppStateFromNativeState(ZLVCalculatedLocationStateCurrent), 2);

    // From the engine: unknown numbers read 0, any non-zero class reads estimated.
    const __ZLVCalculatedLocation odd(
        __ZLVLocation(41.4, 2.1), static_cast<__ZLVCalculatedLocationType>(9),
        static_cast<__ZLVCalculatedLocationState>(7), __ZLVCalculatedLocation::Accuracy(1),
        __ZLVCalculatedLocation::Heading(0), __ZLVCalculatedLocation::HeadingAccuracy(0),
        static_cast<__ZLVHeadingAccuracyClass>(5));
    // Type 9 reads None and state 7 reads Lost, but heading class 5 reads estimated. This
    // direction is more lenient than the one above, where class 2 became none.
    const auto read =
        ZLVCalculatedLocation::initWithCalculatedLocation(std::make_shared<__ZLVCalculatedLocation>(odd));
    EXPECT_EQ(read->type(), ZLVCalculatedLocationTypeNone);
    EXPECT_EQ(read->state(), ZLVCalculatedLocationStateLost);
    EXPECT_EQ(read->headingAccuracyClass(), ZLVHeadingAccuracyClassEstimated);
}

} // namespace
