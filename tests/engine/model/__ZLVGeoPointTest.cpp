/*
 * Checks the point that the other geometries are built from: reading from JSON, the valid range,
 * equality, text and the binary record. Reading and validity are separate steps: a position with
 * missing numbers is accepted and leaves the marker value in their place, and isValid then tells
 * whether both coordinates lie on the globe. JSON carries longitude first, but the constructor and
 * the binary record carry latitude first.
 */
#include "engine/model/__ZLVGeoPoint.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <sstream>

#include "engine/core/ZLVSerialization.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "support/LogCapture.h"
#include "support/ReadJson.h"

namespace {

// Lies far outside the range of both latitude and longitude, so a point with a missing coordinate
// cannot pass as valid.
constexpr double kUnset = -999999.0;

TEST(GeoPointTest, ReadsCoordinates) {
    struct Case {
        const char* text;
        double latitude;
        double longitude;
    };
    // The name of the type member is matched without regard to capitals or surrounding spaces, and
    // its value without regard to capitals. Members the point does not use, such as "bbox", are
    // skipped whatever they hold.
    const Case cases[] = {
        {"[10.5, 20.25]", 20.25, 10.5},
        {"[10.5, 20.25, 3.0]", 20.25, 10.5}, // the altitude is dropped
        {"[]", kUnset, kUnset},
        {"[10.5]", kUnset, 10.5},
        {R"({"type": "Point", "coordinates": [10.5, 20.25]})", 20.25, 10.5},
        {R"({"TYPE": "point", "coordinates": [10.5, 20.25]})", 20.25, 10.5},
        {R"({"  type ": "POINT", "coordinates": [10.5, 20.25], "bbox": 7})", 20.25, 10.5},
        {R"({"coordinates": [10.5, 20.25]})", 20.25, 10.5},
        {R"({"coordinates": [1, 2], "coordinates": [10.5, 20.25]})", 20.25, 10.5}, // the later one counts
        {"{}", kUnset, kUnset},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the lines of one case out of the next.
        LogCapture log;
        const __ZLVGeoPoint point = readJson<__ZLVGeoPoint>(c.text);
        // The values are compared exactly, as the numbers in the table must come through
        // unchanged.
        EXPECT_EQ(point.getLat(), c.latitude) << c.text;
        EXPECT_EQ(point.getLon(), c.longitude) << c.text;
        // Even the incomplete inputs pass without a log line, so a caller learns of missing
        // coordinates from isValid and not from the log.
        EXPECT_TRUE(log.lines().empty()) << c.text;
    }
}

TEST(GeoPointTest, RefusesMalformedCoordinates) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The last case shows a difference between names and values: spaces around a member name are
    // ignored, but a space inside the value " Point" makes it another type.
    const Case cases[] = {
        {"[10.5, 20.25, 3.0, 4.0]", "More than three points in coordinates json"},
        {R"([10.5, "x"])", "Error in coordinates, cannot parse"},
        // The number test comes before the count test.
        {R"([1, 2, 3, "x"])", "Error in coordinates, cannot parse"},
        {R"({"coordinates": {"lon": 1}})", "Not array, cannot parse point coordinates"},
        {"12", "Cannot parse point, possibly wrong coordinates hierarchy"},
        {R"("Point")", "Cannot parse point, possibly wrong coordinates hierarchy"},
        // A mismatching type is found even after the coordinates were read.
        {R"({"coordinates": [1, 2], "type": "Polygon"})",
         "Tried to parse Point from different type: Polygon"},
        {R"({"type": ["Point"], "coordinates": [1, 2]})", "Tried to parse Point from different type"},
        {R"({"type": " Point", "coordinates": [1, 2]})", "Tried to parse Point from different type:  Point"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVGeoPoint>(c.text, c.line);
    }
}

TEST(GeoPointTest, Validity) {
    struct Case {
        double latitude, longitude;
        bool valid;
    };
    // The limits 90 and 180 belong to the valid range, and a millionth of a degree more does not.
    // NaN is refused in either coordinate.
    const Case cases[] = {
        {90, -180, true},         {-90, 180, true},         {0, 0, true},
        {90.000001, 0, false},    {0, 180.000001, false},   {kUnset, kUnset, false},
        {std::nan(""), 0, false}, {0, std::nan(""), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(__ZLVGeoPoint(c.latitude, c.longitude).isValid(), c.valid)
            << c.latitude << "," << c.longitude;
    }
}

TEST(GeoPointTest, EqualityWithinATenthOfANanodegree) {
    const __ZLVGeoPoint point(46.0, 14.5);
    // Both coordinates are off by half the tolerance of 1e-10 degrees, about 0.01 mm on the
    // ground. The two lines below go to twice the tolerance, one coordinate at a time, so each
    // coordinate is shown to count.
    EXPECT_EQ(point, __ZLVGeoPoint(46.0 + 5e-11, 14.5 - 5e-11));
    EXPECT_FALSE(point == __ZLVGeoPoint(46.0 + 2e-10, 14.5));
    EXPECT_FALSE(point == __ZLVGeoPoint(46.0, 14.5 + 2e-10));
    // NaN differs from everything, itself included, so a point holding it is not even equal to an
    // identical one.
    EXPECT_FALSE(__ZLVGeoPoint(std::nan(""), 14.5) == __ZLVGeoPoint(std::nan(""), 14.5));
}

TEST(GeoPointTest, APointHasNoInside) {
    const __ZLVGeoPoint point(46.0, 14.5);
    EXPECT_FALSE(point.contains(point));
    // The enclosing circle has radius 0, and a relative tolerance cannot widen that: 0 × 1.5 is
    // still 0.
    EXPECT_FALSE(point.containsWithTolerance(point, 0.5));
    const auto [northEast, southWest] = point.getBoundingBox();
    EXPECT_EQ(northEast, point);
    EXPECT_EQ(southWest, point);
    const __ZLVGeoCircle circle = point.getEnclosingCircle();
    EXPECT_EQ(circle.getCenter(), point);
    EXPECT_EQ(circle.getRadius(), 0);
}

TEST(GeoPointTest, TextIsTheCompactGeoJson) {
    EXPECT_EQ(__ZLVGeoPoint(20.25, 10.5).toString(), R"({"coordinates":[10.5,20.25],"type":"Point"})");
}

TEST(GeoPointTest, StoredForm) {
    std::stringstream stream;
    __ZLVGeoPoint written(20.25, 10.5);
    ASSERT_TRUE(written.serialization(__ZLVSerializationOperation::Serialize, stream));
    // Version word, then the two doubles as they lie in memory.
    const std::string bytes = stream.str();
    // 4 bytes for the word and 8 for each double, with no padding between them.
    ASSERT_EQ(bytes.size(), 20u);
    uint32_t word;
    double latitude;
    // The latitude starts at byte 4, which need not be aligned for a double, so the bytes are
    // copied out and not read through a cast pointer.
    std::memcpy(&word, bytes.data(), 4);
    std::memcpy(&latitude, bytes.data() + 4, 8);
    // The word combines a checksum of the type name with the version number 1. Changing either
    // makes records already stored unreadable.
    EXPECT_EQ(word, ZLV::crc32Variant("__ZLVGeoPoint") + 1);
    EXPECT_EQ(latitude, 20.25);

    __ZLVGeoPoint read;
    ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(read.getLat(), 20.25);
    EXPECT_EQ(read.getLon(), 10.5);

    LogCapture log;
    std::stringstream empty;
    // A stream that ends before the word fails without a log line, unlike the wrong word further
    // down.
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, empty));
    EXPECT_TRUE(log.lines().empty());

    std::stringstream circle;
    __ZLVGeoCircle(written, 3).serialization(__ZLVSerializationOperation::Serialize, circle);
    // The circle's record begins with its own word and not with that of the point inside it, so
    // reading it as a point stops at the first four bytes.
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, circle));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
}

} // namespace
