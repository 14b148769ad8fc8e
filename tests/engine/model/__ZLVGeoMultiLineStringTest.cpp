/*
 * Checks a set of lines read from GeoJSON. Each line keeps its own points, but the box and the
 * enclosing circle are taken over the points of all lines together. Like a single line, the set
 * has no inside, and one malformed line refuses the whole set.
 */
#include "engine/model/__ZLVGeoMultiLineString.h"

#include <gtest/gtest.h>

#include "support/ReadJson.h"

namespace {

TEST(GeoMultiLineStringTest, LinesOfPoints) {
    const __ZLVGeoMultiLineString lines =
        readJson<__ZLVGeoMultiLineString>(R"({"type": "MultiLineString", "coordinates": [
        [[14.5, 46.0], [14.6, 46.1]], [[14.7, 45.9], [14.8, 46.2]]]})");
    ASSERT_EQ(lines.getLineStrings().size(), 2u);
    EXPECT_EQ(lines.getLineStrings()[1].getPoints()[1], __ZLVGeoPoint(46.2, 14.8));
    // The point asked for is the first vertex of the first line, and still it is not contained.
    EXPECT_FALSE(lines.contains(__ZLVGeoPoint(46.0, 14.5)));
    // Box and circle over the points of all lines.
    const auto [northEast, southWest] = lines.getBoundingBox();
    EXPECT_EQ(northEast, __ZLVGeoPoint(46.2, 14.8));
    // The corner is no point of the input: its latitude 45.9 comes from the second line and its
    // longitude 14.5 from the first.
    EXPECT_EQ(southWest, __ZLVGeoPoint(45.9, 14.5));
    const __ZLVGeoCircle circle = lines.getEnclosingCircle();
    for (const __ZLVGeoPoint& corner :
         {__ZLVGeoPoint(46.0, 14.5), __ZLVGeoPoint(45.9, 14.7), __ZLVGeoPoint(46.2, 14.8)}) {
        // Distances are in metres, so the comparison allows one metre of rounding on a circle many
        // kilometres wide.
        EXPECT_LE(circle.getCenter().distanceTo(corner), circle.getRadius() + 1);
    }
    // Its only line equals the first line here, so the missing second line alone makes the two
    // unequal.
    EXPECT_FALSE(lines == readJson<__ZLVGeoMultiLineString>("[[[14.5, 46.0], [14.6, 46.1]]]"));
    // The bare array holds the same coordinates as the object above, and both ways of writing them
    // give equal geometries.
    EXPECT_EQ(lines, readJson<__ZLVGeoMultiLineString>(
                         "[[[14.5, 46.0], [14.6, 46.1]], [[14.7, 45.9], [14.8, 46.2]]]"));
}

TEST(GeoMultiLineStringTest, EmptyAndMalformed) {
    const __ZLVGeoMultiLineString empty =
        readJson<__ZLVGeoMultiLineString>(R"({"type": "MultiLineString", "coordinates": []})");
    // With no points there is nothing to enclose, so the circle is marked invalid and does not
    // pass for one of radius 0.
    EXPECT_FALSE(empty.getEnclosingCircle().isValid());
    EXPECT_EQ(empty.toString(), R"({"coordinates":[],"type":"MultiLineString"})");

    struct Case {
        const char* text;
        const char* line;
    };
    // In the last case the first line reads well and only then the number 7 follows; the lines
    // read before it do not rescue the result.
    const Case cases[] = {
        {R"({"type": "LineString", "coordinates": []})",
         "Tried to parse MultiLineString from different type: LineString"},
        {"null", "possibly wrong coordinates hierarchy"},
        {R"({"coordinates": 1})", "Not array, cannot parse coordinates"},
        {R"([[[14.5, 46.0]], 7])", "possibly wrong coordinates hierarchy"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVGeoMultiLineString>(c.text, c.line);
    }
}

} // namespace
