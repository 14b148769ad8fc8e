/*
 * Checks a set of separate points: reading it from plain positions or from Point objects, its box,
 * its enclosing circle and its text. Both notations lead to the same stored points and are written
 * back as plain positions. Containment is false even at a member, since points have no area.
 */
#include "engine/model/__ZLVGeoMultiPoint.h"

#include <gtest/gtest.h>

#include "support/ReadJson.h"

namespace {

TEST(GeoMultiPointTest, PositionsOrPointObjects) {
    const std::vector<__ZLVGeoPoint> two = {{46.0, 14.5}, {46.1, 14.6}};
    const __ZLVGeoMultiPoint positions = readJson<__ZLVGeoMultiPoint>("[[14.5, 46.0], [14.6, 46.1]]");
    EXPECT_EQ(positions.getPoints(), two);
    const __ZLVGeoMultiPoint objects = readJson<__ZLVGeoMultiPoint>(R"({"type": "MultiPoint", "coordinates": [
        {"type": "Point", "coordinates": [14.5, 46.0]}, {"type": "Point", "coordinates": [14.6, 46.1]}]})");
    // Equality sees just the points, so the notation they were read from leaves no trace.
    EXPECT_EQ(objects, positions);
    EXPECT_TRUE(readJson<__ZLVGeoMultiPoint>("[]").getPoints().empty());

    // A set of points has no inside, not even at one of its points; its box spans them all.
    EXPECT_FALSE(positions.contains(two[0]));
    const auto [northEast, southWest] = positions.getBoundingBox();
    // The second point is both further north and further east, so here the corners coincide with
    // the two points themselves.
    EXPECT_EQ(northEast, two[1]);
    EXPECT_EQ(southWest, two[0]);
    // The smallest circle around two points has their connecting line as its diameter. They are
    // about 13.5 km apart, which gives a radius near 6.8 km, checked to within a metre.
    EXPECT_NEAR(positions.getEnclosingCircle().getRadius(), two[0].distanceTo(two[1]) / 2, 1);
    EXPECT_EQ(positions.toString(), R"({"coordinates":[[14.5,46.0],[14.6,46.1]],"type":"MultiPoint"})");
}

TEST(GeoMultiPointTest, MalformedInputIsRefused) {
    struct Case {
        const char* text;
        const char* line;
    };
    // In the last case the member object is refused, so the message names Point and not MultiPoint
    // as the expected type.
    const Case cases[] = {
        {R"({"type": "Point", "coordinates": [[14.5, 46.0]]})",
         "Tried to parse MultiPoint from different type: Point"},
        {"3", "Cannot parse point, possibly wrong coordinates hierarchy"},
        {R"({"coordinates": {}})", "Not array, cannot parse coordinates"},
        {R"([[14.5, 46.0], {"type": "Polygon"}])", "Tried to parse Point from different type: Polygon"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVGeoMultiPoint>(c.text, c.line);
    }
}

} // namespace
