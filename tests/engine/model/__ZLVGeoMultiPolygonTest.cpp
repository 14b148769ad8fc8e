/*
 * Checks a set of polygons: a point is contained if one member contains it, and holes of that
 * member are respected. Box and circle span the outer rings of all members. Each member goes
 * through the same handling as a single polygon, with its rings oriented and closed, so a set
 * built in code equals one read from JSON. Malformed vertices refuse the whole set, but an empty
 * member is kept with a warning.
 */
#include "engine/model/__ZLVGeoMultiPolygon.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/ReadJson.h"

namespace {

// Two disjoint squares of a thousandth of a degree, one with a hole.
const char* const kTwoSquares = R"({"type": "MultiPolygon", "coordinates": [
    [[[14.500, 46.000], [14.501, 46.000], [14.501, 46.001], [14.500, 46.001], [14.500, 46.000]]],
    [[[14.503, 46.000], [14.504, 46.000], [14.504, 46.001], [14.503, 46.001], [14.503, 46.000]],
     [[14.5033, 46.0003], [14.5033, 46.0007], [14.5037, 46.0007], [14.5037, 46.0003], [14.5033, 46.0003]]]]})";

TEST(GeoMultiPolygonTest, ContainsWhatOneOfItsPolygonsContains) {
    const __ZLVGeoMultiPolygon squares = readJson<__ZLVGeoMultiPolygon>(kTwoSquares);
    ASSERT_EQ(squares.getPolygons().size(), 2u);
    EXPECT_TRUE(squares.contains(__ZLVGeoPoint(46.0005, 14.5005)));
    // The latitude 46.0001 lies below the hole, which starts at 46.0003, so this point is in the
    // solid rim of the second square.
    EXPECT_TRUE(squares.contains(__ZLVGeoPoint(46.0001, 14.5035)));
    // Longitude 14.502 falls in the gap between 14.501, where the first square ends, and 14.503,
    // where the second begins. It lies within the common box, so a test on the box alone would
    // wrongly accept it.
    EXPECT_FALSE(squares.contains(__ZLVGeoPoint(46.0005, 14.502)));  // between them
    EXPECT_FALSE(squares.contains(__ZLVGeoPoint(46.0005, 14.5035))); // in the hole

    // The enclosing circle holds both squares; the box spans both outer rings.
    const __ZLVGeoCircle circle = squares.getEnclosingCircle();
    for (const __ZLVGeoPoint& corner : {__ZLVGeoPoint(46.0, 14.5), __ZLVGeoPoint(46.001, 14.5),
                                        __ZLVGeoPoint(46.0, 14.504), __ZLVGeoPoint(46.001, 14.504)}) {
        // The slack of one millimetre absorbs rounding, as the corners may lie right on the
        // circle.
        EXPECT_LE(circle.getCenter().distanceTo(corner), circle.getRadius() + 1e-3);
    }
    const auto [northEast, southWest] = squares.getBoundingBox();
    // The northern edge is shared by both squares, while the eastern one belongs to the second
    // square alone.
    EXPECT_EQ(northEast, __ZLVGeoPoint(46.001, 14.504));
    EXPECT_EQ(southWest, __ZLVGeoPoint(46.0, 14.5));
}

TEST(GeoMultiPolygonTest, BuiltFromOnePolygonEqualsTheSameRead) {
    const __ZLVGeoPolygon polygon({{46.0, 14.5}, {46.0, 14.501}, {46.001, 14.501}});
    const __ZLVGeoMultiPolygon built(polygon);
    // Neither ring repeats its first point at the end. Both get closed on the way in, so the
    // comparison is between rings of four points.
    EXPECT_EQ(built, readJson<__ZLVGeoMultiPolygon>("[[[[14.5, 46.0], [14.501, 46.0], [14.501, 46.001]]]]"));
    EXPECT_FALSE(built == readJson<__ZLVGeoMultiPolygon>(kTwoSquares));
}

TEST(GeoMultiPolygonTest, EmptyMembersAndMalformedInput) {
    LogCapture log;
    const __ZLVGeoMultiPolygon withEmpty = readJson<__ZLVGeoMultiPolygon>("[[]]");
    EXPECT_TRUE(log.contains("Polygon does not have any points"));
    // The empty member still counts: dropping it would shift the positions of the polygons after
    // it.
    ASSERT_EQ(withEmpty.getPolygons().size(), 1u);
    EXPECT_TRUE(withEmpty.getPolygons()[0].getOuter().empty());

    struct Case {
        const char* text;
        const char* line;
    };
    // The vertex [14.501] in the last case has a longitude but no latitude. A single point may be
    // read that way, yet as part of a ring it is refused.
    const Case cases[] = {
        {R"({"type": "Polygon", "coordinates": []})",
         "Tried to parse MultiPolygon from different type: Polygon"},
        {"1", "Cannot parse multi-polygon, possibly wrong coordinates hierarchy"},
        {R"({"coordinates": "x"})", "Not array, cannot parse multi-polygon coordinates"},
        {"[[[[14.5, 46.0], [14.501, 46.0], [14.501]]]]", "has invalid geo-coordinates, cannot parse polygon"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVGeoMultiPolygon>(c.text, c.line);
    }
    // A latitude off the globe refuses the whole geometry as out of range (its reader counts it).
    expectRefused<__ZLVGeoMultiPolygon>("[[[[14.5, 46.0], [14.501, 46.0], [14.501, 146.001]]]]", nullptr,
                                        "coordinates is out of range");
}

} // namespace
