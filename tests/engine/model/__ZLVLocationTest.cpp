/*
 * Follows a location from construction through its outside forms: GeoJSON features read in, the
 * binary record, the printed text and the JSON written out. A location holds a geographic point
 * with level, site and building numbers, and beside them optional shared pointers to the objects
 * themselves. The numbers and the point decide equality and are what gets stored; the pointers are
 * shared by copies and dropped from the record. Malformed features go through expectRefused, which
 * gets the input, the log line and the error text.
 */
#include "engine/model/__ZLVLocation.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "support/GeoFloorPlan.h"
#include "support/ReadJson.h"

namespace {

// What a level, site or building number reads as when nothing set it. It is written out here so
// that a change of the engine's value shows up as a failure.
constexpr int32_t kUnset = -999999;

TEST(LocationTest, ValidityNeedsAPointAndAllThreeIdentifiers) {
    struct Case {
        const char* name;
        __ZLVLocation location;
        bool geoValid;
        bool valid;
    };
    // The coordinate limits are inclusive: latitude 90 with longitude -180 is a good point,
    // 90.000001 is not. A good point alone is not enough for isValid, and neither are three good
    // numbers without a point; one unset number, here the level, already makes the location
    // invalid.
    const Case cases[] = {
        {"pole and antimeridian", __ZLVLocation(90, -180), true, false},
        {"beyond the pole", __ZLVLocation(90.000001, 0), false, false},
        {"unset", __ZLVLocation(), false, false},
        {"indoor", __ZLVLocation(__ZLVGeoPoint(46, 14.5), 2, 12, 3), true, true},
        {"level unset", __ZLVLocation(__ZLVGeoPoint(46, 14.5), kUnset, 12, 3), true, false},
        {"indoor identifiers, no point", __ZLVLocation(__ZLVGeoPoint(), 2, 12, 3), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.location.isGeoValid(), c.geoValid) << c.name;
        EXPECT_EQ(c.location.isValid(), c.valid) << c.name;
    }
}

TEST(LocationTest, EqualityIgnoresCachedObjects) {
    const __ZLVLocation location(__ZLVGeoPoint(46, 14.5), 2, 12, 3);
    // Coordinates compare with a small tolerance: a shift of 5e-11 degrees counts as equal and
    // 2e-10 does not, so the limit lies between the two.
    EXPECT_EQ(location, __ZLVLocation(__ZLVGeoPoint(46 + 5e-11, 14.5), 2, 12, 3));
    EXPECT_FALSE(location == __ZLVLocation(__ZLVGeoPoint(46 + 2e-10, 14.5), 2, 12, 3));
    EXPECT_FALSE(location == __ZLVLocation(__ZLVGeoPoint(46, 14.5), 1, 12, 3));
    __ZLVLocation cached = location;
    // The site's own number, 99, contradicts the stored 12 on purpose. The two locations still
    // compare equal, which shows that the comparison does not look at the cached site.
    cached.setSite(std::make_shared<__ZLVSite>(99, "elsewhere", "Elsewhere"));
    EXPECT_EQ(cached, location);
    // Identifiers and cached objects are independent.
    EXPECT_EQ(cached.getSiteId(), 12);
    cached.setSiteId(7);
    EXPECT_EQ(cached.getSite()->getInternalIdentifier(), 99);
}

TEST(LocationTest, IdentifiersFromObjects) {
    const auto site = std::make_shared<__ZLVSite>(12, "mall", "Mall");
    const auto building = std::make_shared<__ZLVBuilding>(3, "b", "Building", site);
    // This constructor takes the numbers out of the objects it is given. The null level leaves the
    // level index unset instead of failing.
    const __ZLVLocation location(__ZLVGeoPoint(46, 14.5), site, building, nullptr);
    EXPECT_EQ(location.getSiteId(), 12);
    EXPECT_EQ(location.getBuildingId(), 3);
    EXPECT_EQ(location.getLevelIndex(), kUnset);
    EXPECT_EQ(location.getSite(), site);
    EXPECT_EQ(location.getLevel(), nullptr);
    const auto level = std::make_shared<__ZLVLevel>(-1, "B1", "Basement", building, "");
    // Level -1 is an ordinary basement level, so a negative index must not be taken for an unset
    // one.
    EXPECT_EQ(__ZLVLocation(__ZLVGeoPoint(46, 14.5), nullptr, nullptr, level).getLevelIndex(), -1);
    // Copies share the cached objects.
    const __ZLVLocation copy = location;
    EXPECT_EQ(copy.getBuilding(), building);
    EXPECT_EQ(location.getLocation().getBuilding(), building);
}

TEST(LocationTest, ReadsAFeatureWithItsKeysInAnyCaseAndSpacing) {
    const __ZLVLocation location = readJson<__ZLVLocation>(R"({"type": "Feature",
        "geometry": {"type": "Point", "coordinates": [8.5, 47.3]},
        "properties": {"SID": 12, " bid ": 3, "lvl": 2.9, "name": "Shop"}})");
    // GeoJSON puts longitude first and the point's constructor takes latitude first, so [8.5,
    // 47.3] has to come out as (47.3, 8.5).
    EXPECT_EQ(location.getGeoPoint(), __ZLVGeoPoint(47.3, 8.5));
    EXPECT_EQ(location.getSiteId(), 12);
    EXPECT_EQ(location.getBuildingId(), 3);
    EXPECT_EQ(location.getLevelIndex(), 2); // truncated toward zero
    // Separates truncation from rounding down: -0.5 becomes 0, where a floor would give -1.
    EXPECT_EQ(readJson<__ZLVLocation>(R"({"properties": {"lvl": -0.5}})").getLevelIndex(), 0);
    // Null properties count as absent, whereas an array in the same place is refused further down.
    EXPECT_EQ(readJson<__ZLVLocation>(R"({"properties": null})").getLevelIndex(), kUnset);

    // A later member replaces an earlier one; other geometries give their enclosing circle's centre.
    const __ZLVLocation twice =
        readJson<__ZLVLocation>(R"({"geometry": {"type": "Point", "coordinates": [1, 1]},
        " Geometry": {"type": "LineString", "coordinates": [[8.5, 47.3], [8.5, 47.31]]}})");
    // The line runs from latitude 47.3 to 47.31, so the centre of its circle is at 47.305. Had the
    // first geometry won, the latitude would be 1.
    EXPECT_NEAR(twice.getLat(), 47.305, 1e-6);
    EXPECT_NEAR(twice.getLon(), 8.5, 1e-9);
    EXPECT_EQ(twice.getSiteId(), kUnset);
}

TEST(LocationTest, APolygonLocationTakesThePoleOfInaccessibility) {
    // A U shape: its centroid lies in the gap, outside the shape.
    const char* text = R"({"geometry": {"type": "Polygon", "coordinates": [[
        [14.5, 46.0], [14.5009, 46.0], [14.5009, 46.0009], [14.5006, 46.0009],
        [14.5006, 46.0003], [14.5003, 46.0003], [14.5003, 46.0009], [14.5, 46.0009]]]}})";
    const __ZLVLocation location = readJson<__ZLVLocation>(text);
    const JsonDocument document(text);
    const auto polygon =
        std::static_pointer_cast<__ZLVGeoPolygon>(__ZLVGeometry::fromJson(document.root().toNode()->value));
    EXPECT_TRUE(polygon->contains(location.getGeoPoint()));
    EXPECT_EQ(location.getGeoPoint(), polygon->getPoleOfInaccessibility());
    // The circle's centre is what other geometries give, so this makes sure that polygons really
    // take the separate path.
    EXPECT_FALSE(location.getGeoPoint() == polygon->getEnclosingCircle().getCenter());

    // So does every real shop: its place lies inside its outline.
    for (const GeoFloorPlan::Unit& unit : GeoFloorPlan::loadUnits("F1")) {
        const auto& shop = static_cast<const __ZLVGeoPolygon&>(*unit.geometry);
        EXPECT_TRUE(shop.contains(shop.getPoleOfInaccessibility())) << unit.name;
    }
}

TEST(LocationTest, MalformedFeaturesAreRefused) {
    struct Case {
        const char* text;
        const char* error;
        const char* line;
    };
    const Case cases[] = {
        {"[1, 2]", "Not a JSON object, cannot parse location", nullptr},
        {R"({"geometry": {"type": "Circle", "coordinates": [1, 2]}})", "Failed to parse location geometry",
         "Unsupported geometry type Circle"},
        {R"({"geometry": 5})", "err_json_format", "Not dictionary, cannot parse"},
        {R"({"properties": {"lvl": "2"}})", "err_json_format",
         "Invalid json format, lvl is not a json number"},
        {R"({"properties": [1]})", "err_json_format", "Location properties are not a JSON object"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVLocation>(c.text, c.line, c.error);
    }
}

TEST(LocationTest, StoredFormTextAndJson) {
    __ZLVLocation location(__ZLVGeoPoint(46, 14.5), 2, 12, 3);
    location.setSite(std::make_shared<__ZLVSite>(12, "mall", "Mall"));
    std::stringstream stream;
    ASSERT_TRUE(location.serialization(__ZLVSerializationOperation::Serialize, stream));
    // The record is 36 bytes although a site is cached, so there is no room in it for the site.
    EXPECT_EQ(stream.str().size(), 4u + 20u + 12u);
    __ZLVLocation read;
    ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(read, location);
    // Needs its own check, because the equality above would hold with or without a site.
    EXPECT_EQ(read.getSite(), nullptr);

    // Through a pointer to the located-record base, by its type code.
    std::shared_ptr<__ZLVLocationAware> aware = std::make_shared<__ZLVLocation>(location);
    std::stringstream pointerStream;
    ASSERT_TRUE(ZLV::serialize(pointerStream, aware));
    std::shared_ptr<__ZLVLocationAware> readAware;
    ASSERT_TRUE(ZLV::deserialize(pointerStream, readAware));
    EXPECT_EQ(readAware->getLocation(), location);

    EXPECT_EQ(
        location.toString(),
        R"({__ZLVLocation: geoPoint={"coordinates":[14.5,46.0],"type":"Point"}, levelIndex=2, siteId=12, buildingId=3})");

    // The JSON library keeps object keys sorted, which makes the dumped text stable enough to
    // compare as a string.
    nlohmann::json json = location;
    EXPECT_EQ(
        json.dump(),
        R"({"geometry":{"coordinates":[14.5,46.0],"type":"Point"},"properties":{"bid":3,"lvl":2,"sid":12}})");
    nlohmann::json outdoor = __ZLVLocation(46, 14.5);
    EXPECT_EQ(outdoor.dump(), R"({"geometry":{"coordinates":[14.5,46.0],"type":"Point"}})");
    // Without a valid point the result is a JSON null, not an object with empty members. A point
    // without numbers, as just above, leaves out the properties.
    nlohmann::json nowhere = __ZLVLocation();
    EXPECT_TRUE(nowhere.is_null());
    // What the writer gives, the reader takes back.
    EXPECT_EQ(readJson<__ZLVLocation>(json.dump().c_str()), location);
}

} // namespace
