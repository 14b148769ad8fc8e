// Library geometries and features as map shapes: every kind of geometry, the attributes a custom
// feature carries (and which of them an application may override), and a custom-features source
// dumped as GeoJSON against a fixture.
#include "ui/map/ZLVFeatureMapbox.h"
#include "ui/map/ZLVGeometryMapbox.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/model/ZLVFeature.h"
#include "api/model/ZLVGeoCircle.h"
#include "api/model/ZLVGeoLineString.h"
#include "api/model/ZLVGeoMultiLineString.h"
#include "api/model/ZLVGeoMultiPoint.h"
#include "api/model/ZLVGeoMultiPolygon.h"
#include "api/model/ZLVGeoPoint.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVGeometryCollection.h"
#include "api/model/ZLVLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "platform/map/MapTestFixtures.h"
#include "platform/map/ZLVMapGeoJson.h"

namespace {

using Kind = ZLVMapFeature::Kind;
using Ring = ZLVMapFeature::Ring;

// Latitude comes first here, while GeoJSON text puts longitude first. So at(1, 2) is latitude 1,
// longitude 2, and a "[100.0, 0.0]" in the texts below is expected back as {0, 100}.
std::shared_ptr<ZLVGeoPoint> at(double latitude, double longitude) {
    return ZLVGeoPoint::initWithCoordinate({latitude, longitude});
}

// A place on level `level` of building `building` in site `site`.
std::shared_ptr<ZLVLocation> placeOn(int32_t level, int32_t building, int32_t site) {
    // The record takes level, site, building, but this helper takes level, building, site, so the
    // last two change places on the way: placeOn(2, 10, 5) hands over 2, 5, 10. All three are
    // plain integers, so a slip in the order would still compile and would only show as swapped
    // "bid" and "sid" values. Going through the record also lets a test give bare numbers without
    // a level object, or leave one unset.
    return ZLVLocation::initWithLocation(
        std::make_shared<__ZLVLocation>(__ZLVGeoPoint(41.4, 2.1), level, site, building));
}

// Type code and geometry are fixed, so two features made here differ in nothing but the location
// and attributes passed in, apart from what the library assigns itself.
std::shared_ptr<ZLVFeature> pointFeature(const std::shared_ptr<ZLVLocation>& location,
                                         const std::optional<ZLVAttributes>& attributes = std::nullopt) {
    return ZLVFeature::initWithTypeCode("kiosk", at(41.4, 2.1), location, std::nullopt, attributes);
}

} // namespace

TEST(ZLVMapShapesTest, EachGeometryKindGivesItsShape) {
    // Polygon with a hole (RFC 7946, A.3): only the outer ring is drawn.
    const auto polygon = ZLVGeoPolygon::geometryWithGeoJson(
        R"({"type": "Polygon", "coordinates": [[[100.0, 0.0], [101.0, 0.0], [101.0, 1.0], [100.0, 1.0], [100.0, 0.0]],
             [[100.8, 0.8], [100.8, 0.2], [100.2, 0.2], [100.2, 0.8], [100.8, 0.8]]]})");
    // The geometry is dereferenced on the next line, so a text that fails to parse has to end the
    // test here; an EXPECT would carry on into a null pointer.
    ASSERT_TRUE(polygon);
    const auto polygonShape = ZLVGeometryMapbox::mapboxFeature(*polygon);
    ASSERT_TRUE(polygonShape);
    EXPECT_EQ(polygonShape->kind(), Kind::polygon);
    // The ring stays closed: the first corner is repeated at the end, so four corners give five
    // coordinates. [101.0, 0.0] in the text is {0, 101} here.
    EXPECT_EQ(polygonShape->coordinates(), (Ring{{0, 100}, {0, 101}, {1, 101}, {1, 100}, {0, 100}}));
    EXPECT_TRUE(polygonShape->interiorRings().empty());
    // A bare geometry brings no attributes of its own. The place, type and layer are added when a
    // whole feature is converted, as the later tests check.
    EXPECT_TRUE(polygonShape->attributes().empty());

    const auto circle = ZLVGeoCircle::initWithCenter(at(51.5, -0.1), 15);
    // A circle has no shape kind of its own: it becomes a point at its centre, and the radius
    // survives only as the "circleRadius" attribute.
    const auto circleShape = ZLVGeometryMapbox::mapboxFeature(*circle);
    ASSERT_TRUE(circleShape);
    EXPECT_EQ(circleShape->kind(), Kind::point);
    EXPECT_EQ(circleShape->coordinate(), (ZLVLocationCoordinate2D{51.5, -0.1}));
    EXPECT_EQ(circleShape->attributes(), (ZLVMapAttributes{{"circleRadius", 15.0}}));
    // The radius is written as the whole number 15 above, yet it must arrive as a real, so its
    // kind is checked apart from its value.
    EXPECT_EQ(circleShape->attribute("circleRadius").kind(), ZLVMapAttributeValue::Kind::real);

    const auto point = ZLVGeometryMapbox::mapboxFeature(*at(51.5, -0.1));
    ASSERT_TRUE(point);
    EXPECT_EQ(*point, ZLVMapFeature::point({51.5, -0.1}));

    const auto line = ZLVGeoLineString::initWithPoints({at(1, 2), at(3, 4), at(5, 6)});
    // The result is an optional compared directly with a shape. An empty optional equals no shape,
    // so a failed conversion fails this line without a separate check.
    EXPECT_EQ(ZLVGeometryMapbox::mapboxFeature(*line), ZLVMapFeature::polyline({{1, 2}, {3, 4}, {5, 6}}));

    const auto multiPoint = ZLVGeoMultiPoint::geometryWithGeoJson(
        R"({"type": "MultiPoint", "coordinates": [[100.0, 0.0], [101.0, 1.0]]})");
    ASSERT_TRUE(multiPoint);
    EXPECT_EQ(ZLVGeometryMapbox::mapboxFeature(*multiPoint),
              ZLVMapFeature::pointCollection({{0, 100}, {1, 101}}));

    const auto multiLine = ZLVGeoMultiLineString::geometryWithGeoJson(
        R"({"type": "MultiLineString", "coordinates": [[[100.0, 0.0], [101.0, 1.0]], [[102.0, 2.0], [103.0, 3.0]]]})");
    ASSERT_TRUE(multiLine);
    // Each line becomes a polyline member in the order of the text; the two are not joined into
    // one line.
    EXPECT_EQ(ZLVGeometryMapbox::mapboxFeature(*multiLine),
              ZLVMapFeature::multiPolyline({ZLVMapFeature::polyline({{0, 100}, {1, 101}}),
                                            ZLVMapFeature::polyline({{2, 102}, {3, 103}})}));

    // RFC 7946, A.6: the second polygon's hole is dropped too.
    const auto multiPolygon =
        ZLVGeoMultiPolygon::geometryWithGeoJson(R"({"type": "MultiPolygon", "coordinates": [
        [[[102.0, 2.0], [103.0, 2.0], [103.0, 3.0], [102.0, 3.0], [102.0, 2.0]]],
        [[[100.0, 0.0], [101.0, 0.0], [101.0, 1.0], [100.0, 1.0], [100.0, 0.0]],
         [[100.2, 0.2], [100.2, 0.8], [100.8, 0.8], [100.8, 0.2], [100.2, 0.2]]]]})");
    ASSERT_TRUE(multiPolygon);
    const auto polygons = ZLVGeometryMapbox::mapboxFeature(*multiPolygon);
    ASSERT_TRUE(polygons);
    ASSERT_EQ(polygons->kind(), Kind::multiPolygon);
    // The size is asserted, not just expected, because members 0 and 1 are indexed below.
    ASSERT_EQ(polygons->members().size(), 2u);
    EXPECT_EQ(polygons->members()[0].coordinates(), (Ring{{2, 102}, {2, 103}, {3, 103}, {3, 102}, {2, 102}}));
    EXPECT_TRUE(polygons->members()[1].interiorRings().empty());
}

TEST(ZLVMapShapesTest, CollectionsKeepTheMembersThatGiveAShape) {
    // The collection hands out plain views of its members: each is still drawn as its kind, a nested
    // collection and a circle included.
    const auto collection = ZLVGeometryCollection::geometryWithGeoJson(R"({"type": "GeometryCollection",
        "geometries": [{"type": "Point", "coordinates": [100.0, 0.0]},
                       {"type": "GeometryCollection", "geometries": [
                           {"type": "LineString", "coordinates": [[101.0, 0.0], [102.0, 1.0]]}]}]})");
    ASSERT_TRUE(collection);
    // Nesting is kept, not flattened: the outer collection has two members, the point and an inner
    // collection that holds the single polyline.
    EXPECT_EQ(ZLVGeometryMapbox::mapboxFeature(*collection),
              ZLVMapFeature::shapeCollection(
                  {ZLVMapFeature::point({0, 100}),
                   ZLVMapFeature::shapeCollection({ZLVMapFeature::polyline({{0, 101}, {1, 102}})})}));

    const auto empty =
        ZLVGeometryCollection::geometryWithGeoJson(R"({"type": "GeometryCollection", "geometries": []})");
    ASSERT_TRUE(empty);
    // No members still makes a shape, namely a collection of nothing. That differs from the empty
    // optional a geometry gives when it cannot be converted.
    EXPECT_EQ(ZLVGeometryMapbox::mapboxFeature(*empty), ZLVMapFeature::shapeCollection({}));
}

TEST(ZLVMapShapesTest, AViewThatIsNotOfItsKindsClassGivesNothing) {
    // A plain view of a point record reports the point's type without being a point.
    const auto plain = ZLVGeometry::initWithGeometry(at(1, 2)->cpp());
    // This pins the precondition: the view does say it is a point, so the missing shape below
    // cannot be blamed on an unknown type.
    ASSERT_EQ(plain->type(), ZLVGeometryTypePoint);
    // The reported type alone is not enough to get a shape; the object must also be of the
    // matching class. Code that cast on the type alone would treat a plain ZLVGeometry as a
    // ZLVGeoPoint.
    EXPECT_FALSE(ZLVGeometryMapbox::mapboxFeature(*plain));
    const auto plainCircle = ZLVGeometry::initWithGeometry(ZLVGeoCircle::initWithCenter(at(1, 2), 3)->cpp());
    EXPECT_FALSE(ZLVGeometryMapbox::mapboxFeature(*plainCircle));
}

TEST(ZLVMapShapesTest, AFeatureCarriesItsPlaceTypeAndLayer) {
    // Level 2, building 10 and site 5 are all different, so an attribute filled from the wrong
    // number cannot pass unnoticed.
    const auto feature = pointFeature(placeOn(2, 10, 5));
    ASSERT_TRUE(feature);
    const auto shape = ZLVFeatureMapbox::mapboxFeatureWithCustomLayerId(*feature, "layer_a_zlv");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->kind(), Kind::point);
    // The whole attribute map is compared, so an extra attribute fails here just as a missing one
    // does.
    EXPECT_EQ(shape->attributes(), (ZLVMapAttributes{{"fid", feature->identifier()},
                                                     {"bid", 10},
                                                     {"lvl", 2},
                                                     {"sid", 5},
                                                     {"typeCode", "kiosk"},
                                                     {"customLayerId", "layer_a_zlv"}}));
    EXPECT_TRUE(shape->attribute("lvl").isNumber());
    // The identifier travels twice, as the "fid" attribute and as the shape's own identifier, and
    // the two must agree.
    EXPECT_EQ(shape->identifier(), ZLVMapAttributeValue(feature->identifier()));

    // Level 0 is a level; only what the location lacks becomes the wildcard.
    struct Case {
        std::shared_ptr<ZLVLocation> location;
        // The expected values are in the order bid, lvl, sid, unlike the arguments of placeOn:
        // placeOn(0, 10, 5) is expected as 10, 0, 5.
        ZLVMapAttributeValue bid, lvl, sid;
    };
    // Each number falls back to the wildcard independently of the others. The last row has level
    // -1 with building and site unset: -1 stays a number, so a test for "below zero" would be a
    // wrong way to detect an unset level.
    const std::vector<Case> cases = {
        {ZLVLocation::initWithCoordinate({41.4, 2.1}), "*ALL*", "*ALL*", "*ALL*"},
        {placeOn(0, 10, 5), 10, 0, 5},
        {placeOn(ZLV::kUnset, 10, 5), 10, "*ALL*", 5},
        {placeOn(-1, ZLV::kUnset, ZLV::kUnset), "*ALL*", -1, "*ALL*"},
    };
    for (const auto& [location, bid, lvl, sid] : cases) {
        // The feature is a temporary that may be gone after this statement; the shape is held by
        // value, so the checks below can still read it.
        const auto made = ZLVFeatureMapbox::mapboxFeatureWithCustomLayerId(*pointFeature(location), "l");
        ASSERT_TRUE(made);
        EXPECT_EQ(made->attribute("bid"), bid) << made->attribute("bid").description();
        EXPECT_EQ(made->attribute("lvl"), lvl) << made->attribute("lvl").description();
        EXPECT_EQ(made->attribute("sid"), sid) << made->attribute("sid").description();
    }
}

TEST(ZLVMapShapesTest, ApplicationAttributesOverrideThePlaceButNotTheTies) {
    // The attributes clash on purpose with what the conversion writes itself: "lvl" with the
    // place's level 2, "fid" with the feature's identifier, and "customLayerId" with the layer
    // passed to the call.
    const auto feature =
        pointFeature(placeOn(2, 10, 5),
                     ZLVAttributes{{"lvl", ZLVAttributeValue("*ALL*")},
                                   {"fid", ZLVAttributeValue("someone-else")},
                                   {"customLayerId", ZLVAttributeValue("layer_b_zlv")},
                                   {"circleRadius", ZLVAttributeValue(4.0)},
                                   {"tags", ZLVAttributeValue(ZLVAttributeValue::List{"a", int64_t{1}})}});
    ASSERT_TRUE(feature);
    const auto shape = ZLVFeatureMapbox::mapboxFeatureWithCustomLayerId(*feature, "layer_a_zlv");
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->attribute("lvl"), ZLVMapAttributeValue("*ALL*"));
    // The application gave no "bid", so the building from the place remains: attributes are merged
    // key by key and do not replace the place as a whole.
    EXPECT_EQ(shape->attribute("bid"), ZLVMapAttributeValue(10));
    // The identifier and the layer keep the conversion's values, so "someone-else" and
    // "layer_b_zlv" are dropped. A change to the merge order must keep these two out of the
    // application's reach.
    EXPECT_EQ(shape->attribute("fid"), ZLVMapAttributeValue(feature->identifier()));
    EXPECT_EQ(shape->attribute("customLayerId"), ZLVMapAttributeValue("layer_a_zlv"));
    // The geometry is a point without a radius, so this 4.0 comes from the application alone.
    EXPECT_EQ(shape->attribute("circleRadius"), ZLVMapAttributeValue(4.0));
    EXPECT_EQ(shape->attribute("tags"), ZLVMapAttributeValue(ZLVMapAttributeValue::List{"a", 1}));

    // A circle's radius is the geometry's unless the application says otherwise.
    const auto fence = ZLVFeature::initWithTypeCode("fence", ZLVGeoCircle::initWithCenter(at(41.4, 2.1), 15),
                                                    placeOn(1, 10, 5), std::nullopt, std::nullopt);
    const auto fenceShape = ZLVFeatureMapbox::mapboxFeatureWithCustomLayerId(*fence, "layer_a_zlv");
    ASSERT_TRUE(fenceShape);
    // The feature has no attributes of its own, so the 15 comes through from the circle even when
    // it is converted as part of a feature.
    EXPECT_EQ(fenceShape->attribute("circleRadius"), ZLVMapAttributeValue(15.0));
}

TEST(ZLVMapShapesTest, ContentFeaturesDumpAsTheFixture) {
    // Extra data wins over attributes; the content location's numbers are kept without its objects.
    // Coordinates are exact in binary, so that they come back unchanged from the engine's records.
    const auto shop = ZLVFeature::initWithGeoJson(R"({"type": "Feature",
        "geometry": {"type": "Polygon", "coordinates": [[[2.25, 41.5], [2.5, 41.5], [2.5, 41.75], [2.25, 41.75], [2.25, 41.5]],
                                                        [[2.3, 41.55], [2.3, 41.6], [2.35, 41.6], [2.35, 41.55], [2.3, 41.55]]]},
        "properties": {"fid": "0e2e9ce9-32df-574d-963f-3cfbe79b08ea", "typeCode": "shop", "sid": 5, "bid": 10,
                       "lvl": 2, "name": "Bakery", "rating": 4.5, "extra": {"name": "Bakery & Café", "floorArea": 120}}})");
    // The plainer counterpart to the shop: a line instead of a polygon, a negative level, and
    // neither a name nor extra data.
    const auto corridor = ZLVFeature::initWithGeoJson(R"({"type": "Feature",
        "geometry": {"type": "LineString", "coordinates": [[2.1, 41.4], [2.102, 41.402]]},
        "properties": {"fid": "7a0c1e52-8f3b-4d2a-9c61-5b7e0d4f2a18", "typeCode": "corridor", "sid": 5, "bid": 10,
                       "lvl": -1}})");
    ASSERT_TRUE(shop);
    ASSERT_TRUE(corridor);
    std::vector<ZLVMapFeature> shapes;
    // The order matters: the shapes land in the collection as listed, and JSON arrays are equal
    // only when their elements are in the same order.
    for (const auto& feature : {shop, corridor}) {
        auto shape = ZLVFeatureMapbox::mapboxFeatureWithCustomLayerId(*feature, "layer_a_zlv");
        ASSERT_TRUE(shape);
        // Moving out of the optional needs a non-const shape, and the shape must not be read
        // afterwards.
        shapes.push_back(std::move(*shape));
    }
    const auto dumped = ZLVMapGeoJson::toJson(ZLVMapFeature::shapeCollection(shapes));
    // The fixture is parsed and compared as JSON, not as text, so its indentation and the order of
    // keys within an object make no difference.
    const auto expected = nlohmann::json::parse(mapFixtureText("custom-features.geojson"));
    // On a mismatch the whole result is printed with an indent of two, ready to be held against
    // the fixture.
    EXPECT_EQ(dumped, expected) << dumped.dump(2);
}
