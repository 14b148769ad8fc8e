/*
 * Checks a line of points on the globe: reading it from a bare array or a GeoJSON object, its box
 * and enclosing circle, and its equality and text. A line has no area, so the plain containment
 * test is false even at its own points, while the test with a tolerance works on the enclosing
 * circle instead. An empty line is legal and yields an invalid box and circle.
 */
#include "engine/model/__ZLVGeoLineString.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/model/__ZLVGeoCircle.h"
#include "support/LogCapture.h"
#include "support/ReadJson.h"

namespace {

TEST(GeoLineStringTest, Reading) {
    const std::vector<__ZLVGeoPoint> two = {{46.0, 14.5}, {46.1, 14.6}};
    // The expected points are written latitude first and the JSON longitude first, so a reader
    // that mixed up the two would fail here.
    EXPECT_EQ(readJson<__ZLVGeoLineString>("[[14.5, 46.0], [14.6, 46.1]]").getPoints(), two);
    EXPECT_EQ(
        readJson<__ZLVGeoLineString>(R"({"type": "lineSTRING", "coordinates": [[14.5, 46.0], [14.6, 46.1]]})")
            .getPoints(),
        two);
    // Two "coordinates" members: the points of both, in order.
    EXPECT_EQ(
        readJson<__ZLVGeoLineString>(R"({"coordinates": [[14.5, 46.0]], "Coordinates ": [[14.6, 46.1]]})")
            .getPoints(),
        two);
    // A missing "coordinates" member is not an error; the line is just empty.
    EXPECT_TRUE(readJson<__ZLVGeoLineString>(R"({"type": "LineString"})").getPoints().empty());

    struct Case {
        const char* text;
        const char* line;
    };
    // The second position in the third case has four numbers, and that one position is enough to
    // refuse the whole line.
    const Case cases[] = {
        {R"({"type": "Point", "coordinates": [[14.5, 46.0]]})",
         "Tried to parse LineString from different type: Point"},
        {R"({"coordinates": 5})", "Not array, cannot parse coordinates"},
        {R"([[14.5, 46.0], [1, 2, 3, 4]])", "More than three points in coordinates json"},
        {"true", "Cannot parse point, possibly wrong coordinates hierarchy"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVGeoLineString>(c.text, c.line);
    }
}

TEST(GeoLineStringTest, ALineHasNoInsideButAnEnclosingCircle) {
    const __ZLVGeoPoint west(46.0, 14.5);
    const __ZLVGeoPoint east(46.0, 14.501);
    const __ZLVGeoLineString line({west, east});
    const __ZLVGeoPoint middle(46.0, 14.5005);
    EXPECT_FALSE(line.contains(middle));
    // Even an end point of the line does not count as contained.
    EXPECT_FALSE(line.contains(west));
    // Within the enclosing circle (tolerance 0: strictly inside the circle).
    EXPECT_TRUE(line.containsWithTolerance(middle, 0));
    // The enclosing circle has a radius of roughly 39 m, half the distance from west to east, and
    // this point is 0.01 degrees, about 1.1 km, north of it.
    EXPECT_FALSE(line.containsWithTolerance(__ZLVGeoPoint(46.01, 14.5005), 0));
    const __ZLVGeoCircle circle = line.getEnclosingCircle();
    EXPECT_NEAR(circle.getRadius(), west.distanceTo(east) / 2, 1e-3);
    EXPECT_EQ(line.getEnclosingCircle(), circle); // kept, and the same again
    // One point gives a circle of radius 0, unlike an empty line, whose circle is not valid.
    EXPECT_EQ(__ZLVGeoLineString({west}).getEnclosingCircle().getRadius(), 0);

    const auto [northEast, southWest] = line.getBoundingBox();
    EXPECT_EQ(northEast, east);
    EXPECT_EQ(southWest, west);
}

TEST(GeoLineStringTest, AnEmptyLine) {
    const __ZLVGeoLineString empty;
    LogCapture log;
    // Both corners come back invalid and a line is logged, so a caller has to test the corners
    // before using them.
    const auto [northEast, southWest] = empty.getBoundingBox();
    EXPECT_FALSE(northEast.isValid());
    EXPECT_FALSE(southWest.isValid());
    EXPECT_TRUE(log.contains("Given points are empty, won't calculate bounding box"));
    EXPECT_FALSE(empty.getEnclosingCircle().isValid());
    // Tolerance is no help without points: there is no valid circle to widen.
    EXPECT_FALSE(empty.containsWithTolerance(__ZLVGeoPoint(0, 0), 1));
    EXPECT_EQ(empty.toString(), R"({"coordinates":[],"type":"LineString"})");
}

TEST(GeoLineStringTest, EqualityAndText) {
    const __ZLVGeoLineString line({{46.0, 14.5}, {46.1, 14.6}});
    EXPECT_EQ(line, __ZLVGeoLineString({{46.0 + 5e-11, 14.5}, {46.1, 14.6}}));
    // The order of the points matters: the same two points reversed make a different line. A line
    // with fewer points differs as well, even if those it has agree.
    EXPECT_FALSE(line == __ZLVGeoLineString({{46.1, 14.6}, {46.0, 14.5}}));
    EXPECT_FALSE(line == __ZLVGeoLineString({{46.0, 14.5}}));
    EXPECT_EQ(line.toString(), R"({"coordinates":[[14.5,46.0],[14.6,46.1]],"type":"LineString"})");
}

} // namespace
