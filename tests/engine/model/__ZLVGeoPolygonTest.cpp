/*
 * Checks a polygon with holes: how its rings are normalised, read, compared and stored, and how
 * containment and the enclosing circle behave, also on shared objects and real shop outlines. The
 * constructor turns the outer ring counter-clockwise and holes clockwise and closes them, but
 * reading a binary record keeps the rings as stored. The circle and the outlines used for
 * tolerances belong to the rings they came from, so the tests query before copying, assigning or
 * re-reading to show that no stale result survives. Shapes are mostly given in local metres and
 * converted around one common origin.
 */
#include "engine/model/__ZLVGeoPolygon.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVPoint.h"
#include "support/GeoFloorPlan.h"
#include "support/LogCapture.h"
#include "support/ReadJson.h"

namespace {

// Both helpers below convert around this one point, so rings and test points share the same local
// metres.
const __ZLVGeoPoint kOrigin(46.0, 14.5);

// A ring given in metres east and north of kOrigin.
std::vector<__ZLVGeoPoint> ring(const std::vector<__ZLVPoint>& local) {
    std::vector<__ZLVGeoPoint> geo;
    for (const __ZLVPoint& q : local) {
        // The order of the points is kept, since several tests depend on the direction of the
        // ring.
        geo.push_back(__ZLVConversionHelper::toExternalCoordinates(q, kOrigin));
    }
    return geo;
}

__ZLVGeoPoint at(double east, double north) {
    // Uses the same conversion as the rings, so at(10, 10) is the corner {10, 10} of a converted
    // square.
    return __ZLVConversionHelper::toExternalCoordinates({east, north}, kOrigin);
}

// With x to the east and y to the north, going east first and then north runs counter-clockwise.
// The second square visits the same corners the other way round. Neither repeats its first point.
const std::vector<__ZLVPoint> kSquareCcw = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const std::vector<__ZLVPoint> kSquareCw = {{0, 0}, {0, 10}, {10, 10}, {10, 0}};

TEST(GeoPolygonTest, RingsAreOrientedAndClosed) {
    struct Case {
        const char* name;
        std::vector<__ZLVPoint> outer;
        std::vector<std::vector<__ZLVPoint>> inners;
        std::vector<__ZLVPoint> expectedOuter;
        std::vector<std::vector<__ZLVPoint>> expectedInners;
    };
    const std::vector<__ZLVPoint> holeCcw = {{2, 2}, {4, 2}, {4, 4}, {2, 4}};
    const std::vector<__ZLVPoint> holeCw = {{2, 2}, {2, 4}, {4, 4}, {4, 2}};
    // Reversal comes before closing, and that decides where a ring starts. The clockwise square
    // (0,0), (0,10), (10,10), (10,0) becomes (10,0), (10,10), (0,10), (0,0) and is then closed
    // with (10,0). Closing first would have left (0,0) at both ends. A ring that is already closed
    // gets no second closing point.
    const Case cases[] = {
        {"clockwise outer is reversed, then closed",
         kSquareCw,
         {},
         {{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}},
         {}},
        {"counter-clockwise and closed stays",
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {}},
        {"counter-clockwise hole is reversed",
         kSquareCcw,
         {holeCcw},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {{{2, 4}, {4, 4}, {4, 2}, {2, 2}, {2, 4}}}},
        {"clockwise hole is only closed",
         kSquareCcw,
         {holeCw},
         {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}},
         {{{2, 2}, {2, 4}, {4, 4}, {4, 2}, {2, 2}}}},
        {"two distinct points and the first again pass",
         {{0, 0}, {5, 0}, {0, 0}},
         {},
         {{0, 0}, {5, 0}, {0, 0}},
         {}},
    };
    for (const Case& c : cases) {
        std::vector<std::vector<__ZLVGeoPoint>> inners;
        for (const auto& inner : c.inners) {
            inners.push_back(ring(inner));
        }
        const __ZLVGeoPolygon polygon(ring(c.outer), inners);
        // Compares point by point in order, so a ring with the right shape but another starting
        // corner would fail.
        EXPECT_EQ(polygon.getOuter(), ring(c.expectedOuter)) << c.name;
        std::vector<std::vector<__ZLVGeoPoint>> expectedInners;
        for (const auto& inner : c.expectedInners) {
            expectedInners.push_back(ring(inner));
        }
        EXPECT_EQ(polygon.getInners(), expectedInners) << c.name;
        // Closing copies the first point exactly.
        const std::vector<__ZLVGeoPoint> outer = polygon.getOuter();
        // Point equality allows a small difference, so the latitudes are also compared as plain
        // numbers to show that no rounding crept in.
        EXPECT_EQ(outer.back().getLat(), outer.front().getLat()) << c.name;
    }
}

TEST(GeoPolygonTest, ZeroAreaRingsCountAsCounterClockwise) {
    // Along the equator the projection is exactly flat: the signed area is exactly 0.
    const std::vector<__ZLVGeoPoint> line = {{0, 0}, {0, 0.001}, {0, 0.002}};
    // The same line serves as outer ring and as hole. An area of 0 counts as counter-clockwise, so
    // the outer ring stays in order while the hole is turned round, and both are then closed.
    const __ZLVGeoPolygon polygon(line, {line});
    EXPECT_EQ(polygon.getOuter(), (std::vector<__ZLVGeoPoint>{{0, 0}, {0, 0.001}, {0, 0.002}, {0, 0}}));
    EXPECT_EQ(polygon.getInners()[0],
              (std::vector<__ZLVGeoPoint>{{0, 0.002}, {0, 0.001}, {0, 0}, {0, 0.002}}));
}

TEST(GeoPolygonTest, ShortRingsStayAsTheyAreWithAWarning) {
    LogCapture log;
    // Two corners enclose nothing, so both rings are reported but neither closed nor turned; their
    // sizes stay at 2.
    const __ZLVGeoPolygon polygon(ring({{0, 0}, {10, 0}}), {ring({{1, 1}, {2, 2}})});
    EXPECT_TRUE(log.contains("The outer contour shouldn't have less than 3 corners!"));
    EXPECT_TRUE(log.contains("An inner contour shouldn't have less than 3 corners!"));
    EXPECT_EQ(polygon.getOuter().size(), 2u);
    EXPECT_EQ(polygon.getInners().front().size(), 2u);
    // The point lies on the segment between the two corners, yet such a ring contains nothing.
    EXPECT_FALSE(polygon.contains(at(5, 0)));
}

TEST(GeoPolygonTest, ReadsGeoJson) {
    // The "type" inside "crs" belongs to a nested object and must not be taken for the type of the
    // polygon. The fourth vertex of the hole carries an altitude, which is dropped.
    const __ZLVGeoPolygon polygon =
        readJson<__ZLVGeoPolygon>(R"({"TYPE ": "polygon", "crs": {"type": "name"}, "coordinates": [
        [[14.5, 46.0], [14.5, 46.001], [14.501, 46.001], [14.501, 46.0]],
        [[14.5002, 46.0002], [14.5004, 46.0002], [14.5004, 46.0004], [14.5002, 46.0004, 12.5]]]})");
    // The clockwise outer ring came back counter-clockwise and closed; the hole became clockwise.
    const std::vector<__ZLVGeoPoint> outer = polygon.getOuter();
    ASSERT_EQ(outer.size(), 5u);
    // The last vertex of the input, [14.501, 46.0], comes first after the reversal.
    EXPECT_EQ(outer[0], __ZLVGeoPoint(46.0, 14.501));
    EXPECT_EQ(outer[1], __ZLVGeoPoint(46.001, 14.501));
    ASSERT_EQ(polygon.getInners().size(), 1u);
    // The hole was given counter-clockwise, so its third vertex, [14.5004, 46.0004], ends up
    // second.
    EXPECT_EQ(polygon.getInners()[0][1], __ZLVGeoPoint(46.0004, 14.5004));

    // A bare array of rings is the coordinates themselves.
    const __ZLVGeoPolygon bare =
        readJson<__ZLVGeoPolygon>("[[[14.5, 46.0], [14.501, 46.0], [14.501, 46.001]]]");
    // Three vertices from the text and the closing one.
    EXPECT_EQ(bare.getOuter().size(), 4u);
}

TEST(GeoPolygonTest, MalformedGeoJsonIsRefused) {
    struct Case {
        const char* text;
        const char* line;
    };
    // The type is checked wherever it stands, so rings that were read before a mismatching type do
    // not count. One bad ring or vertex also refuses the polygon as a whole; no shape with a part
    // left out is returned.
    const Case cases[] = {
        {R"({"type": "Point", "coordinates": [[[0, 0], [1, 0], [1, 1]]]})",
         "Tried to parse Polygon from different type: Point"},
        {R"({"coordinates": [[[0, 0], [1, 0], [1, 1]]], "type": "LineString"})",
         "Tried to parse Polygon from different type"},
        {R"({"type": 7})", "Tried to parse Polygon from different type"},
        {"12", "Cannot parse polygon, possibly wrong coordinates hierarchy"},
        {R"({"coordinates": {"ring": 1}})", "Not array, cannot parse polygon coordinates"},
        {R"({"coordinates": [[[0, 0], [1, 0], [1, 1]], 5]})", "Not array, cannot parse polygon coordinates"},
        {R"({"coordinates": [[[0, 0], [1, "x"], [1, 1]]]})", "Error in coordinates, cannot parse"},
        // A vertex missing its latitude would become a point a world away.
        {R"({"coordinates": [[[0, 0], [1], [1, 1]]]})", "has invalid geo-coordinates, cannot parse polygon"},
    };
    for (const Case& c : cases) {
        expectRefused<__ZLVGeoPolygon>(c.text, c.line);
    }
    // So would a coordinate off the globe: refused as out of range, for the document's reader to count.
    for (const char* text : {R"({"coordinates": [[[0, 0], [1, 0], [1, 91]]]})",
                             R"({"coordinates": [[[0, 0], [180.5, 0], [1, 1]]]})",
                             R"({"coordinates": [[[0, 0], [1e308, 0], [1, 1]]]})",
                             R"({"coordinates": [[[0, 0], [1, -1e400], [1, 1]]]})"}) {
        // The inputs cover a latitude just over 90, a longitude just over 180, a huge number that
        // still fits a double, and one that is too large for a double. They are expected to end in
        // the same error.
        expectRefused<__ZLVGeoPolygon>(text, nullptr, "coordinates is out of range");
    }
}

TEST(GeoPolygonTest, EmptyCoordinatesGiveAnEmptyPolygon) {
    LogCapture log;
    const __ZLVGeoPolygon polygon = readJson<__ZLVGeoPolygon>(R"({"type": "Polygon", "coordinates": []})");
    // An empty list of rings is a warning and not a refusal, so callers can receive a polygon
    // without an outline.
    EXPECT_TRUE(log.contains("Polygon does not have any points"));
    EXPECT_TRUE(polygon.getOuter().empty());
    EXPECT_FALSE(polygon.contains(kOrigin));
    EXPECT_FALSE(polygon.getEnclosingCircle().isValid());
    EXPECT_FALSE(polygon.containsWithTolerance(kOrigin, 0.5));
    // The text form shows the outer ring even when it is empty, so "[]" on reading becomes "[[]]"
    // on writing.
    EXPECT_EQ(polygon.toString(), R"({"coordinates":[[]],"type":"Polygon"})");
}

TEST(GeoPolygonTest, ContainmentWithHolesAndTolerance) {
    const __ZLVGeoPolygon polygon(ring(kSquareCcw), {ring({{3, 3}, {7, 3}, {7, 7}, {3, 7}})});
    struct Case {
        const char* name;
        __ZLVGeoPoint point;
        bool contains;
        bool withTolerance0;
        bool withTolerance01;
    };
    // The point at 10.4 m is 5.4 m from the middle of the square, 1.08 times the half width of 5
    // m, so a tolerance of 0.1 takes it in. The one at 12 m is at 1.4 times and stays out.
    const Case cases[] = {
        {"solid part", at(1, 5), true, true, true},
        // Holes are only tested without a tolerance: with any tolerance, even 0, a hole counts as inside.
        {"in the hole", at(5, 5), false, true, true},
        {"just outside, within 10 % more", at(10.4, 5), false, false, true},
        {"well outside", at(12, 5), false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(polygon.contains(c.point), c.contains) << c.name;
        // Tolerance 0 is not the same as the plain test, as the point in the hole shows. Code that
        // must respect holes has to call contains.
        EXPECT_EQ(polygon.containsWithTolerance(c.point, 0), c.withTolerance0) << c.name;
        EXPECT_EQ(polygon.containsWithTolerance(c.point, 0.1), c.withTolerance01) << c.name;
    }
    // A negative tolerance shrinks the outline; a NaN tolerance holds nothing.
    EXPECT_TRUE(polygon.containsWithTolerance(at(1, 5), 0));
    // The point is 4 m from the middle, 0.8 times the half width. Shrinking by 0.3 leaves 0.7, so
    // a point inside the real outline drops out.
    EXPECT_FALSE(polygon.containsWithTolerance(at(1, 5), -0.3));
    LogCapture log;
    EXPECT_FALSE(polygon.containsWithTolerance(at(5, 5), std::nan("")));
}

TEST(GeoPolygonTest, EnclosingCircleAndBoundingBoxIgnoreHoles) {
    const __ZLVGeoPolygon polygon(ring(kSquareCcw), {ring({{3, 3}, {7, 3}, {7, 7}, {3, 7}})});
    const __ZLVGeoCircle circle = polygon.getEnclosingCircle();
    // Half the diagonal of a square with 10 m sides: √200 / 2 = √50, about 7.07 m, around the
    // middle at (5, 5).
    EXPECT_NEAR(circle.getRadius(), std::sqrt(50.0), 1e-3);
    EXPECT_NEAR(circle.getCenter().distanceTo(at(5, 5)), 0, 1e-3);
    const auto [northEast, southWest] = polygon.getBoundingBox();
    EXPECT_NEAR(northEast.getLat(), at(10, 10).getLat(), 1e-9);
    // The origin is the square's south-west corner, and comparing whole points checks both
    // coordinates at once.
    EXPECT_EQ(southWest, kOrigin);
}

TEST(GeoPolygonTest, EqualityAndStoredFormKeepTheRingsAsTheyAre) {
    const __ZLVGeoPolygon polygon(ring(kSquareCcw), {ring({{3, 3}, {3, 7}, {7, 7}, {7, 3}})});
    std::vector<__ZLVGeoPoint> nudged = polygon.getOuter();
    // The vertex moves by half the tolerance. The ring is already counter-clockwise and closed, so
    // the constructor leaves it alone and only the nudge can make a difference.
    nudged[2] = __ZLVGeoPoint(nudged[2].getLat() + 5e-11, nudged[2].getLon());
    EXPECT_EQ(__ZLVGeoPolygon(nudged, polygon.getInners()), polygon);
    // The outer rings agree here, so the missing hole alone makes the polygons unequal.
    EXPECT_FALSE(__ZLVGeoPolygon(polygon.getOuter()) == polygon);
    // The second nudge adds to the first, which puts the vertex 2.5e-10 degrees off, beyond the
    // tolerance of 1e-10.
    nudged[2] = __ZLVGeoPoint(nudged[2].getLat() + 2e-10, nudged[2].getLon());
    EXPECT_FALSE(__ZLVGeoPolygon(nudged, polygon.getInners()) == polygon);

    // Reading does not re-orient: write a polygon whose outer ring was read back clockwise on purpose.
    __ZLVGeoPolygon stored;
    std::stringstream stream;
    // Asking for the circle first means the polygon is written after a query, and the record must
    // still read back as an equal polygon.
    ASSERT_TRUE(polygon.getEnclosingCircle().isValid());
    ASSERT_TRUE(
        const_cast<__ZLVGeoPolygon&>(polygon).serialization(__ZLVSerializationOperation::Serialize, stream));
    ASSERT_TRUE(stored.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(stored, polygon);

    std::vector<__ZLVGeoPoint> clockwise = polygon.getOuter();
    std::reverse(clockwise.begin(), clockwise.end());
    std::stringstream raw;
    // The record is put together by hand because the constructor would turn a clockwise outer ring
    // round. It needs the version word, the outer ring and the list of holes, in that order.
    const uint32_t word = ZLV::versionWord("__ZLVGeoPolygon", 1);
    raw.write(reinterpret_cast<const char*>(&word), 4);
    std::vector<std::vector<__ZLVGeoPoint>> noHoles;
    // The operands of && run from left to right, so the outer ring is written before the holes.
    ASSERT_TRUE(ZLV::serialize(raw, clockwise) && ZLV::serialize(raw, noHoles));
    __ZLVGeoPolygon asStored;
    ASSERT_TRUE(asStored.serialization(__ZLVSerializationOperation::Deserialize, raw));
    // Had reading normalised the ring, it would have come back counter-clockwise and differed from
    // what was written.
    EXPECT_EQ(asStored.getOuter(), clockwise);
}

TEST(GeoPolygonTest, ReadingReplacesRingsAndCaches) {
    __ZLVGeoPolygon big(ring({{0, 0}, {100, 0}, {100, 100}, {0, 100}}));
    // These two queries come before the read on purpose: they make the polygon work out results
    // for the large square, which the read then has to discard.
    ASSERT_TRUE(big.containsWithTolerance(at(50, 50), 0.1));
    ASSERT_NEAR(big.getEnclosingCircle().getRadius(), std::sqrt(5000.0), 1e-3);
    std::stringstream stream;
    __ZLVGeoPolygon small(ring({{200, 200}, {210, 200}, {210, 210}}));
    ASSERT_TRUE(small.serialization(__ZLVSerializationOperation::Serialize, stream));
    ASSERT_TRUE(big.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(big, small);
    // The new triangle starts 200 m away, so a yes here could only come from the old outline.
    EXPECT_FALSE(big.containsWithTolerance(at(50, 50), 0.1));
    // The old radius was √5000, about 70.7 m; that of the triangle, whose legs are 10 m, is about
    // 7.1 m.
    EXPECT_LT(big.getEnclosingCircle().getRadius(), 10);
}

TEST(GeoPolygonTest, CopiesAreIndependentOfTheOriginal) {
    __ZLVGeoPolygon original(ring(kSquareCcw));
    // Queried before copying, so the copies are taken from a polygon that has already worked out a
    // tolerance outline.
    ASSERT_TRUE(original.containsWithTolerance(at(10.4, 5), 0.1));
    __ZLVGeoPolygon copy(original);
    __ZLVGeoPolygon assigned;
    assigned = original;
    // Replacing the original after the copies were made shows whether they still depend on its
    // rings or results.
    original = __ZLVGeoPolygon(ring({{100, 100}, {110, 100}, {110, 110}}));
    for (const __ZLVGeoPolygon* polygon : {&copy, &assigned}) {
        // The same point and tolerance as before the copy, so both copies must answer as the
        // original did then.
        EXPECT_TRUE(polygon->containsWithTolerance(at(10.4, 5), 0.1));
        EXPECT_NEAR(polygon->getEnclosingCircle().getRadius(), std::sqrt(50.0), 1e-3);
    }
    EXPECT_FALSE(original.containsWithTolerance(at(10.4, 5), 0.1));
}

TEST(GeoPolygonTest, CachesFillSafelyUnderConcurrentQueries) {
    // Many threads make the first queries of one shared polygon at once (run under ThreadSanitizer too).
    for (int round = 0; round < 20; ++round) {
        // Each round needs a new polygon, because the first queries are the ones that fill the
        // caches; later ones on the same object would find them ready. Being const, it offers the
        // threads its const methods only.
        const auto polygon = std::make_shared<const __ZLVGeoPolygon>(ring(kSquareCcw));
        // Threads add to this counter at the same time, so it has to be atomic. Each check adds 1
        // on a wrong answer and 0 otherwise.
        std::atomic<int> wrong{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < 20; ++i) {
                    // Runs through 0, 0.05, 0.1, 0.15 and 0.2. The thread number shifts the start,
                    // so in the same step the four threads ask for different tolerances and
                    // compete over the cached outline.
                    const double tolerance = 0.05 * ((t + i) % 5);
                    // The corner region at (1, 1) is inside for the whole range of tolerances, and
                    // (30, 30) is far outside, so the expected answers do not depend on which
                    // thread comes first.
                    wrong += !polygon->containsWithTolerance(at(1, 1), tolerance);
                    wrong += polygon->containsWithTolerance(at(30, 30), tolerance);
                    wrong += std::abs(polygon->getEnclosingCircle().getRadius() - std::sqrt(50.0)) > 1e-3;
                }
            });
        }
        for (std::thread& thread : threads) {
            // The threads hold references to the polygon and the counter, so they must end before
            // the count is read and before both go out of scope.
            thread.join();
        }
        EXPECT_EQ(wrong.load(), 0);
    }
}

TEST(GeoPolygonTest, RealShopOutlinesHoldTheirLabelsAndNotFarPoints) {
    size_t tested = 0;
    for (const std::string& level : GeoFloorPlan::levels()) {
        for (const GeoFloorPlan::Unit& unit : GeoFloorPlan::loadUnits(level)) {
            ASSERT_TRUE(unit.geometry) << level << " " << unit.name;
            // The cast below does not check the type itself. A failed ASSERT ends the test, so the
            // cast is not reached with another geometry.
            ASSERT_EQ(unit.geometry->getType(), __ZLVGeometryType::Polygon) << unit.name;
            const auto& polygon = static_cast<const __ZLVGeoPolygon&>(*unit.geometry);
            EXPECT_TRUE(polygon.contains(unit.label)) << level << " " << unit.name;
            EXPECT_TRUE(polygon.containsWithTolerance(unit.label, 0.1)) << level << " " << unit.name;
            // Points well beyond the outline's box on every side.
            const auto [northEast, southWest] = polygon.getBoundingBox();
            // One whole box height plus 1e-4 degrees, about 11 m, so the points keep clear of the
            // outline even where a shop is very narrow.
            const double dLat = northEast.getLat() - southWest.getLat() + 1e-4;
            const double dLon = northEast.getLon() - southWest.getLon() + 1e-4;
            for (const __ZLVGeoPoint& far : {__ZLVGeoPoint(northEast.getLat() + dLat, unit.label.getLon()),
                                             __ZLVGeoPoint(southWest.getLat() - dLat, unit.label.getLon()),
                                             __ZLVGeoPoint(unit.label.getLat(), northEast.getLon() + dLon),
                                             __ZLVGeoPoint(unit.label.getLat(), southWest.getLon() - dLon)}) {
                // Each point shares one coordinate with the label and leaves the box in a single
                // direction, so north, south, east and west are tested separately.
                EXPECT_FALSE(polygon.contains(far)) << level << " " << unit.name;
            }
            ++tested;
        }
    }
    // Without this count the test would also pass if no units were loaded. The number has to
    // follow the floor plan data when units are added or removed.
    EXPECT_EQ(tested, 1286u);
}

} // namespace
