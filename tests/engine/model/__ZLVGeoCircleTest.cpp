/*
 * Checks a circle on the globe from the outside: reading it from JSON, asking whether it holds a
 * point, its bounding box, its text and its binary record. JSON positions put longitude first,
 * while the point constructor takes latitude first, so the same place appears as [14.5, 46.0] in
 * text and (46.0, 14.5) in code. Distances and radii are in metres. A circle without a radius
 * keeps a marker value, is not valid and contains nothing.
 */
#include "engine/model/__ZLVGeoCircle.h"

#include <gtest/gtest.h>

#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/ZLVSerialization.h"
#include "support/LogCapture.h"
#include "support/ReadJson.h"

namespace {

// The radius a circle reports when its JSON gave none; a real radius of 0 is a different case and
// still contains its own centre.
constexpr double kUnset = -999999.0;

TEST(GeoCircleTest, ReadsAPointWithARadius) {
    // The key is written " Radius" on purpose: member names match despite capitals and surrounding
    // spaces.
    const __ZLVGeoCircle circle =
        readJson<__ZLVGeoCircle>(R"({"type": "Point", "coordinates": [14.5, 46.0], " Radius": 25})");
    EXPECT_EQ(circle.getCenter(), __ZLVGeoPoint(46.0, 14.5));
    EXPECT_EQ(circle.getRadius(), 25);
    EXPECT_TRUE(circle.isValid());

    const __ZLVGeoCircle noRadius =
        readJson<__ZLVGeoCircle>(R"({"type": "Point", "coordinates": [14.5, 46.0]})");
    EXPECT_EQ(noRadius.getRadius(), kUnset);
    EXPECT_FALSE(noRadius.isValid());
}

TEST(GeoCircleTest, RefusesMalformedRadiusAndHierarchy) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The radius in quotes shows that text is not converted to a number, even when it spells one.
    const Case cases[] = {
        {R"({"type": "Point", "coordinates": [14.5, 46.0], "radius": "25"})", "radius is not a json number"},
        // A bare coordinate array is a point, but a circle needs an object for its radius.
        {"[14.5, 46.0]", "Not a JSON object, cannot parse"},
        {R"({"type": "Polygon", "coordinates": [14.5, 46.0], "radius": 2})",
         "Tried to parse Point from different type"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVGeoCircle>(c.text, c.line);
    }
}

TEST(GeoCircleTest, Containment) {
    const __ZLVGeoPoint center(46.0, 14.5);
    const __ZLVGeoPoint near(46.0001, 14.5); // 11.1 m north
    // The point lies about 11.1 m from the centre, so 12 m takes it in and 11 m does not. Without
    // a tolerance the edge counts as inside, which is why radius 0 still contains the centre.
    EXPECT_TRUE(__ZLVGeoCircle(center, 12).contains(near));
    EXPECT_FALSE(__ZLVGeoCircle(center, 11).contains(near));
    EXPECT_TRUE(__ZLVGeoCircle(center, 0).contains(center));
    EXPECT_FALSE(__ZLVGeoCircle(center, kUnset).contains(center));
    EXPECT_FALSE(__ZLVGeoCircle().contains(center));
    // The base tolerance test: strictly within radius × (1 + t) of the centre.
    EXPECT_TRUE(__ZLVGeoCircle(center, 11).containsWithTolerance(near, 0.1));
    // 10 × 1.1 gives 11.0 m, just short of 11.1 m, whereas 11 × 1.1 gives 12.1 m and reaches it.
    // With radius 0 the product stays 0, and a strict comparison then shuts out even the centre.
    EXPECT_FALSE(__ZLVGeoCircle(center, 10).containsWithTolerance(near, 0.1));
    EXPECT_FALSE(__ZLVGeoCircle(center, 0).containsWithTolerance(center, 0.1));
}

TEST(GeoCircleTest, BoundingBoxOnASphereOfTheSemiMajorAxis) {
    struct Case {
        double latitude;
        double dLatitude;
        double dLongitude;
    };
    // 100 m on a radius of 6378137 m is 100 / 6378137 × 180 / π = 0.000898315 degrees. At latitude
    // 60 the parallel is half as long (cos 60° = 0.5), so the same 100 m spans twice the
    // longitude, 0.00179663, while the latitude step is unchanged.
    const Case cases[] = {{0, 0.000898315, 0.000898315}, {60, 0.000898315, 0.00179663}};
    for (const Case& c : cases) {
        const auto [northEast, southWest] =
            __ZLVGeoCircle(__ZLVGeoPoint(c.latitude, 10), 100).getBoundingBox();
        EXPECT_NEAR(northEast.getLat() - c.latitude, c.dLatitude, 1e-9) << c.latitude;
        EXPECT_NEAR(c.latitude - southWest.getLat(), c.dLatitude, 1e-9) << c.latitude;
        EXPECT_NEAR(northEast.getLon() - 10, c.dLongitude, 1e-8) << c.latitude;
        EXPECT_NEAR(10 - southWest.getLon(), c.dLongitude, 1e-8) << c.latitude;
    }
}

TEST(GeoCircleTest, TextAndJson) {
    const __ZLVGeoCircle circle(__ZLVGeoPoint(46.0, 14.5), 10);
    // The text form prints the radius with six decimals, but the JSON form writes it as 10.0. The
    // JSON keys come out in alphabetical order, as nlohmann's default object type sorts them.
    EXPECT_EQ(circle.toString(),
              R"(GeoCircle { radius: 10.000000, center: {"coordinates":[14.5,46.0],"type":"Point"} })");
    // The radius is written, so that the factory reads the circle back as a circle.
    EXPECT_EQ(circle.toJson().dump(), R"({"coordinates":[14.5,46.0],"radius":10.0,"type":"Point"})");
    EXPECT_EQ(circle.getEnclosingCircle(), circle);
}

TEST(GeoCircleTest, EqualityAndStoredForm) {
    const __ZLVGeoCircle circle(__ZLVGeoPoint(46.0, 14.5), 10);
    EXPECT_EQ(circle, __ZLVGeoCircle(__ZLVGeoPoint(46.0 + 5e-11, 14.5), 10));
    // The centre is compared with a small tolerance, but a radius that differs by a millionth of a
    // metre already makes two circles unequal.
    EXPECT_FALSE(circle == __ZLVGeoCircle(__ZLVGeoPoint(46.0, 14.5), 10.000001));

    std::stringstream stream;
    // One non-const method both writes and reads, so the const circle needs a cast before it can
    // be written.
    ASSERT_TRUE(
        const_cast<__ZLVGeoCircle&>(circle).serialization(__ZLVSerializationOperation::Serialize, stream));
    // Its own word, the point's record (word, latitude, longitude), the radius.
    EXPECT_EQ(stream.str().size(), 4u + 20u + 8u);
    __ZLVGeoCircle read;
    ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(read, circle);

    LogCapture log;
    std::stringstream cut;
    ASSERT_TRUE(
        const_cast<__ZLVGeoCircle&>(circle).serialization(__ZLVSerializationOperation::Serialize, cut));
    // The first 28 bytes hold the circle's word (4), the whole point record (20) and only half of
    // the 8-byte radius, so the read gets as far as the radius and fails there.
    std::stringstream shortStream(cut.str().substr(0, 28));
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, shortStream));
    EXPECT_TRUE(log.contains("Failed to de-serialize _radius"));
}

} // namespace
