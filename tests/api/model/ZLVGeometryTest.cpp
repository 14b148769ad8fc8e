// The geometry models: the GeoJSON factory against the examples of RFC 7946 Appendix A, the kind a
// receiving class accepts, rings made from points, containment, equality by content and text forms.
#include "api/model/ZLVGeometry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoLineString.h"
#include "api/model/ZLVGeoMultiLineString.h"
#include "api/model/ZLVGeoMultiPoint.h"
#include "api/model/ZLVGeoMultiPolygon.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVGeometryCollection.h"
#include "engine/model/__ZLVGeometry.h"
#include "engine/model/__ZLVGeometryCollection.h"
#include "support/LogCapture.h"

namespace {

// RFC 7946, Appendix A, as the RFC gives them.
const char* const kRfcPoint = R"({
    "type": "Point",
    "coordinates": [100.0, 0.0]
})";

// The midpoint, latitude 0.5 and longitude 100.5, lies exactly on this line. The containment test
// asks for that very point, so changing these positions would change what it proves.
const char* const kRfcLineString = R"({
    "type": "LineString",
    "coordinates": [
        [100.0, 0.0],
        [101.0, 1.0]
    ]
})";

// The ring is closed by repeating its first position, so four corners take five entries. It turns
// counter-clockwise, the direction in which the points test expects outer rings.
const char* const kRfcPolygon = R"({
    "type": "Polygon",
    "coordinates": [
        [
            [100.0, 0.0],
            [101.0, 0.0],
            [101.0, 1.0],
            [100.0, 1.0],
            [100.0, 0.0]
        ]
    ]
})";

// The hole spans 0.2 to 0.8 in latitude and 100.2 to 100.8 in longitude and turns clockwise,
// against the outer ring. That leaves a band 0.2 degrees wide around it, where the containment
// test places its inside point.
const char* const kRfcPolygonWithHole = R"({
    "type": "Polygon",
    "coordinates": [
        [
            [100.0, 0.0],
            [101.0, 0.0],
            [101.0, 1.0],
            [100.0, 1.0],
            [100.0, 0.0]
        ],
        [
            [100.8, 0.8],
            [100.8, 0.2],
            [100.2, 0.2],
            [100.2, 0.8],
            [100.8, 0.8]
        ]
    ]
})";

// The positions are those of the line string above, so only the "type" member tells the two texts
// apart.
const char* const kRfcMultiPoint = R"({
    "type": "MultiPoint",
    "coordinates": [
        [100.0, 0.0],
        [101.0, 1.0]
    ]
})";

const char* const kRfcMultiLineString = R"({
    "type": "MultiLineString",
    "coordinates": [
        [
            [100.0, 0.0],
            [101.0, 1.0]
        ],
        [
            [102.0, 2.0],
            [103.0, 3.0]
        ]
    ]
})";

// The hole belongs to the second polygon only; the first is a plain square from 102 to 103 in
// longitude. Tests below index the polygons in this order.
const char* const kRfcMultiPolygon = R"({
    "type": "MultiPolygon",
    "coordinates": [
        [
            [
                [102.0, 2.0],
                [103.0, 2.0],
                [103.0, 3.0],
                [102.0, 3.0],
                [102.0, 2.0]
            ]
        ],
        [
            [
                [100.0, 0.0],
                [101.0, 0.0],
                [101.0, 1.0],
                [100.0, 1.0],
                [100.0, 0.0]
            ],
            [
                [100.2, 0.2],
                [100.2, 0.8],
                [100.8, 0.8],
                [100.8, 0.2],
                [100.2, 0.2]
            ]
        ]
    ]
})";

// Members sit under "geometries" instead of "coordinates", a point first and a line second. The
// list test checks that this order is kept.
const char* const kRfcGeometryCollection = R"({
    "type": "GeometryCollection",
    "geometries": [{
        "type": "Point",
        "coordinates": [100.0, 0.0]
    }, {
        "type": "LineString",
        "coordinates": [
            [101.0, 0.0],
            [102.0, 1.0]
        ]
    }]
})";

// True for a class derived from Model as well, so a circle also passes as a point. A null geometry
// gives false, because casting a null pointer gives null.
template <class Model> bool isA(const std::shared_ptr<ZLVGeometry>& geometry) {
    return std::dynamic_pointer_cast<Model>(geometry) != nullptr;
}

// Takes latitude first, the reverse of the GeoJSON texts above, where longitude leads.
std::shared_ptr<ZLVGeoPoint> at(double latitude, double longitude) {
    return ZLVGeoPoint::initWithCoordinate({latitude, longitude});
}

// Twice the signed area of a ring in degrees (longitude as x, latitude as y): positive when it turns
// counter-clockwise.
double signedArea(const std::vector<std::shared_ptr<ZLVGeoPoint>>& ring) {
    // Sums the cross product of each pair of neighbours. For A (0, 0), B (0, 0.001), C (0.001,
    // 0.001) and A again, given as latitude and longitude, only the step from B to C adds
    // anything: 0.001 * 0.001 = 0.000001, which is positive.
    double twiceArea = 0;
    // The ring must come in closed, as no edge from last to first is added here. Writing the bound
    // as i + 1 < size() keeps an empty ring at 0, where size() - 1 would wrap round to a huge
    // unsigned number.
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        const ZLVCoordinate a = ring[i]->coordinate();
        const ZLVCoordinate b = ring[i + 1]->coordinate();
        twiceArea += a.longitude * b.latitude - b.longitude * a.latitude;
    }
    return twiceArea;
}

// Lets point lists be compared by value and in order. Comparing the shared pointers themselves
// would compare addresses, which differ even between two reads of the same line.
std::vector<ZLVCoordinate> coordinatesOf(const std::vector<std::shared_ptr<ZLVGeoPoint>>& points) {
    std::vector<ZLVCoordinate> coordinates;
    for (const auto& point : points) {
        coordinates.push_back(point->coordinate());
    }
    return coordinates;
}

// Each text goes through the base class factory, which has to pick the model class from the
// content alone, then out as text and back in again.
TEST(ZLVGeometryTest, TheRfcExamplesGiveTheirModelClassesAndWriteBackEqual) {
    struct Case {
        const char* name;
        const char* text;
        ZLVGeometryType type;
        // A stored predicate, since the class to test for is a template argument and cannot be
        // chosen by a value at run time.
        std::function<bool(const std::shared_ptr<ZLVGeometry>&)> isItsClass;
    };
    const Case cases[] = {
        {"Point", kRfcPoint, ZLVGeometryTypePoint, isA<ZLVGeoPoint>},
        {"LineString", kRfcLineString, ZLVGeometryTypeLineString, isA<ZLVGeoLineString>},
        {"Polygon", kRfcPolygon, ZLVGeometryTypePolygon, isA<ZLVGeoPolygon>},
        {"Polygon with a hole", kRfcPolygonWithHole, ZLVGeometryTypePolygon, isA<ZLVGeoPolygon>},
        {"MultiPoint", kRfcMultiPoint, ZLVGeometryTypeMultiPoint, isA<ZLVGeoMultiPoint>},
        {"MultiLineString", kRfcMultiLineString, ZLVGeometryTypeMultiLineString, isA<ZLVGeoMultiLineString>},
        {"MultiPolygon", kRfcMultiPolygon, ZLVGeometryTypeMultiPolygon, isA<ZLVGeoMultiPolygon>},
        {"GeometryCollection", kRfcGeometryCollection, ZLVGeometryTypeGeometryCollection,
         isA<ZLVGeometryCollection>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto geometry = ZLVGeometry::geometryWithGeoJson(c.text);
        // A fatal check: a null geometry ends the whole test here instead of being dereferenced
        // below.
        ASSERT_TRUE(geometry);
        EXPECT_TRUE(c.isItsClass(geometry));
        EXPECT_EQ(geometry->type(), c.type);
        // Needed beside the class check, because a circle would also pass as a ZLVGeoPoint.
        EXPECT_FALSE(isA<ZLVGeoCircle>(geometry));
        // The text written back is the RFC's geometry (member order and number spelling aside).
        const std::string written = geometry->cpp()->toString();
        // Both sides are parsed before comparing, so 100 and 100.0 count as the same number and
        // the order of members has no effect. Comparing the raw strings would fail on layout
        // alone.
        EXPECT_EQ(nlohmann::json::parse(written), nlohmann::json::parse(c.text)) << written;
        // And reads back into an equal model with the same hash.
        const auto reread = ZLVGeometry::geometryWithGeoJson(written);
        ASSERT_TRUE(reread);
        // The two checks ask from opposite sides, the method on the original and the operator on
        // the reread model, so equality has to hold both ways.
        EXPECT_TRUE(geometry->isEqual(*reread));
        EXPECT_TRUE(*reread == *geometry);
        EXPECT_EQ(geometry->hash(), reread->hash());
        // The standard hash has to agree for equal models too, or an unordered container would
        // fail to find an equal key.
        EXPECT_EQ(std::hash<ZLVGeometry>()(*geometry), std::hash<ZLVGeometry>()(*reread));
    }
}

// Called on a derived class, the factory gives null when the text holds another kind, even a
// related one: a multi polygon is not taken for a polygon, nor a multi line string for a line
// string.
TEST(ZLVGeometryTest, EachClassAcceptsItsOwnKindsOnly) {
    // GeoJSON has no circle type; here the circle is a Point with an extra "radius" member.
    const char* const circle = R"({"type": "Point", "coordinates": [2.1, 41.4], "radius": 25})";
    EXPECT_TRUE(isA<ZLVGeoPoint>(ZLVGeometry::geometryWithGeoJson(kRfcPoint)));
    EXPECT_FALSE(ZLVGeoPolygon::geometryWithGeoJson(kRfcPoint));
    // Acceptance runs one way only. A point without a radius is not a circle, while circle text is
    // accepted by the point class further down.
    EXPECT_FALSE(ZLVGeoCircle::geometryWithGeoJson(kRfcPoint));
    EXPECT_TRUE(ZLVGeoPolygon::geometryWithGeoJson(kRfcPolygon));
    EXPECT_FALSE(ZLVGeoPolygon::geometryWithGeoJson(kRfcMultiPolygon));
    EXPECT_TRUE(ZLVGeoMultiPolygon::geometryWithGeoJson(kRfcMultiPolygon));
    EXPECT_TRUE(ZLVGeoLineString::geometryWithGeoJson(kRfcLineString));
    EXPECT_FALSE(ZLVGeoLineString::geometryWithGeoJson(kRfcMultiLineString));
    EXPECT_TRUE(ZLVGeoMultiPoint::geometryWithGeoJson(kRfcMultiPoint));
    EXPECT_TRUE(ZLVGeoMultiLineString::geometryWithGeoJson(kRfcMultiLineString));
    EXPECT_TRUE(ZLVGeometryCollection::geometryWithGeoJson(kRfcGeometryCollection));

    // A circle is a kind of point: the point class gives the circle class.
    const auto asPoint = ZLVGeoPoint::geometryWithGeoJson(circle);
    ASSERT_TRUE(asPoint);
    // The cast shows that the object really is a circle, with its radius kept, and not a point cut
    // down from one.
    const auto asCircle = std::dynamic_pointer_cast<ZLVGeoCircle>(asPoint);
    ASSERT_TRUE(asCircle);
    EXPECT_EQ(asCircle->type(), ZLVGeometryTypeCircle);
    EXPECT_EQ(asCircle->radius(), 25.0);
    EXPECT_EQ(asCircle->coordinate(), (ZLVCoordinate{41.4, 2.1})); // [longitude, latitude] in the text
}

// Failure is reported by a null result and, for the first two texts, by a log message. Callers
// have to test the pointer, since no exception reaches them.
TEST(ZLVGeometryTest, UnreadableTextsGiveNoneWithoutThrowing) {
    {
        LogCapture log;
        EXPECT_FALSE(ZLVGeometry::geometryWithGeoJson(""));
        EXPECT_TRUE(log.contains("Empty string passed, cannot convert geoJson to geometry"));
    }
    {
        LogCapture log;
        EXPECT_FALSE(ZLVGeometry::geometryWithGeoJson("{not json"));
        // The message ends with the text that was refused, so a log shows which input failed.
        EXPECT_TRUE(log.contains("Given GeoJSON is not OK! {not json"));
    }
    // Malformed objects, which the engine reader rejects by throwing.
    for (const char* text : {R"([1, 2])", R"({"type": "Polygon", "coordinates": 5})",
                             R"({"type": "Point", "coordinates": [0, 95]})", R"({"type": "Triangle"})"}) {
        // The four texts fail at different depths: a top level that is no object, coordinates that
        // are no array, a latitude of 95 beyond the limit of 90, and a type that GeoJSON does not
        // define.
        SCOPED_TRACE(text);
        // Declared outside the macro so that the result can still be checked after the guarded
        // statement has run.
        std::shared_ptr<ZLVGeometry> geometry;
        EXPECT_NO_THROW(geometry = ZLVGeometry::geometryWithGeoJson(text));
        EXPECT_FALSE(geometry);
    }
}

// The order in which the points are given does not decide the direction of the ring: clockwise
// input is turned round, so both directions give one and the same polygon.
TEST(ZLVGeometryTest, PolygonsFromPointsFollowTheRightHandRule) {
    const auto a = at(0.0, 0.0);
    const auto b = at(0.0, 0.001);
    const auto c = at(0.001, 0.001);
    // Three corners go in and four positions come out, the first repeated at the end to close the
    // ring.
    const std::vector<ZLVCoordinate> closedAbc = {{0.0, 0.0}, {0.0, 0.001}, {0.001, 0.001}, {0.0, 0.0}};

    const auto counterClockwise = ZLVGeoPolygon::initWithPoints({a, b, c});
    const auto clockwise = ZLVGeoPolygon::initWithPoints({c, b, a});
    ASSERT_TRUE(counterClockwise && clockwise);
    EXPECT_GT(signedArea({a, b, c, a}), 0); // the oracle agrees that A, B, C turns counter-clockwise
    EXPECT_EQ(coordinatesOf(counterClockwise->outer()), closedAbc);
    // C, B, A comes out as A, B, C, A, as if the points were reversed before the ring was closed.
    // Reversing the closed ring C, B, A, C would have started at C.
    EXPECT_EQ(coordinatesOf(clockwise->outer()), closedAbc);
    EXPECT_GT(signedArea(clockwise->outer()), 0);
    // Equality, hash and text agree only because both rings were brought to the same order; as
    // given, the two lists run in opposite directions.
    EXPECT_TRUE(clockwise->isEqual(*counterClockwise));
    EXPECT_EQ(clockwise->hash(), counterClockwise->hash());
    EXPECT_EQ(clockwise->string(), counterClockwise->string());

    // Two points stay as they are (the engine warns about it); empty entries are skipped.
    LogCapture log;
    // Three entries go in, the null one is dropped and two remain. With fewer than three corners
    // the ring is not closed either: a closing point would have made the expected list three long.
    const auto twoPoints = ZLVGeoPolygon::initWithPoints({a, nullptr, b});
    ASSERT_TRUE(twoPoints);
    EXPECT_EQ(coordinatesOf(twoPoints->outer()), (std::vector<ZLVCoordinate>{{0.0, 0.0}, {0.0, 0.001}}));
    EXPECT_TRUE(log.contains("The outer contour shouldn't have less than 3 corners!"));

    // A circle contributes its centre.
    const auto circle = ZLVGeoCircle::initWithCenter(c, 10.0);
    // The circle is passed where a point is wanted; its radius of 10 leaves no trace in the line.
    const auto line = ZLVGeoLineString::initWithPoints({a, circle});
    ASSERT_TRUE(line);
    EXPECT_EQ(coordinatesOf(line->points()), (std::vector<ZLVCoordinate>{{0.0, 0.0}, {0.001, 0.001}}));
}

// Coordinates are given here as latitude, longitude, so {0.1, 100.1} is the place that the texts
// would write as [100.1, 0.1].
TEST(ZLVGeometryTest, ContainmentIsTheEngines) {
    const auto holed = ZLVGeoPolygon::geometryWithGeoJson(kRfcPolygonWithHole);
    ASSERT_TRUE(holed);
    // In the band between the outer edge at 0 and the hole, which starts at 0.2.
    EXPECT_TRUE(holed->containsCoordinate({0.1, 100.1}));
    EXPECT_FALSE(holed->containsCoordinate({0.5, 100.5})); // inside the hole
    // Half a degree east of the outer edge at longitude 101.
    EXPECT_FALSE(holed->containsCoordinate({0.5, 101.5}));
    const auto multi = ZLVGeometry::geometryWithGeoJson(kRfcMultiPolygon);
    // The middle of the first polygon is inside, while the next line asks for the middle of the
    // hole in the second. One member containing the place is enough.
    EXPECT_TRUE(multi->containsCoordinate({2.5, 102.5}));
    EXPECT_FALSE(multi->containsCoordinate({0.5, 100.5}));

    const auto point = at(41.4, 2.1);
    EXPECT_FALSE(point->containsCoordinate({41.4, 2.1})); // not even itself
    // About 111 m per thousandth of a degree of latitude.
    const auto circle = ZLVGeoCircle::initWithCenter(point, 120.0);
    // One thousandth of a degree north is about 111 m, inside the radius of 120 m; two thousandths
    // are about 222 m, outside it.
    EXPECT_TRUE(circle->containsCoordinate({41.401, 2.1}));
    EXPECT_FALSE(circle->containsCoordinate({41.402, 2.1}));
    // A negative radius contains nothing, not even the centre asked for here.
    EXPECT_FALSE(ZLVGeoCircle::initWithCenter(point, -1.0)->containsCoordinate({41.4, 2.1}));
    // The place lies on the line itself, halfway along, and still does not count: a line has no
    // inside.
    EXPECT_FALSE(ZLVGeometry::geometryWithGeoJson(kRfcLineString)->containsCoordinate({0.5, 100.5}));

    const auto box = holed->boundingBox();
    // The north-east corner takes the greatest latitude and longitude of the outer ring, the
    // south-west corner the smallest.
    EXPECT_EQ(box->northEastCoordinate(), (ZLVCoordinate{1.0, 101.0}));
    EXPECT_EQ(box->southWestCoordinate(), (ZLVCoordinate{0.0, 100.0}));
}

TEST(ZLVGeometryTest, ShapesCompareByContentNotByTheirEnclosingCircle) {
    // Same ends, a different bend well inside the circle over the ends: the same smallest circle.
    const auto straight = ZLVGeoLineString::initWithPoints({at(0.0, 0.0), at(0.002, 0.0)});
    // The ends are 0.002 degrees apart, so the circle over them has its centre at latitude 0.001
    // and a radius of about 0.001. The bend is only 0.0002 from that centre and cannot enlarge it.
    const auto bent = ZLVGeoLineString::initWithPoints({at(0.0, 0.0), at(0.001, 0.0002), at(0.002, 0.0)});
    // Establishes the premise: with equal circles, the inequality checked next can only come from
    // the points themselves.
    EXPECT_TRUE(straight->enclosingCircle()->isEqual(*bent->enclosingCircle()));
    EXPECT_FALSE(straight->isEqual(*bent));
    EXPECT_FALSE(bent->isEqual(*straight));
    // Unequal objects may share a hash in general; this pins down that the bend takes part in it.
    EXPECT_NE(straight->hash(), bent->hash());

    // A point never equals a circle, whichever is asked; a point over a circle's record is its centre.
    const auto point = at(41.4, 2.1);
    // A radius of zero covers just the point's own position, the closest a circle can come to it,
    // yet the kinds still differ.
    const auto circle = ZLVGeoCircle::initWithCenter(point, 0.0);
    EXPECT_FALSE(point->isEqual(*circle));
    EXPECT_FALSE(circle->isEqual(*point));
    EXPECT_TRUE(circle->center()->isEqual(*point));
    EXPECT_EQ(circle->center()->hash(), point->hash());

    // A plain view and a typed view of equal records are equal and hash alike.
    const auto typed = ZLVGeoPolygon::geometryWithGeoJson(kRfcPolygon);
    // The base class is built here from the typed model's record, so the two differ in model class
    // and not in content. Equality must therefore not depend on the class of the object.
    const auto plain = ZLVGeometry::initWithGeometry(typed->cpp());
    EXPECT_TRUE(plain->isEqual(*typed));
    EXPECT_TRUE(typed->isEqual(*plain));
    EXPECT_EQ(plain->hash(), typed->hash());
    // The outer rings are identical, so only the hole makes the difference.
    EXPECT_FALSE(typed->isEqual(*ZLVGeometry::geometryWithGeoJson(kRfcPolygonWithHole)));
}

// List getters build new model objects on every call, so callers compare elements with isEqual and
// not by pointer.
TEST(ZLVGeometryTest, ListsAreNewCopiesInTheEnginesOrder) {
    const auto collection = ZLVGeometryCollection::geometryWithGeoJson(kRfcGeometryCollection);
    ASSERT_TRUE(collection);
    const auto members = collection->geometries();
    // Fatal, because the lines below index the list.
    ASSERT_EQ(members.size(), 2u);
    EXPECT_EQ(members[0]->type(), ZLVGeometryTypePoint);
    EXPECT_EQ(members[1]->type(), ZLVGeometryTypeLineString);
    EXPECT_FALSE(isA<ZLVGeoPoint>(members[0])); // plain views
    // Shared with the collection, not copied.
    const auto record = std::dynamic_pointer_cast<__ZLVGeometryCollection>(collection->cpp());
    ASSERT_TRUE(record);
    // Compares addresses: the member's record is the very object held in the collection's record,
    // although the model around it is new.
    EXPECT_EQ(members[1]->cpp(), record->getGeometries()[1]);

    const auto line = ZLVGeoLineString::geometryWithGeoJson(kRfcLineString);
    const auto first = line->points();
    const auto second = line->points();
    ASSERT_EQ(first.size(), 2u);
    // Both lists are still held here, so the two addresses cannot match through memory being
    // reused.
    EXPECT_NE(first[0], second[0]);
    EXPECT_TRUE(first[0]->isEqual(*second[0]));
    EXPECT_EQ(first[1]->coordinate(), (ZLVCoordinate{1.0, 101.0}));

    // The test keeps no pointer to the model beyond this statement; the returned line strings have
    // to stay usable without it.
    const auto lines = ZLVGeoMultiLineString::geometryWithGeoJson(kRfcMultiLineString)->lineStrings();
    ASSERT_EQ(lines.size(), 2u);
    // The second line begins at [102.0, 2.0] in the text, so latitude 2 and longitude 102 are
    // expected.
    EXPECT_EQ(lines[1]->points()[0]->coordinate(), (ZLVCoordinate{2.0, 102.0}));
    const auto polygons = ZLVGeoMultiPolygon::geometryWithGeoJson(kRfcMultiPolygon)->polygons();
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_FALSE(polygons[1]->containsCoordinate({0.5, 100.5})); // the hole came along
    EXPECT_EQ(ZLVGeoMultiPoint::geometryWithGeoJson(kRfcMultiPoint)->points().size(), 2u);
}

// These strings are compared whole: class name, latitude before longitude and six decimals.
TEST(ZLVGeometryTest, TextForms) {
    EXPECT_EQ(at(51.5, -0.1)->description(), "ZLVGeoPoint center<51.500000, -0.100000>");
    const auto circle = ZLVGeoCircle::initWithCenter(at(51.5, -0.1), 12.5);
    EXPECT_EQ(circle->type(), ZLVGeometryTypeCircle);
    EXPECT_EQ(circle->description(), "ZLVGeoCircle center<51.500000, -0.100000> radius<12.500000>");
    const auto point = ZLVGeometry::geometryWithGeoJson(kRfcPoint);
    // The factory gives a ZLVGeoPoint, which has its own text form. Wrapping its record in the
    // base class again brings out the general form, where a point's enclosing circle has its
    // centre on the point and radius zero.
    EXPECT_EQ(ZLVGeometry::initWithGeometry(point->cpp())->description(),
              "ZLVGeometry type<0> enclosingCircle<center<(0.000000, 100.000000)> radius<0.000000>>");
    // The line string prints in the general form under the base class name, unlike points and
    // circles.
    const auto line = ZLVGeometry::geometryWithGeoJson(kRfcLineString);
    const auto enclosing = line->enclosingCircle();
    // The circle's numbers are calculated, so they are read from the model instead of being
    // written out. std::to_string prints six decimals, the same as the expected text.
    EXPECT_EQ(line->description(), "ZLVGeometry type<4> enclosingCircle<center<(" +
                                       std::to_string(enclosing->coordinate().latitude) + ", " +
                                       std::to_string(enclosing->coordinate().longitude) + ")> radius<" +
                                       std::to_string(enclosing->radius()) + ">>");
    EXPECT_EQ(ZLVBoundingBox::initWithNorthEast({41.5, 2.2}, {41.4, 2.1})->description(),
              "Bounding Box | NE (41.500000, 2.200000) | SW (41.400000, 2.100000)");
}

} // namespace
