/*
 * Checks that a collection answers as one geometry for its members: containment, bounding box and
 * enclosing circle are taken over all of them. A member of an unsupported type is kept as a null
 * pointer at its index, so the queries, equality and the stored form have to cope with nulls,
 * while the JSON output leaves them out. Malformed input is matched to the log line that names its
 * cause.
 */
#include "engine/model/__ZLVGeometryCollection.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "support/LogCapture.h"
#include "support/ReadJson.h"

namespace {

// Positions are longitude first, as in GeoJSON, whereas __ZLVGeoPoint takes latitude first. The
// point lies north-east of the square and outside it, so it stretches the box without affecting
// containment.
const char* const kPointAndSquare = R"({"type": "GeometryCollection", "geometries": [
    {"type": "Point", "coordinates": [14.51, 46.01]},
    {"type": "Polygon", "coordinates": [[[14.5, 46.0], [14.501, 46.0], [14.501, 46.001], [14.5, 46.001]]]}]})";

TEST(GeometryCollectionTest, MembersAnswerTogether) {
    const __ZLVGeometryCollection collection = readJson<__ZLVGeometryCollection>(kPointAndSquare);
    ASSERT_EQ(collection.getGeometries().size(), 2u);
    // One containing member is enough; this point is inside the square only.
    EXPECT_TRUE(collection.contains(__ZLVGeoPoint(46.0005, 14.5005)));
    EXPECT_FALSE(collection.contains(__ZLVGeoPoint(46.01, 14.51))); // points contain nothing

    // The corners come from different members: the north-east one is the point, the south-west one
    // is the square's corner. A box of just one member would fail one of the two checks.
    const auto [northEast, southWest] = collection.getBoundingBox();
    EXPECT_EQ(northEast, __ZLVGeoPoint(46.01, 14.51));
    EXPECT_EQ(southWest, __ZLVGeoPoint(46.0, 14.5));
    // The circle passes through both corners of the box: the diagonal is its diameter.
    const __ZLVGeoCircle circle = collection.getEnclosingCircle();
    EXPECT_NEAR(circle.getCenter().distanceTo(northEast), circle.getRadius(), 1e-3);
    EXPECT_NEAR(circle.getCenter().distanceTo(southWest), circle.getRadius(), 1e-3);
    // The diagonal is about 1.35 km, roughly 1112 m north by 773 m east.
    EXPECT_NEAR(2 * circle.getRadius(), northEast.distanceTo(southWest), 0.05);
}

TEST(GeometryCollectionTest, AnUnsupportedMemberStaysEmptyInItsPlace) {
    LogCapture log;
    const __ZLVGeometryCollection collection = readJson<__ZLVGeometryCollection>(R"({"geometries": [
        {"type": "Circle", "coordinates": [0, 0]},
        {"type": "Polygon", "coordinates": [[[14.5, 46.0], [14.501, 46.0], [14.501, 46.001], [14.5, 46.001]]]}]})");
    EXPECT_TRUE(log.contains("Unsupported geometry type Circle"));
    ASSERT_EQ(collection.getGeometries().size(), 2u);
    // The null holds the place, so the polygon keeps index 1 as in the input.
    EXPECT_EQ(collection.getGeometries()[0], nullptr);
    EXPECT_TRUE(collection.contains(__ZLVGeoPoint(46.0005, 14.5005)));
    EXPECT_EQ(collection.getBoundingBox().second, __ZLVGeoPoint(46.0, 14.5));
    // JSON has one entry less than the list in memory, so positions do not survive a round trip
    // through text; the stored form below does keep them.
    EXPECT_EQ(collection.toJson()["geometries"].size(), 1u);

    // Stored and read back with the empty member in its place.
    std::stringstream stream;
    // One method serves both directions and is therefore not const, hence the cast for writing.
    ASSERT_TRUE(const_cast<__ZLVGeometryCollection&>(collection)
                    .serialization(__ZLVSerializationOperation::Serialize, stream));
    __ZLVGeometryCollection read;
    ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stream));
    ASSERT_EQ(read.getGeometries().size(), 2u);
    EXPECT_EQ(read.getGeometries()[0], nullptr);
    EXPECT_EQ(read, collection);
}

TEST(GeometryCollectionTest, Equality) {
    const __ZLVGeometryCollection collection = readJson<__ZLVGeometryCollection>(kPointAndSquare);
    EXPECT_EQ(collection, readJson<__ZLVGeometryCollection>(kPointAndSquare));
    // The same members in another order are another collection.
    EXPECT_FALSE(collection ==
                 readJson<__ZLVGeometryCollection>(R"({"type": "GeometryCollection", "geometries": [
        {"type": "Polygon", "coordinates": [[[14.5, 46.0], [14.501, 46.0], [14.501, 46.001], [14.5, 46.001]]]},
        {"type": "Point", "coordinates": [14.51, 46.01]}]})"));
    // Here the members come as a bare array without the enclosing object, and the collections
    // differ in length.
    EXPECT_FALSE(collection ==
                 readJson<__ZLVGeometryCollection>(R"([{"type": "Point", "coordinates": [14.51, 46.01]}])"));
}

TEST(GeometryCollectionTest, EmptyAndMalformed) {
    LogCapture log;
    const __ZLVGeometryCollection empty =
        readJson<__ZLVGeometryCollection>(R"({"type": "GeometryCollection", "geometries": []})");
    EXPECT_EQ(empty.toString(), R"({"geometries":[],"type":"GeometryCollection"})");
    EXPECT_FALSE(empty.getEnclosingCircle().isValid());

    struct Case {
        const char* text;
        const char* line;
    };
    // The second case has no type and is still read as far as its member, the 5, so a missing type
    // is not what refuses it. A type that is present but names another kind is refused even with
    // an empty list.
    const Case cases[] = {
        {R"({"type": "GeometryCollection", "geometries": 5})", "Not array, cannot parse geometries"},
        {R"({"geometries": [5]})", "Not dictionary, cannot parse"},
        {R"({"type": "MultiPoint", "geometries": []})",
         "Tried to parse GeometryCollection from different type: MultiPoint"},
        {"false", "possibly wrong geometries hierarchy"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVGeometryCollection>(c.text, c.line);
    }
}

} // namespace
