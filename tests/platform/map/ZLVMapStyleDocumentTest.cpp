// Style documents and tile set descriptions in the stand-in's own format: what a document holds comes
// out as the style's data (sources, layers in order, visibility, zoom limits, predicates, properties),
// features keep their attributes as written, and a malformed document is refused whole.
#include "platform/map/ZLVMapStyleDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapTestFixtures.h"
#include "platform/map/ZLVMapGeoJson.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapTileSet.h"
#include "platform/map/ZLVMapVectorTileSource.h"

namespace {

// The fixture is checked twice: first as one printed text, which fixes the order and shows a
// missing or extra layer at once, then value by value for what the print leaves out, the layers'
// properties and the source's geometry.
TEST(MapStyleDocumentTest, PlazaStyleReadsAsData) {
    std::string error;
    const auto style = ZLVMapStyleDocument::read(mapFixtureText("plaza-style.json"), &error);
    ASSERT_TRUE(style) << error;
    EXPECT_EQ(style->name(), "Test Plaza");
    // The print has one line for a source or layer, in document order, and adds a word only where
    // something is set. So the short line of corridors_zlv also checks that no zoom limit, filter
    // or hidden flag appeared there, and "15-inf" that a lowest zoom alone leaves the upper end
    // open.
    EXPECT_EQ(style->description(),
              "style Test Plaza\n"
              "source outline shape\n"
              "layer plaza_outline line outline\n"
              "layer units_fill_zlv fill source_zlv/units zoom 15-inf filter lvl == 1 OR lvl == \"*ALL*\"\n"
              "layer corridors_zlv line source_zlv/corridors\n"
              "layer path_default_zlv line source_path_zlv hidden\n"
              "layer poi_symbols_zlv symbol source_zlv/pois zoom 17-22.5 filter typeCode != NULL AND (NOT "
              "lvl == 3)\n"
              "layer symbol_annotations_zlv symbol source_annotations_zlv\n"
              "layer poi_labels_hidden symbol source_zlv/pois hidden\n");

    const auto units = style->layerWithIdentifier("units_fill_zlv");
    ASSERT_TRUE(units);
    EXPECT_EQ(units->kind(), ZLVMapStyleLayer::Kind::fill);
    // The two operands differ in type: 1 is a number and "*ALL*" a text, and both must come
    // through the reader as such for the level filter to match features by either.
    EXPECT_EQ(units->predicate(), ZLVMapPredicate::orPredicate({ZLVMapPredicate::equalTo("lvl", 1),
                                                                ZLVMapPredicate::equalTo("lvl", "*ALL*")}));
    // A plain value in the document becomes a constant, the same for the whole layer. An object
    // such as {"key": "width"} becomes a key path, which takes its value from the attributes of
    // the feature being drawn.
    EXPECT_EQ(units->property("fillColor"), ZLVMapExpression::constant("#E0E0E0"));
    EXPECT_EQ(style->layerWithIdentifier("corridors_zlv")->property("lineWidth"),
              ZLVMapExpression::keyPath("width"));
    EXPECT_EQ(style->layerWithIdentifier("poi_symbols_zlv")->property("text"),
              ZLVMapExpression::keyPath("name"));
    // Layers may name a source the document does not define: units_fill_zlv draws from source_zlv,
    // yet the style reads without error. The program adds that source once the style has loaded,
    // so the reader must not refuse the missing name.
    EXPECT_FALSE(style->sourceWithIdentifier("source_zlv"));

    // The cast gives null both for a missing source and for one of another kind, so the assertion
    // below covers the two before the shape is used.
    const auto outline = std::dynamic_pointer_cast<ZLVMapShapeSource>(style->sourceWithIdentifier("outline"));
    ASSERT_TRUE(outline && outline->shape());
    EXPECT_EQ(outline->shape()->kind(), ZLVMapFeature::Kind::polygon);
    EXPECT_EQ(outline->shape()->identifier(), ZLVMapAttributeValue("plaza"));
    EXPECT_EQ(outline->shape()->coordinates().size(), 5u);
}

TEST(MapStyleDocumentTest, TileSetKeepsAttributesAsWritten) {
    std::string error;
    const auto tileSet = ZLVMapTileSet::read(mapFixtureText("plaza-tileset.json"), &error);
    ASSERT_TRUE(tileSet) << error;
    ASSERT_EQ(tileSet->layers().size(), 3u);
    EXPECT_EQ(tileSet->layers()[0].identifier, "units");
    // The lookup hands back a pointer, tested before use because a missing layer has nothing to
    // point to. The features are then read in place, so the tile set has to outlive these
    // references.
    const auto* pois = tileSet->layer("pois");
    ASSERT_TRUE(pois);
    ASSERT_EQ(pois->features.size(), 4u);
    const ZLVMapFeature& cafe = pois->features[0];
    EXPECT_EQ(cafe.kind(), ZLVMapFeature::Kind::point);
    // GeoJSON writes a position as longitude, then latitude. Reading the pair the wrong way round
    // would give 2.1702 as the latitude here.
    EXPECT_DOUBLE_EQ(cafe.coordinate().latitude, 41.40015);
    EXPECT_DOUBLE_EQ(cafe.coordinate().longitude, 2.1702);
    // Kinds are checked as well as values because predicates tell them apart: a filter on the
    // number 2 does not match a feature whose level is the text "2".
    EXPECT_EQ(cafe.attribute("fid").kind(), ZLVMapAttributeValue::Kind::text);
    EXPECT_EQ(cafe.attribute("lvl").kind(), ZLVMapAttributeValue::Kind::integer);
    EXPECT_EQ(cafe.attribute("lvl").integerValue(), 1);
    EXPECT_EQ(cafe.attribute("keywords"), ZLVMapAttributeValue(ZLVMapAttributeValue::List{"coffee", "tea"}));
    EXPECT_EQ(pois->features[2].attribute("lvl"), ZLVMapAttributeValue("*ALL*"));
    // Asking for an attribute without a value gives a null value and not a failure, which is what
    // a filter such as typeCode != NULL relies on.
    EXPECT_TRUE(pois->features[3].attribute("typeCode").isNull());
}

TEST(MapStyleDocumentTest, MalformedDocumentsAreRefusedWhole) {
    // The layer's object is left open on purpose. A case closes it with "}" as it stands, or first
    // appends the faulty member, as in layer + , "minZoom": "15"} for a limit written as text.
    const std::string layer = R"({"id": "a", "type": "fill", "source": "s")";
    struct Case {
        std::string document;
        const char* fault;
    };
    // Each document carries one fault, and the message must match to the letter. Faults inside a
    // layer or source mostly start with its id, so that the writer of a style can find the place;
    // a missing version number reads the same as a wrong one.
    const std::vector<Case> cases = {
        {"not json", "the style is not a JSON text"},
        {R"({"zelvorStyle": 2})", "the style is not of version 1"},
        {R"({"layers": []})", "the style is not of version 1"},
        {R"({"zelvorStyle": 1, "layers": {}})", "\"layers\" is not an array"},
        {R"({"zelvorStyle": 1, "layers": [{"id": "a", "type": "raster", "source": "s"}]})",
         "layer a has no id or an unknown type \"raster\""},
        {R"({"zelvorStyle": 1, "layers": [{"id": "a", "type": "fill"}]})", "missing \"source\""},
        {R"({"zelvorStyle": 1, "layers": [)" + layer + "}, " + layer + "}]}", "a repeated layer a"},
        {R"({"zelvorStyle": 1, "layers": [)" + layer + R"(, "minZoom": "15"}]})",
         "layer a: \"minZoom\" is not a number"},
        {R"({"zelvorStyle": 1, "layers": [)" + layer +
             R"(, "filter": {"key": "lvl", "op": "~", "value": 1}}]})",
         "layer a: unknown comparison operator \"~\""},
        {R"({"zelvorStyle": 1, "layers": [)" + layer + R"(, "filter": "lvl == 1"}]})",
         "layer a: a predicate is not an object"},
        {R"({"zelvorStyle": 1, "layers": [)" + layer + R"(, "filter": {"key": "lvl", "value": 1}}]})",
         "layer a: missing \"op\""},
        {R"({"zelvorStyle": 1, "layers": [)" + layer + R"(, "filter": {"and": {"key": "lvl"}}}]})",
         "layer a: an \"and\" predicate is not an array alone"},
        {R"({"zelvorStyle": 1, "layers": [)" + layer + R"(, "properties": {"text": {"name": 1}}}]})",
         "layer a property text: a property object is not {\"key\": name}"},
        {R"({"zelvorStyle": 1, "sources": [{"id": "s", "type": "shape", "data": {"type": "Point"}}]})",
         "source s: a Point has no coordinates"},
        {R"({"zelvorStyle": 1, "sources": [{"id": "s", "type": "vector"}]})", "missing \"url\""},
    };
    for (const Case& c : cases) {
        // A fresh text for each case keeps the message of the case before from passing for this
        // one's.
        std::string error;
        EXPECT_FALSE(ZLVMapStyleDocument::read(c.document, &error)) << c.document;
        EXPECT_EQ(error, c.fault) << c.document;
    }

    // Wraps a valid comparison in 40 NOTs, the first pass giving {"not": {"key": "lvl", ...}}. The
    // JSON is well formed, so only the depth can be refused; the limit keeps a document from
    // driving nested predicates ever deeper. The test asks only that 40 be too many.
    std::string deep = R"({"key": "lvl", "op": "==", "value": 1})";
    for (int i = 0; i < 40; ++i) {
        deep = R"({"not": )" + deep + "}";
    }
    std::string error;
    EXPECT_FALSE(ZLVMapStyleDocument::read(
        R"({"zelvorStyle": 1, "layers": [)" + layer + R"(, "filter": )" + deep + "}]}", &error));
    EXPECT_EQ(error, "layer a: a predicate nests too deep");
}

TEST(MapStyleDocumentTest, MalformedTileSetsAreRefused) {
    struct Case {
        const char* document;
        const char* fault;
    };
    // A fault found while reading the GeoJSON is appended after a colon, as for the position [1,
    // "2"]. The lone Point is valid GeoJSON of the wrong kind, so its message ends without one.
    const std::vector<Case> cases = {
        {R"({"layers": []})", "the tile set is not of version 1"},
        {R"({"zelvorTileSet": 1})", "the tile set has no layers array"},
        {R"({"zelvorTileSet": 1, "layers": [{"features": {"type": "FeatureCollection", "features": []}}]})",
         "a tile set layer has no id"},
        {R"({"zelvorTileSet": 1, "layers": [{"id": "a", "features": {"type": "Point", "coordinates": [1, 2]}}]})",
         "the features of the tile set layer a are not a FeatureCollection"},
        {R"({"zelvorTileSet": 1, "layers": [{"id": "a", "features": {"type": "FeatureCollection", "features": [
            {"type": "Feature", "geometry": {"type": "Point", "coordinates": [1, "2"]}}]}}]})",
         "the features of the tile set layer a are not a FeatureCollection: a position is not an array of "
         "two numbers"},
        {R"({"zelvorTileSet": 1, "layers": [{"id": "a", "features": {"type": "FeatureCollection", "features": []}},
            {"id": "a", "features": {"type": "FeatureCollection", "features": []}}]})",
         "the tile set repeats the layer a"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ZLVMapTileSet::read(c.document, &error)) << c.document;
        EXPECT_EQ(error, c.fault) << c.document;
    }
}

TEST(MapStyleDocumentTest, GeoJsonKindsAndRoundTrip) {
    // The features cover the nested kinds: two polygons of which the first has a hole, lines with
    // a position of three numbers, a point set, a mixed collection, and one feature with no
    // geometry.
    const std::string collection = R"({"type":"FeatureCollection","features":[
        {"type":"Feature","id":7,"geometry":{"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1],[0,0]],[[0.2,0.1],[0.8,0.1],[0.8,0.5],[0.2,0.1]]],[[[2,2],[3,2],[3,3],[2,2]]]]},"properties":{"lvl":2,"big":18446744073709551615}},
        {"type":"Feature","geometry":{"type":"MultiLineString","coordinates":[[[0,0],[1,1]],[[2,2],[3,3,10]]]},"properties":null},
        {"type":"Feature","geometry":{"type":"MultiPoint","coordinates":[[0,0],[1,1]]},"properties":{"name":"x"}},
        {"type":"Feature","geometry":{"type":"GeometryCollection","geometries":[{"type":"Point","coordinates":[5,6]},{"type":"LineString","coordinates":[[0,0],[1,1]]}]},"properties":{"fid":"g"}},
        {"type":"Feature","geometry":null,"properties":{"fid":"nothing"}}]})";
    std::string error;
    const auto shape = ZLVMapGeoJson::read(collection, &error);
    ASSERT_TRUE(shape) << error;
    ASSERT_EQ(shape->kind(), ZLVMapFeature::Kind::shapeCollection);
    ASSERT_EQ(shape->members().size(), 4u); // the feature without geometry is left out
    const ZLVMapFeature& polygons = shape->members()[0];
    EXPECT_EQ(polygons.kind(), ZLVMapFeature::Kind::multiPolygon);
    EXPECT_EQ(polygons.identifier(), ZLVMapAttributeValue(7));
    ASSERT_EQ(polygons.members().size(), 2u);
    // The first ring of a GeoJSON polygon is its outline and the later ones are holes, so two
    // rings give one interior ring.
    EXPECT_EQ(polygons.members()[0].interiorRings().size(), 1u);
    // 18446744073709551615 is 2^64 - 1, past the largest signed 64-bit integer, so it is kept as a
    // real number; wrapped round, it would read as -1.
    EXPECT_EQ(polygons.attribute("big").kind(), ZLVMapAttributeValue::Kind::real);
    EXPECT_EQ(shape->members()[1].kind(), ZLVMapFeature::Kind::multiPolyline);
    EXPECT_EQ(shape->members()[2].kind(), ZLVMapFeature::Kind::pointCollection);
    EXPECT_EQ(shape->members()[3].kind(), ZLVMapFeature::Kind::shapeCollection);
    // The position [5,6] is longitude 5 and latitude 6.
    EXPECT_EQ(shape->members()[3].members()[0].coordinate().latitude, 6);
    // The collection has no coordinates of its own, so its bounds have to be gathered from the
    // members.
    EXPECT_TRUE(shape->bounds()->contains({3, 3}));

    // The round trip starts from the shape read, not from the text above, since the feature
    // without geometry is already gone and could not come back.
    const auto again = ZLVMapGeoJson::read(ZLVMapGeoJson::write(*shape), &error);
    ASSERT_TRUE(again) << error;
    EXPECT_EQ(*again, *shape);
    // Writing the reread shape must give the same text again, so repeated saving and loading does
    // not drift.
    EXPECT_EQ(ZLVMapGeoJson::write(*again), ZLVMapGeoJson::write(*shape));
}

} // namespace
